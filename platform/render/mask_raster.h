#pragma once
// Drawing into a picture on the CPU: the scratch-off covers keep their mask as a Texture2D and
// stamp brush quads into it here, then measure how much of it is left. The window only uploads
// the result, so a headless run scratches exactly as a windowed one does.
//
// Mesh positions are in the picture's centred pixel space: (0, 0) is the middle of the picture,
// x to the right, y up, one unit a pixel (an orthographic view of the picture's own size).
#include <cstdint>
#include <span>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

void FillTexture(Texture2D& target, Color c);

// Draws the triangles into the target, each pixel darkened by the brush's coverage there:
// rgb *= 1 - coverage, where coverage is the brush texel's alpha times its red (a white
// brush with an alpha falloff, or an opaque grey one, both work). Without a brush the
// triangles cover fully. Pixels are sampled at their centres.
void DrawMeshDarken(Texture2D& target, std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                    std::span<const int> triangles, const Texture2D* brush);

// Copies the source into the target scaled to the target's size; each target pixel is the mean
// of the source pixels it covers (at least the nearest one).
void BlitScaled(const Texture2D& source, Texture2D& target);

// Mean red of every pixel, 0..1; none (a negative value) for a picture without pixels.
double MeanRed(const Texture2D& picture);

}  // namespace eng
