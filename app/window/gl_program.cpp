// Compiles a vertex and a fragment shader and links them into a program that the caller must
// delete. A compile error is only logged; the link that follows then fails, and that is what makes
// BuildProgram return 0.
#define GL_GLEXT_PROTOTYPES 1
#include "app/window/gl_program.h"

#include <string>

#include "platform/log/log.h"

namespace app {

namespace {

GLuint Compile(GLenum kind, const char* src, const char* who) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        eng::Log::Error(std::string(who) + ": shader did not compile: " + log);
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* who) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, who), fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, who);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion, so the program keeps them until it
    // is deleted itself.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        eng::Log::Error(std::string(who) + ": shader program did not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace app
