#define GL_GLEXT_PROTOTYPES 1
#include "app/window/ui_renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_truetype.h>

#include "app/window/gl_program.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace app {

namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
constexpr float kBakePixels = 64;  // glyphs are baked once at this size and scaled
constexpr int kAtlas = 1024;
constexpr int kFirstChar = 32, kCharCount = 224;  // Latin-1

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform int uGlyphs;
uniform int uUseMask;
out vec4 frag;
void main() {
    vec4 t = texture(uTex, vUv);
    frag = uGlyphs == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    // a scratch-off cover shows only where its mask is still white
    if (uUseMask == 1) frag.a *= texture(uMask, vUv).r;
}
)";

struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// One UTF-8 code point from s at i (advancing i); '?' for what the atlas does not hold.
int NextCodepoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    int cp = c;
    int extra = 0;
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
    return cp;
}

}  // namespace

struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, white = 0, fontTex = 0;
    GLint glyphsLoc = -1, useMaskLoc = -1, maskLoc = -1;
    // cover masks by image, uploaded again when the image's mask version moves on
    struct MaskTex {
        GLuint tex = 0;
        uint64_t version = ~0ull;
        const eng::Texture2D* source = nullptr;
    };
    std::unordered_map<const eng::Image*, MaskTex> masks;
    bool haveFont = false;
    stbtt_packedchar chars[kCharCount];
    float ascent = 0, descent = 0;
    std::unordered_map<std::string, GLuint> textures;  // sprite path -> texture (0: unreadable)
    // pictures made at run time (downloads), uploaded once each; the weak pointer tells a
    // picture from a later one at the same address
    struct Uploaded {
        std::weak_ptr<eng::Texture2D> picture;
        GLuint tex = 0;
    };
    std::unordered_map<const eng::Texture2D*, Uploaded> pictures;
    std::vector<Vertex> verts;
    int w = 1, h = 1;
    float scale = 1;  // pixels per canvas unit
    const eng::Canvas* canvas = nullptr;
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    } clip;

    bool Init() {
        program = BuildProgram(kVertex, kFragment, "UI renderer");
        if (!program) return false;
        glyphsLoc = glGetUniformLocation(program, "uGlyphs");
        useMaskLoc = glGetUniformLocation(program, "uUseMask");
        maskLoc = glGetUniformLocation(program, "uMask");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glBindVertexArray(0);
        unsigned char px[4] = {255, 255, 255, 255};
        white = MakeTexture(px, 1, 1, 4);
        LoadFont();
        return true;
    }

    GLuint MakeTexture(const unsigned char* data, int tw, int th, int channels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum fmt = channels == 1 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, channels == 1 ? GL_R8 : GL_RGBA8, tw, th, 0, fmt, GL_UNSIGNED_BYTE, data);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    void LoadFont() {
        std::vector<unsigned char> ttf;
        for (const char* p : kFontPaths) {
            std::ifstream in(p, std::ios::binary);
            if (!in) continue;
            ttf.assign(std::istreambuf_iterator<char>(in), {});
            break;
        }
        if (ttf.empty()) {
            eng::Log::Error("UI: no DejaVu Sans font found (package fonts-dejavu-core); labels are not drawn");
            return;
        }
        std::vector<unsigned char> atlas(static_cast<size_t>(kAtlas) * kAtlas);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas.data(), kAtlas, kAtlas, 0, 1, nullptr)) return;
        stbtt_PackSetOversampling(&pc, 2, 2);
        int packed = stbtt_PackFontRange(&pc, ttf.data(), 0, kBakePixels, kFirstChar, kCharCount, chars);
        stbtt_PackEnd(&pc);
        if (!packed) return;
        stbtt_fontinfo info;
        stbtt_InitFont(&info, ttf.data(), 0);
        int a, d, g;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        float s = stbtt_ScaleForPixelHeight(&info, kBakePixels);
        ascent = static_cast<float>(a) * s;
        descent = static_cast<float>(d) * s;
        fontTex = MakeTexture(atlas.data(), kAtlas, kAtlas, 1);
        haveFont = true;
    }

    GLuint Sprite(const std::string& path) {
        auto it = textures.find(path);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        std::filesystem::path file = eng::Application::ResourcesPath() / (path + ".png");
        int tw, th, n;
        if (unsigned char* px = stbi_load(file.string().c_str(), &tw, &th, &n, 4)) {
            // pictures are stored top row first; GL's texture rows go bottom up
            std::vector<unsigned char> flipped(static_cast<size_t>(tw) * th * 4);
            for (int y = 0; y < th; ++y)
                std::copy_n(px + static_cast<size_t>(th - 1 - y) * tw * 4, tw * 4,
                            flipped.begin() + static_cast<std::ptrdiff_t>(y) * tw * 4);
            stbi_image_free(px);
            t = MakeTexture(flipped.data(), tw, th, 4);
        }
        textures[path] = t;
        return t;
    }

    GLuint Picture(const std::shared_ptr<eng::Texture2D>& pic) {
        Uploaded& u = pictures[pic.get()];
        if (u.tex && u.picture.lock() == pic) return u.tex;
        if (u.tex) glDeleteTextures(1, &u.tex);
        // Texture2D rows already run bottom up, as GL's do
        u.tex = pic->Width() > 0 && pic->Height() > 0 ? MakeTexture(pic->Pixels().data(), pic->Width(), pic->Height(), 4) : 0;
        u.picture = pic;
        return u.tex;
    }

    eng::Vector2 ToScreen(eng::Vector2 c) const { return canvas->CanvasToScreen(c, static_cast<float>(w), static_cast<float>(h)); }

    // A screen-pixel quad with texture coordinates.
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, eng::Color c) {
        auto ndc = [&](float x, float y, float u, float v) {
            return Vertex{x / static_cast<float>(w) * 2 - 1, y / static_cast<float>(h) * 2 - 1, u, v, c.r, c.g, c.b, c.a};
        };
        Vertex a = ndc(x0, y0, u0, v0), b = ndc(x1, y0, u1, v0), cc = ndc(x1, y1, u1, v1), d = ndc(x0, y1, u0, v1);
        verts.insert(verts.end(), {a, b, cc, a, cc, d});
    }

    void Flush(GLuint tex, bool glyphs) {
        if (verts.empty()) return;
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(glyphsLoc, glyphs ? 1 : 0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        verts.clear();
    }

    void DrawImage(const eng::GameObject* go, const eng::Image& img) {
        eng::Rect r = eng::CanvasRect(go);
        eng::Vector2 p0 = ToScreen({r.x, r.y}), p1 = ToScreen({r.x + r.width, r.y + r.height});
        float fill = img.filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 1.0f;
        if (fill <= 0 || img.color.a <= 0) return;
        GLuint tex = img.picture ? Picture(img.picture) : (img.sprite.empty() ? 0 : Sprite(img.sprite));
        float x1 = p0.x + (p1.x - p0.x) * fill;
        Quad(p0.x, p0.y, x1, p1.y, 0, 0, fill, 1, img.color);
        const eng::Texture2D* m = img.mask.get();
        if (m && m->Width() > 0 && m->Height() > 0) {
            MaskTex& mt = masks[&img];
            if (!mt.tex || mt.source != m) {
                if (mt.tex) glDeleteTextures(1, &mt.tex);
                mt.tex = MakeTexture(m->Pixels().data(), m->Width(), m->Height(), 4);
                mt.source = m;
                mt.version = img.maskVersion;
            } else if (mt.version != img.maskVersion) {
                glBindTexture(GL_TEXTURE_2D, mt.tex);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m->Width(), m->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                m->Pixels().data());
                mt.version = img.maskVersion;
            }
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, mt.tex);
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(useMaskLoc, 1);
            Flush(tex ? tex : white, false);
            glUniform1i(useMaskLoc, 0);
            return;
        }
        Flush(tex ? tex : white, false);
    }

    float Advance(int cp) const { return chars[cp - kFirstChar].xadvance; }

    void DrawLabel(const eng::GameObject* go, const eng::Label& label) {
        if (!haveFont) return;
        eng::Rect r = eng::CanvasRect(go);
        eng::Vector2 s;
        eng::CanvasRect(go, &s);
        float px = label.fontSize * scale * std::fabs(s.y);  // font pixels on screen
        if (px < 1) return;
        float k = px / kBakePixels;
        float boxW = r.width * scale;
        // words laid into lines that fit the label's width
        struct Glyph {
            int cp;
            eng::Color color;
        };
        std::vector<std::vector<Glyph>> lines(1);
        std::vector<float> widths(1, 0);
        for (auto& run : label.Runs()) {
            size_t i = 0;
            while (i < run.text.size()) {
                if (run.text[i] == '\n') {
                    ++i;
                    lines.emplace_back();
                    widths.push_back(0);
                    continue;
                }
                int cp = NextCodepoint(run.text, i);
                float adv = Advance(cp) * k;
                if (cp == ' ' && widths.back() > 0) {
                    // break before a word that would overflow
                    size_t j = i;
                    float word = adv;
                    while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') {
                        int c2 = NextCodepoint(run.text, j);
                        word += Advance(c2) * k;
                    }
                    if (widths.back() + word > boxW) {
                        lines.emplace_back();
                        widths.push_back(0);
                        continue;
                    }
                }
                lines.back().push_back({cp, run.color});
                widths.back() += adv;
            }
        }
        float lineH = (ascent - descent) * k;
        float totalH = lineH * static_cast<float>(lines.size());
        eng::Vector2 topLeft = ToScreen({r.x, r.y + r.height});
        float boxH = r.height * scale;
        bool left = label.alignment == eng::TextAnchor::UpperLeft || label.alignment == eng::TextAnchor::MiddleLeft;
        float top = topLeft.y - (boxH - totalH) / 2;  // vertically centred
        if (label.alignment == eng::TextAnchor::UpperLeft || label.alignment == eng::TextAnchor::UpperCenter)
            top = topLeft.y;
        for (size_t li = 0; li < lines.size(); ++li) {
            float x = topLeft.x + (left ? 0 : (boxW - widths[li]) / 2);
            float baseline = top - ascent * k - lineH * static_cast<float>(li);
            for (auto& g : lines[li]) {
                const stbtt_packedchar& c = chars[g.cp - kFirstChar];
                float gx0 = x + c.xoff * k, gx1 = x + c.xoff2 * k;
                // the atlas's y runs downwards from the baseline; screen y runs upwards
                float gy0 = baseline - c.yoff2 * k, gy1 = baseline - c.yoff * k;
                float u0 = static_cast<float>(c.x0) / kAtlas, u1 = static_cast<float>(c.x1) / kAtlas;
                float v0 = static_cast<float>(c.y1) / kAtlas, v1 = static_cast<float>(c.y0) / kAtlas;
                if (g.color.a > 0) Quad(gx0, gy0, gx1, gy1, u0, v0, u1, v1, g.color);
                x += c.xadvance * k;
            }
        }
        Flush(fontTex, true);
    }

    void ApplyClip() {
        if (clip.on) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(clip.x, clip.y, std::max(clip.w, 0), std::max(clip.h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    void Walk(const eng::GameObject* go) {
        if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
        Clip saved = clip;
        bool masked = false;
        for (auto& c : go->Components()) {
            if (!c->Enabled()) continue;
            if (auto* img = dynamic_cast<const eng::Image*>(c.get())) {
                auto* mask = go->GetComponent<eng::Mask>();
                if (!mask || mask->showMaskGraphic) DrawImage(go, *img);
            } else if (auto* label = dynamic_cast<const eng::Label*>(c.get())) {
                DrawLabel(go, *label);
            }
        }
        if (auto* mask = go->GetComponent<eng::Mask>(); mask && mask->Enabled()) {
            eng::Rect r = eng::CanvasRect(go);
            eng::Vector2 p0 = ToScreen({r.x, r.y}), p1 = ToScreen({r.x + r.width, r.y + r.height});
            Clip m{true, static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)),
                   static_cast<int>(std::ceil(p1.x - p0.x)), static_cast<int>(std::ceil(p1.y - p0.y))};
            if (clip.on) {
                int x0 = std::max(m.x, clip.x), y0 = std::max(m.y, clip.y);
                int x1 = std::min(m.x + m.w, clip.x + clip.w), y1 = std::min(m.y + m.h, clip.y + clip.h);
                m = {true, x0, y0, x1 - x0, y1 - y0};
            }
            clip = m;
            masked = true;
            ApplyClip();
        }
        for (eng::Transform* ch : go->transform().Children()) Walk(ch->gameObject());
        if (masked) {
            clip = saved;
            ApplyClip();
        }
    }

    void Render(int width, int height) {
        if (!eng::Engine::Exists()) return;
        w = std::max(width, 1);
        h = std::max(height, 1);
        std::vector<eng::Canvas*> canvases = eng::FindObjectsOfType<eng::Canvas>();
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const eng::Canvas* a, const eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        if (canvases.empty()) return;
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniform1i(maskLoc, 1);
        glUniform1i(useMaskLoc, 0);
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE0);
        for (eng::Canvas* c : canvases) {
            if (!c->Enabled()) continue;
            canvas = c;
            scale = c->ScaleFor(static_cast<float>(w), static_cast<float>(h));
            clip = {};
            ApplyClip();
            for (eng::Transform* ch : c->transform().Children()) Walk(ch->gameObject());
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {
    if (!impl_->Init()) eng::Log::Error("UI: the interface shader did not build; the canvas is not drawn");
}
UiRenderer::~UiRenderer() {
    for (auto& [path, t] : impl_->textures)
        if (t) glDeleteTextures(1, &t);
    for (auto& [img, m] : impl_->masks)
        if (m.tex) glDeleteTextures(1, &m.tex);
    for (auto& [key, u] : impl_->pictures)
        if (u.tex) glDeleteTextures(1, &u.tex);
    if (impl_->fontTex) glDeleteTextures(1, &impl_->fontTex);
    if (impl_->white) glDeleteTextures(1, &impl_->white);
    glDeleteBuffers(1, &impl_->vbo);
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteProgram(impl_->program);
}
bool UiRenderer::Ok() const { return impl_->program != 0; }
void UiRenderer::Render(int width, int height) {
    if (Ok()) impl_->Render(width, height);
}

}  // namespace app
