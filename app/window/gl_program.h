#pragma once
// Builds the window's shader programs; a shader that does not compile or link is logged under
// the renderer's name.
#include <SDL_opengl.h>

namespace app {

// The linked program, or 0 when it did not link.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* who);

}  // namespace app
