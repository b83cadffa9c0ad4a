#pragma once
// The studio's toolbox of small conversions: rounding, number and name texts, word wrapping,
// address escaping, curve points, text scrambling and simple generated geometry. The game itself
// rounds the runner's collision sub-steps with RoundFloatToInt; the rest serves studio code.
// MWSharedScripts::Utility (Utility.h) is the older twin of this class.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace eng {
class Material;
}

class MWUtility {
public:
    static constexpr std::string_view kQualifiedName = "MWUtility";

    static constexpr eng::Quaternion Quaternion90DegreesY{0.0f, 0.7f, 0.0f, 0.7f};
    static constexpr eng::Quaternion Quaternion180DegreesY{0.0f, 1.0f, 0.0f, 0.0f};
    static constexpr eng::Quaternion Quaternion270DegreesY{0.0f, 0.7f, 0.0f, -0.7f};
    static constexpr float TARGET_DPI = 300.0f;
    // The screen density (DeviceProfiles), taken at its first use; below 0 until then.
    static inline float m_CurrentDPI = -1.0f;

    // The integer part, plus 1 when the rest of the fraction is above a half: 2.5 -> 2, 2.6 -> 3,
    // -2.6 -> -2.
    static int RoundFloatToInt(float value);
    // The integer part, plus 1 when any fraction remains.
    static int RoundUp(float value);
    // Halves to even. Digits outside -15..15 throw std::invalid_argument; negative digits round
    // to a multiple of 10^-digits.
    static double Round(double value, int digits);
    // The largest multiple of target not above value (0 below target). The target must be
    // positive: anything else throws std::invalid_argument.
    static int RoundToNumber(int value, int target);
    // "1,234,567".
    static std::string NumberWithCommas(long long value);
    // "Firstname Secondname" -> "Firstname S." when that fits, else the first length characters.
    static std::string ShortenName(std::string_view name, int length);
    // RFC 3986 escaping of a whole address (reserved characters stay).
    static std::string URLEscape(std::string_view address);
    // Lines of at most width characters, broken at blanks (a longer word is cut), each ended
    // by a line feed. A width below 1 gives the text back unchanged.
    static std::string WordWrap(std::string_view text, int width);
    // How many characters from position start a line of at most maximum characters that ends
    // before a blank; maximum when there is no blank to break at.
    static int BreakLine(std::string_view text, int position, int maximum);
    // De Casteljau point of the curve through the control points at t (clamped to 0..1); the
    // zero vector without points.
    static eng::Vector3 Bezier(std::span<const eng::Vector3> points, float t);
    // An object "New_Plane_Fom_Script" drawing a 2size-wide square at z 0.01.
    static eng::GameObject* CreatePlane(float size);
    // CreatePlane(size) that keeps facing the main camera, drawn with the material.
    static eng::GameObject* CreateBillboardWithMaterial(std::shared_ptr<eng::Material> material, float size);
    // A quad whose material shows the picture resource at the path; none (and an error line)
    // when that fails.
    static eng::GameObject* CreatePlaneWithTexture(std::string_view resourcePath);
    static eng::GameObject* Instantiate(const eng::TemplatePtr& original);
    // Move (world position) or scale the object to the target over duration seconds of game
    // time, easing in and out; a new tween of the same kind replaces the running one.
    static void TweenPositionEaseInOut(eng::GameObject* go, float duration, eng::Vector3 target);
    static void TweenScaleEaseInOut(eng::GameObject* go, float duration, eng::Vector3 target);
    // The tamper guard's scrambler, and the same without its alternation.
    static std::string ScrambleStringFlip(std::string_view text);
    static std::string ScrambleString(std::string_view text);
    // Scales touch distances to the density the studio tuned them on.
    static float TouchInputModifier();

    static bool IsIOSDeviceGash() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
    static bool IsIOSDeviceIPad() { return false; }
};
