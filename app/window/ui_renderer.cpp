// Draws the engine's canvases with OpenGL as textured, alpha-blended quads. Render sorts the
// canvases, sets the GL state and clips to each canvas's frame, then Walk goes down the object
// tree, drawing a parent before its children so that later elements cover earlier ones. DrawImage
// and DrawLabel place their corners through the element's placement and the canvas, collect
// vertices with Quad and send them with Flush. Textures are made on first use and kept in Impl, so
// construction, rendering and destruction all need the GL context to be current.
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
// bold text has its own face (in the same package); without it bold is drawn regular
constexpr const char* kBoldFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};
constexpr float kItalicSlant = 0.2f;  // slanted text leans this far right per unit of height
// A label of size 32 draws its glyphs at 32 / 64 = 0.5 label units per baked pixel.
constexpr float kBakePixels = 64;  // glyphs are baked once at this size and scaled
constexpr int kAtlas = 2048;  // room for every glyph of a face at the baked size, bold ones included
// Codes 32 to 255, so a glyph's index in a face's table is its code minus 32.
constexpr int kFirstChar = 32, kCharCount = 224;  // Latin-1

// Positions arrive already in clip space, since Quad converts them from pixels on the CPU.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos, 0.0, 1.0); }
)";
// The glyph atlas has one channel, so its red value is coverage that scales the text colour's
// alpha. The mask is sampled at the picture's own coordinates and so stretches over the same area.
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
    // The caller must make sure that i is inside the string, as this byte is read unchecked.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    int cp = c;
    int extra = 0;
    // The lead byte gives the top bits and the number of bytes to follow. For C3 A9, 0xC3 & 0x1F
    // is 3, and (3 << 6) | 0x29 is 233, an e with an acute accent.
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    // A sequence cut off by the end of the string stops here instead of reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    // This keeps `cp - kFirstChar` within the glyph table for every caller; a tab (9), for
    // example, becomes '?'.
    if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
    return cp;
}

}  // namespace

struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, white = 0;
    GLint glyphsLoc = -1, useMaskLoc = -1, maskLoc = -1;
    // cover masks by image, uploaded again when the image's mask version moves on
    struct MaskTex {
        GLuint tex = 0;
        uint64_t version = ~0ull;
        // Compared by address only, to notice that an image has been given another mask object.
        const eng::Texture2D* source = nullptr;
    };
    std::unordered_map<const eng::Image*, MaskTex> masks;
    // one baked atlas per face: 0 regular, 1 bold
    struct Face {
        bool ok = false;
        GLuint tex = 0;
        stbtt_packedchar chars[kCharCount];
        float ascent = 0, descent = 0;
    };
    Face faces[2];
    bool haveFont = false;
    std::unordered_map<std::string, GLuint> textures;  // sprite path -> texture (0: unreadable)
    // pictures made at run time (downloads), uploaded once each; the weak pointer tells a
    // picture from a later one at the same address
    struct Uploaded {
        std::weak_ptr<eng::Texture2D> picture;
        GLuint tex = 0;
    };
    std::unordered_map<const eng::Texture2D*, Uploaded> pictures;
    std::vector<Vertex> verts;
    // Size of the window in pixels, set by Render and kept at 1 or more because Quad divides by
    // it.
    int w = 1, h = 1;
    float scale = 1;  // pixels per canvas unit
    // The canvas being drawn; ToScreen goes through it, so Render sets it before any clipping or
    // walking.
    const eng::Canvas* canvas = nullptr;
    // The scissor rectangle in force, in pixels from the lower left as glScissor takes it.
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
        // The byte offsets 0, 8 and 16 follow the field order of Vertex (two floats, two floats,
        // four floats) and the shader's locations 0 to 2; all three must change together.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glBindVertexArray(0);
        // A single white pixel lets an image without a readable picture go through the same shader
        // as a plain rectangle in its own colour.
        unsigned char px[4] = {255, 255, 255, 255};
        white = MakeTexture(px, 1, 1, 4);
        LoadFont();
        return true;
    }

    GLuint MakeTexture(const unsigned char* data, int tw, int th, int channels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // Rows are tightly packed. GL's default alignment of 4 would expect padding after
        // one-channel rows whose width is not a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum fmt = channels == 1 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, channels == 1 ? GL_R8 : GL_RGBA8, tw, th, 0, fmt, GL_UNSIGNED_BYTE, data);
        // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    void LoadFont() {
        // The regular face is required, and without it DrawLabel returns at once. The bold one is
        // optional because FaceFor falls back to the regular face.
        haveFont = LoadFace(kFontPaths, faces[0]);
        if (!haveFont) {
            eng::Log::Error("UI: no DejaVu Sans font found (package fonts-dejavu-core); labels are not drawn");
            return;
        }
        if (!LoadFace(kBoldFontPaths, faces[1]))
            eng::Log::Warning("UI: no DejaVu Sans Bold font found; bold text is drawn regular");
    }

    template <size_t N>
    bool LoadFace(const char* const (&paths)[N], Face& face) {
        std::vector<unsigned char> ttf;
        // The first path that opens is used, and later ones are not tried even if that file then
        // fails to pack.
        for (const char* p : paths) {
            std::ifstream in(p, std::ios::binary);
            if (!in) continue;
            ttf.assign(std::istreambuf_iterator<char>(in), {});
            break;
        }
        if (ttf.empty()) return false;
        std::vector<unsigned char> atlas(static_cast<size_t>(kAtlas) * kAtlas);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas.data(), kAtlas, kAtlas, 0, 1, nullptr)) return false;
        // Glyphs are rasterised at twice the resolution each way, which smooths them when scaled
        // but takes about four times the atlas area.
        stbtt_PackSetOversampling(&pc, 2, 2);
        // The result is 0 when any glyph found no room, and the whole face is then refused.
        int packed = stbtt_PackFontRange(&pc, ttf.data(), 0, kBakePixels, kFirstChar, kCharCount, face.chars);
        stbtt_PackEnd(&pc);
        if (!packed) return false;
        stbtt_fontinfo info;
        stbtt_InitFont(&info, ttf.data(), 0);
        int a, d, g;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        // The same scale the packer used, so ascent and descent are in baked pixels. Descent is
        // negative, and ascent minus descent comes to kBakePixels.
        float sc = stbtt_ScaleForPixelHeight(&info, kBakePixels);
        face.ascent = static_cast<float>(a) * sc;
        face.descent = static_cast<float>(d) * sc;
        face.tex = MakeTexture(atlas.data(), kAtlas, kAtlas, 1);
        face.ok = true;
        return true;
    }

    const Face& FaceFor(bool bold) const { return bold && faces[1].ok ? faces[1] : faces[0]; }

    // Looks the path up in the cache and loads the PNG on a miss. A failed load is stored as 0
    // too, so a missing file is not tried again every frame.
    GLuint Sprite(const std::string& path) {
        auto it = textures.find(path);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        std::filesystem::path file = eng::Application::ResourcesPath() / (path + ".png");
        int tw, th, n;
        if (unsigned char* px = stbi_load(file.string().c_str(), &tw, &th, &n, 4)) {
            // pictures are stored top row first; GL's texture rows go bottom up
            std::vector<unsigned char> flipped(static_cast<size_t>(tw) * th * 4);
            // Row 0 of the copy takes the last row of the file, row 1 the one before it, and so
            // on. The 4 given to stbi_load forces RGBA, hence four bytes per pixel.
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
        // Address and owner must both match. If the old picture is gone, lock() gives null, so a
        // new one at its address is uploaded and the old texture deleted.
        if (u.tex && u.picture.lock() == pic) return u.tex;
        if (u.tex) glDeleteTextures(1, &u.tex);
        // Texture2D rows already run bottom up, as GL's do
        u.tex = pic->Width() > 0 && pic->Height() > 0 ? MakeTexture(pic->Pixels().data(), pic->Width(), pic->Height(), 4) : 0;
        u.picture = pic;
        return u.tex;
    }

    eng::Vector2 ToScreen(eng::Vector2 c) const { return canvas->CanvasToScreen(c, static_cast<float>(w), static_cast<float>(h)); }

    eng::Vector2 ToScreen(const eng::CanvasPlacement& p, eng::Vector2 local) const { return ToScreen(p.At(local)); }

    // A screen-pixel quad with texture coordinates: corners a (u0, v0), b (u1, v0), c (u1, v1),
    // d (u0, v1), so a turned element is drawn turned.
    void Quad(eng::Vector2 a, eng::Vector2 b, eng::Vector2 c, eng::Vector2 d, float u0, float v0, float u1, float v1,
              eng::Color col) {
        // Maps pixels to -1..1: in a window 1080 wide, x = 0 gives -1, 540 gives 0 and 1080 gives
        // 1. Y runs upwards in both systems, so nothing is flipped.
        auto ndc = [&](eng::Vector2 p, float u, float v) {
            return Vertex{p.x / static_cast<float>(w) * 2 - 1, p.y / static_cast<float>(h) * 2 - 1, u, v,
                          col.r, col.g, col.b, col.a};
        };
        Vertex va = ndc(a, u0, v0), vb = ndc(b, u1, v0), vc = ndc(c, u1, v1), vd = ndc(d, u0, v1);
        // Two triangles, a-b-c and a-c-d, sharing the diagonal from a to c.
        verts.insert(verts.end(), {va, vb, vc, va, vc, vd});
    }

    // Sends everything collected since the last flush as one draw, so a batch can hold only one
    // texture and one glyph mode. It expects Render to have bound the program and vertex array and
    // left texture unit 0 active.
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
        const eng::CanvasPlacement pl = eng::PlacementOf(go);
        float fill = img.filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 1.0f;
        if (fill <= 0 || img.color.a <= 0) return;
        // A run-time picture wins over a sprite path. Texture 0, for none or an unreadable one,
        // becomes the white pixel at the flush.
        GLuint tex = img.picture ? Picture(img.picture) : (img.sprite.empty() ? 0 : Sprite(img.sprite));
        // A partial fill cuts the right side off rather than squeezing the picture: at width 200
        // and fill 0.25, x runs from -100 to -50 and u from 0 to 0.25.
        const float x0 = -pl.size.x / 2, x1 = x0 + pl.size.x * fill, y0 = -pl.size.y / 2, y1 = pl.size.y / 2;
        Quad(ToScreen(pl, {x0, y0}), ToScreen(pl, {x1, y0}), ToScreen(pl, {x1, y1}), ToScreen(pl, {x0, y1}), 0, 0, fill,
             1, img.color);
        const eng::Texture2D* m = img.mask.get();
        if (m && m->Width() > 0 && m->Height() > 0) {
            MaskTex& mt = masks[&img];
            // A different mask object gets a new texture; the same object with another version
            // only has its pixels replaced.
            if (!mt.tex || mt.source != m) {
                if (mt.tex) glDeleteTextures(1, &mt.tex);
                mt.tex = MakeTexture(m->Pixels().data(), m->Width(), m->Height(), 4);
                mt.source = m;
                mt.version = img.maskVersion;
            } else if (mt.version != img.maskVersion) {
                glBindTexture(GL_TEXTURE_2D, mt.tex);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                // This writes into the existing storage, so the mask must keep the size it had
                // when the texture was made.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m->Width(), m->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                m->Pixels().data());
                mt.version = img.maskVersion;
            }
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, mt.tex);
            // Back to unit 0, because Flush binds the picture to the active unit and would
            // otherwise replace the mask.
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(useMaskLoc, 1);
            Flush(tex ? tex : white, false);
            // Switched off again so that the next image or label is not cut by this mask.
            glUniform1i(useMaskLoc, 0);
            return;
        }
        Flush(tex ? tex : white, false);
    }

    // Lays the label's runs into lines in its own units (origin at its centre, y up) and draws
    // them through its placement, so a turned label turns with its parent.
    void DrawLabel(const eng::GameObject* go, const eng::Label& label) {
        if (!haveFont) return;
        const eng::CanvasPlacement pl = eng::PlacementOf(go);
        const float unitPx = scale * std::hypot(pl.axisY.x, pl.axisY.y);  // screen pixels per label unit
        // Text less than a pixel high on the screen is skipped before any layout work.
        if (label.fontSize * unitPx < 1) return;
        const float boxW = pl.size.x, boxH = pl.size.y;
        struct Glyph {
            int cp;
            eng::Color color;
            float k;  // label units per baked pixel
            bool bold, italic;
        };
        struct Line {
            std::vector<Glyph> glyphs;
            float width = 0, ascent = 0, height = 0;
        };
        std::vector<Line> lines;
        // A line takes the largest ascent and height among its glyphs, so mixed sizes share one
        // baseline.
        auto grow = [&](Line& l, const Face& f, float k) {
            l.ascent = std::max(l.ascent, f.ascent * k);
            l.height = std::max(l.height, (f.ascent - f.descent) * k);
        };
        const std::vector<eng::Label::Run> runs = label.Runs();
        // words laid into lines that fit the label's width, at `fit` times the text's sizes
        auto layout = [&](float fit) {
            // Starts afresh with one empty line, because best fit runs the layout a second time.
            lines.assign(1, Line{});
            for (auto& run : runs) {
                const Face& face = FaceFor(run.bold);
                const float k = (run.size > 0 ? run.size : label.fontSize) * fit / kBakePixels;
                size_t i = 0;
                while (i < run.text.size()) {
                    if (run.text[i] == '\n') {
                        ++i;
                        // The line takes the height of the run it ends in, so a blank line between
                        // paragraphs still takes up room.
                        grow(lines.back(), face, k);
                        lines.emplace_back();
                        continue;
                    }
                    int cp = NextCodepoint(run.text, i);
                    float adv = face.chars[cp - kFirstChar].xadvance * k;
                    // At a space the next word is measured ahead. With a box of 100 and a line of
                    // 80, a space of 5 and a word of 20 make 105, so a new line starts and the
                    // space is dropped. The look-ahead ends with the run, and a word that is too
                    // wide by itself stays whole.
                    if (cp == ' ' && lines.back().width > 0) {
                        // break before a word that would overflow
                        size_t j = i;
                        float word = adv;
                        while (j < run.text.size() && run.text[j] != ' ' && run.text[j] != '\n') {
                            int c2 = NextCodepoint(run.text, j);
                            word += face.chars[c2 - kFirstChar].xadvance * k;
                        }
                        if (lines.back().width + word > boxW) {
                            lines.emplace_back();
                            continue;
                        }
                    }
                    lines.back().glyphs.push_back({cp, run.color, k, run.bold, run.italic});
                    lines.back().width += adv;
                    grow(lines.back(), face, k);
                }
            }
            for (Line& l : lines)
                if (l.height <= 0) grow(l, faces[0], label.fontSize * fit / kBakePixels);  // an empty line keeps the label's height
        };
        layout(1);
        float widest = 0, totalH = 0;
        for (const Line& l : lines) {
            widest = std::max(widest, l.width);
            totalH += l.height;
        }
        if (label.bestFit && (widest > boxW || totalH > boxH) && widest > 0 && totalH > 0) {
            layout(std::min(boxW / widest, boxH / totalH));
            totalH = 0;
            for (const Line& l : lines) totalH += l.height;
        }
        const bool left = label.alignment == eng::TextAnchor::UpperLeft || label.alignment == eng::TextAnchor::MiddleLeft;
        // This comes to half the text's height: in a box of 100 with 40 of text, 50 - 30 puts the
        // top at 20 above the centre.
        float top = boxH / 2 - (boxH - totalH) / 2;  // vertically centred
        if (label.alignment == eng::TextAnchor::UpperLeft || label.alignment == eng::TextAnchor::UpperCenter)
            top = boxH / 2;
        // The faces have separate atlases, and a flush takes one texture. Both passes step over
        // all glyphs to keep the positions right, but each draws just its own face's.
        for (int f = 0; f < 2; ++f) {  // one batch per face
            float lineTop = top;
            for (const Line& l : lines) {
                float x = -boxW / 2 + (left ? 0 : (boxW - l.width) / 2);
                const float baseline = lineTop - l.ascent;
                for (const Glyph& g : l.glyphs) {
                    const Face& face = FaceFor(g.bold);
                    const stbtt_packedchar& c = face.chars[g.cp - kFirstChar];
                    if ((&face == &faces[1]) == (f == 1) && g.color.a > 0) {
                        float gx0 = x + c.xoff * g.k, gx1 = x + c.xoff2 * g.k;
                        // the atlas's y runs downwards from the baseline; label y runs upwards
                        float gy0 = baseline - c.yoff2 * g.k, gy1 = baseline - c.yoff * g.k;
                        // The slant pivots on the baseline: an edge 20 above it moves 4 to the
                        // right, and one 2.5 below moves 0.5 to the left.
                        const float lean0 = g.italic ? (gy0 - baseline) * kItalicSlant : 0;
                        const float lean1 = g.italic ? (gy1 - baseline) * kItalicSlant : 0;
                        float u0 = static_cast<float>(c.x0) / kAtlas, u1 = static_cast<float>(c.x1) / kAtlas;
                        // The atlas is uploaded top row first, so the quad's lower edge takes the
                        // larger row, y1.
                        float v0 = static_cast<float>(c.y1) / kAtlas, v1 = static_cast<float>(c.y0) / kAtlas;
                        Quad(ToScreen(pl, {gx0 + lean0, gy0}), ToScreen(pl, {gx1 + lean0, gy0}),
                             ToScreen(pl, {gx1 + lean1, gy1}), ToScreen(pl, {gx0 + lean1, gy1}), u0, v0, u1, v1, g.color);
                    }
                    // Advances for undrawn glyphs too, so the other face's characters and
                    // transparent ones leave their gap.
                    x += c.xadvance * g.k;
                }
                lineTop -= l.height;
            }
            if (faces[f].ok) Flush(faces[f].tex, true);
        }
    }

    // Narrows the clip to a screen rectangle (within the clip already on).
    void ClipTo(eng::Vector2 p0, eng::Vector2 p1) {
        Clip m{true, static_cast<int>(std::floor(p0.x)), static_cast<int>(std::floor(p0.y)),
               static_cast<int>(std::ceil(p1.x - p0.x)), static_cast<int>(std::ceil(p1.y - p0.y))};
        if (clip.on) {
            // Overlap of the two rectangles: 0 to 100 with 80 to 150 leaves 80 to 100. Rectangles
            // that do not meet give a negative size, which further narrowing cannot make positive
            // again.
            int x0 = std::max(m.x, clip.x), y0 = std::max(m.y, clip.y);
            int x1 = std::min(m.x + m.w, clip.x + clip.w), y1 = std::min(m.y + m.h, clip.y + clip.h);
            m = {true, x0, y0, x1 - x0, y1 - y0};
        }
        clip = m;
        ApplyClip();
    }

    void ApplyClip() {
        if (clip.on) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor refuses negative sizes and would keep the previous rectangle; a size of 0
            // lets nothing through.
            glScissor(clip.x, clip.y, std::max(clip.w, 0), std::max(clip.h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // Draws the object's own components in their order and then its children on top. An inactive
    // or dying object hides its whole subtree.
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
        // The clip is narrowed after the object's own drawing, so a mask limits its descendants
        // and not its own image.
        if (auto* mask = go->GetComponent<eng::Mask>(); mask && mask->Enabled()) {
            eng::Rect r = eng::CanvasRect(go);
            ClipTo(ToScreen({r.x, r.y}), ToScreen({r.x + r.width, r.y + r.height}));
            masked = true;
        }
        for (eng::Transform* ch : go->transform().Children()) Walk(ch->gameObject());
        // Restores the parent's clip, so the next sibling is not cut by this object's mask.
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
        // Lower orders are drawn first and end up underneath; the stable sort keeps canvases of
        // equal order in the sequence they were found.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const eng::Canvas* a, const eng::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        if (canvases.empty()) return;
        glViewport(0, 0, w, h);
        // Elements cover each other by drawing order alone, so depth must not reject them, and a
        // mirrored quad must not be culled.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        // The mask sampler reads unit 1; uTex is left at its default, unit 0.
        glUniform1i(maskLoc, 1);
        glUniform1i(useMaskLoc, 0);
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE0);
        for (eng::Canvas* c : canvases) {
            if (!c->Enabled()) continue;
            canvas = c;
            scale = c->ScaleFor(static_cast<float>(w), static_cast<float>(h));
            // nothing of a canvas shows outside its own frame: a panel slid out to the side
            // stays out of sight in a window wider than the layout
            clip = {};
            // The canvas's origin is its centre: a reference size of 1080 x 1920 gives corners
            // (-540, -960) and (540, 960). The clip was emptied first so that this frame is not
            // cut by the previous canvas's.
            const eng::Vector2 half{c->referenceSize.x / 2, c->referenceSize.y / 2};
            ClipTo(ToScreen({-half.x, -half.y}), ToScreen(half));
            for (eng::Transform* ch : c->transform().Children()) Walk(ch->gameObject());
        }
        // A scissor left on would also restrict later clears and draws. Depth testing is switched
        // on again whatever it was before, while blending stays enabled.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        glEnable(GL_DEPTH_TEST);
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {
    // A failed build does not throw: the program stays 0, Ok() returns false and Render does
    // nothing.
    if (!impl_->Init()) eng::Log::Error("UI: the interface shader did not build; the canvas is not drawn");
}
UiRenderer::~UiRenderer() {
    for (auto& [path, t] : impl_->textures)
        if (t) glDeleteTextures(1, &t);
    for (auto& [img, m] : impl_->masks)
        if (m.tex) glDeleteTextures(1, &m.tex);
    for (auto& [key, u] : impl_->pictures)
        if (u.tex) glDeleteTextures(1, &u.tex);
    for (auto& f : impl_->faces)
        if (f.tex) glDeleteTextures(1, &f.tex);
    if (impl_->white) glDeleteTextures(1, &impl_->white);
    // GL ignores the name 0 in these deletes, so they also work after a failed Init.
    glDeleteBuffers(1, &impl_->vbo);
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteProgram(impl_->program);
}
bool UiRenderer::Ok() const { return impl_->program != 0; }
void UiRenderer::Render(int width, int height) {
    if (Ok()) impl_->Render(width, height);
}

}  // namespace app
