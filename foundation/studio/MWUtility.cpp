/*
 * Number rounding, text shaping, address escaping, curve evaluation, simple meshes and touch
 * scaling, mostly as stateless functions. The float-to-int roundings share one saturating
 * truncation. The name and wrapping functions first turn the text into a table of character
 * offsets, then count in characters and go back to bytes only to cut. Mesh helpers build on
 * CreatePlane or a ready quad and return the new object. The one value kept between calls here is
 * the screen density. The URLEscape of MWSharedScripts::Utility is defined at the end.
 */
#include "foundation/studio/MWUtility.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "foundation/SaveData.h"
#include "foundation/studio/DeviceProfiles.h"
#include "foundation/studio/EditorDebug.h"
#include "foundation/studio/Utility.h"
#include "foundation/views/BillboardPlane.h"
#include "platform/core/engine.h"
#include "platform/render/image_codec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/format.h"
#include "platform/ui/Tween.h"
#include "platform/web/web.h"

namespace {

// Float to int without the undefined behaviour of an out-of-range conversion.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31, so this and anything above it saturates; the
    // cast below then sees only values an int can hold.
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(value);
}

// The text's characters, not its bytes: the byte offset where each UTF-8 character starts, and
// the text's length after the last. A byte that cannot start a character (a stray continuation)
// stays with the character before it, so no cut ever splits a well-formed sequence.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    starts.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    // The closing entry makes starts[i + 1] valid for the last character too, and size() - 1 the
    // number of characters. An empty text gives just {0}, which is zero characters.
    starts.push_back(text.size());
    return starts;
}

// White space as the studio's text tools count it: the ASCII blanks and the Unicode spaces
// (a no-break space among them), one character at a time.
bool IsBlankCharacter(std::string_view ch) {
    if (ch.empty()) return false;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1) return std::isspace(b(0)) != 0;
    char32_t cp = 0;
    // Puts the code point together from the payload bits: the bytes C2 A0 give (0x02 << 6) | 0x20
    // = 0xA0, the no-break space. Four-byte characters end in the else branch and never count as
    // blank.
    if (ch.size() == 2 && (b(0) & 0xE0) == 0xC0) cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    else if (ch.size() == 3 && (b(0) & 0xF0) == 0xE0)
        cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    else return false;
    return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Character i of the text, given its character starts.
std::string_view CharacterAt(std::string_view text, const std::vector<size_t>& starts, size_t i) {
    return text.substr(starts[i], starts[i + 1] - starts[i]);
}

// Halves to even, whatever rounding mode the process was left in.
double RoundHalfEven(double x) {
    double r = std::round(x);  // halves away from zero
    // Exact halves are redone on half the value: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

}  // namespace

int MWUtility::RoundFloatToInt(float value) {
    int whole = TruncateToInt(value);
    // For negative values the difference is zero or less, so they are only truncated. The
    // INT32_MAX test keeps ++whole from overflowing once a huge value has saturated.
    if (value - static_cast<float>(whole) > 0.5f && whole < INT32_MAX) ++whole;
    return whole;
}

int MWUtility::RoundUp(float value) {
    int whole = TruncateToInt(value);
    // 2.1 gives 3, while -2.1 gives -2, since truncation has already moved it up.
    if (value - static_cast<float>(whole) > 0.0f && whole < INT32_MAX) ++whole;
    return whole;
}

double MWUtility::Round(double value, int digits) {
    if (digits < -15 || digits > 15)
        throw std::invalid_argument("Rounding digits must be between -15 and 15, inclusive. (Parameter 'digits')");
    if (!std::isfinite(value)) return value;
    if (digits >= 0) {
        double scale = std::pow(10.0, digits);
        double scaled = value * scale;
        // beyond 2^52 a double has no fraction left to round
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
        // 0.125 to 2 digits becomes 12.5, rounds to the even 12 and returns as 0.12.
        return RoundHalfEven(scaled) / scale;
    }
    // Dividing by a whole power of ten instead of multiplying by a fraction: 1250 with -2 digits
    // gives 12.5, then 12, then 1200.
    double p = std::pow(10.0, -digits);
    return RoundHalfEven(value / p) * p;
}

int MWUtility::RoundToNumber(int value, int target) {
    if (target <= 0) throw std::invalid_argument("RoundToNumber: the target must be positive");
    // Also keeps negative values away from the division, which truncates toward zero: -7 with
    // target 5 gives 0, not -5. For 17 and 5 the line below gives 15.
    if (value < target) return 0;
    return (value / target) * target;
}

std::string MWUtility::NumberWithCommas(long long value) { return eng::Format("{0:N0}", value); }

std::string MWUtility::ShortenName(std::string_view name, int length) {
    if (length < 0) length = 0;
    auto limit = static_cast<size_t>(length);
    const std::vector<size_t> starts = CharacterStarts(name);
    const size_t characters = starts.size() - 1;
    if (characters <= limit) return std::string(name);
    // The fallback for each case where the short form cannot be built or does not fit.
    // starts[limit] exists because the text has more characters than limit.
    std::string cut(name.substr(0, starts[limit]));
    size_t blank = name.find(' ');
    if (blank == std::string_view::npos) return cut;
    std::string_view second = name.substr(blank + 1);
    second = second.substr(0, second.find(' '));
    if (second.empty()) return cut;  // two blanks in a row: no second word to take a letter from
    const std::vector<size_t> secondStarts = CharacterStarts(second);
    // secondStarts[1] is the end of the first character, present because second is not empty;
    // taking it whole keeps a multi-byte initial intact. Words after the second are dropped.
    // "Firstname Secondname" with length 15 gives the 12 characters of "Firstname S.".
    std::string shortName =
        std::string(name.substr(0, blank)) + ' ' + std::string(second.substr(0, secondStarts[1])) + '.';
    return CharacterStarts(shortName).size() - 1 > limit ? cut : shortName;
}

std::string MWUtility::URLEscape(std::string_view address) {
    try {
        return eng::Web::EscapeUriString(address);
    } catch (const std::exception& e) {
        MWUtils::EditorDebug::LogError("MWUtility.URLEscape Exception on URL [" + std::string(address) +
                                       "]: " + e.what());
        // After a failed escape the caller still gets an address, the unescaped one, and no
        // exception.
        return std::string(address);
    }
}

namespace {

// BreakLine over the text's characters: position and the answer count characters.
int BreakLineAt(std::string_view text, const std::vector<size_t>& starts, int position, int maximum) {
    const size_t characters = starts.size() - 1;
    if (characters == 0 || position < 0) return maximum;
    size_t pos = static_cast<size_t>(position);
    if (pos >= characters) return maximum;
    auto blank = [&](size_t c) { return IsBlankCharacter(CharacterAt(text, starts, c)); };
    // The search starts at the character just past the maximum, because a blank there means a full
    // line fits. For "hello world" from 0 with maximum 7 it goes back from index 7 to the blank at
    // 5 and returns 5. The second loop then steps to the front of a run of blanks, so a line does
    // not end in them.
    size_t i = std::min(pos + static_cast<size_t>(std::max(maximum, 0)), characters - 1);
    while (i > pos && !blank(i)) --i;
    // No blank was found after position or at it, so the word is cut at the maximum.
    if (!blank(i)) return maximum;
    while (i > pos && blank(i - 1)) --i;
    return static_cast<int>(i - pos);
}

}  // namespace

int MWUtility::BreakLine(std::string_view text, int position, int maximum) {
    return BreakLineAt(text, CharacterStarts(text), position, maximum);
}

std::string MWUtility::WordWrap(std::string_view text, int width) {
    if (width < 1) return std::string(text);
    const std::vector<size_t> starts = CharacterStarts(text);
    const size_t characters = starts.size() - 1;
    std::string out;
    out.reserve(text.size() + characters / static_cast<size_t>(width) + 1);
    auto isFeed = [&](size_t c) { return CharacterAt(text, starts, c) == "\n"; };
    auto blank = [&](size_t c) { return IsBlankCharacter(CharacterAt(text, starts, c)); };
    size_t pos = 0;  // in characters
    while (pos < characters) {
        size_t eol = pos;
        while (eol < characters && !isFeed(eol)) ++eol;
        const size_t next = eol < characters ? eol + 1 : characters;
        // An empty source line stays as a lone line feed. A line feed at the very end of the text
        // adds no further line.
        if (eol == pos) out += '\n';
        while (pos < eol) {
            // A remainder that fits is taken whole; only a longer one is searched for a break.
            // "hello world foo" at width 7 comes out as "hello", "world" and "foo", each with a
            // line feed.
            size_t n = eol - pos;
            if (n > static_cast<size_t>(width))
                n = static_cast<size_t>(BreakLineAt(text, starts, static_cast<int>(pos), width));
            out.append(text.substr(starts[pos], starts[pos + n] - starts[pos]));
            out += '\n';
            // n is 0 when the line begins with blanks and has no later break within the width. The
            // loop below then skips those blanks, so pos still advances and the wrapping ends.
            pos += n;
            while (pos < eol && blank(pos)) ++pos;
        }
        pos = next;
    }
    return out;
}

eng::Vector3 MWUtility::Bezier(std::span<const eng::Vector3> points, float t) {
    if (points.empty()) return eng::Vector3::Zero();
    t = eng::mathf::Clamp01(t);
    std::vector<eng::Vector3> work(points.begin(), points.end());
    // Each level blends neighbours in place and leaves one point fewer. Going upward is what
    // allows this, since work[i + 1] still holds the previous level when work[i] is written.
    // Values 0, 10, 0 at t 0.5 become 5, 5 and then 5.
    for (size_t level = work.size() - 1; level > 0; --level)
        for (size_t i = 0; i < level; ++i) work[i] = eng::Vector3::LerpUnclamped(work[i], work[i + 1], t);
    return work.front();
}

eng::GameObject* MWUtility::CreatePlane(float size) {
    auto mesh = std::make_shared<eng::Mesh>("Scripted_Plane_New_Mesh");
    mesh->SetVertices({{-size, -size, 0.01f}, {size, -size, 0.01f}, {size, size, 0.01f}, {-size, size, 0.01f}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so the
    // recalculated normals agree.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    eng::GameObject* go = eng::CreateGameObject("New_Plane_Fom_Script");
    go->AddComponent<eng::MeshFilter>(mesh);
    go->AddComponent<eng::MeshRenderer>();
    return go;
}

eng::GameObject* MWUtility::CreateBillboardWithMaterial(std::shared_ptr<eng::Material> material, float size) {
    eng::GameObject* go = CreatePlane(size);
    go->AddComponent<BillboardPlane>()->rotated = false;
    // CreatePlane adds its renderer without a material, so it is assigned here.
    if (auto* r = go->GetComponent<eng::MeshRenderer>()) r->SetSharedMaterial(std::move(material));
    return go;
}

void MWUtility::TweenPositionEaseInOut(eng::GameObject* go, float duration, eng::Vector3 target) {
    eng::TweenPosition(go, target, duration, eng::Ease::InOut, eng::TweenSpace::World);
}

void MWUtility::TweenScaleEaseInOut(eng::GameObject* go, float duration, eng::Vector3 target) {
    eng::TweenScale(go, target, duration, eng::Ease::InOut);
}

eng::GameObject* MWUtility::CreatePlaneWithTexture(std::string_view resourcePath) {
    try {
        eng::GameObject* go = eng::CreateGameObject("Plane");
        go->AddComponent<eng::MeshFilter>(eng::Mesh::Quad());
        auto material = std::make_shared<eng::Material>("Default-Material");
        material->SetMainTexture(eng::LoadTextureResource(resourcePath));
        go->AddComponent<eng::MeshRenderer>(material);
        return go;
    } catch (const std::exception& e) {
        MWUtils::EditorDebug::LogError("MWUtility: CreatePlaneWithTexture(" + std::string(resourcePath) +
                                       ") - * Exception occurred:\n" + e.what() + "*");
        return nullptr;
    }
}

eng::GameObject* MWUtility::Instantiate(const eng::TemplatePtr& original) { return eng::Instantiate(original); }

std::string MWUtility::ScrambleStringFlip(std::string_view text) {
    return Vantrel::GameEngine::SaveData::ScrambleStringFlip(text);
}

std::string MWUtility::ScrambleString(std::string_view text) {
    // Every character moves as the even positions of the flip scrambler do: up by 3, kept
    // between '!' and '~'. Characters beyond ASCII are above '~' and so become '~'.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int code = lead;
        size_t len = 1;
        if (lead >= 0x80) {
            code = 0x7f + 1;
            while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        }
        code += 3;
        if (code < '!') code = '!';
        // 'a' becomes 'd', but '{', '|', '}' and '~' all end as '~', so the input cannot be
        // recovered from the result.
        if (code > '~') code = '~';
        out += static_cast<char>(code);
        i += len;
    }
    return out;
}

float MWUtility::TouchInputModifier() {
    if (m_CurrentDPI < 0) m_CurrentDPI = MWUtils::DeviceProfiles::GetDeviceDPI();
    // A density of 0 gives the neutral factor and avoids dividing by zero. Otherwise 150 gives 2
    // and 600 gives 0.5.
    if (m_CurrentDPI == 0) return 1.0f;
    return TARGET_DPI / m_CurrentDPI;
}

namespace MWSharedScripts {

std::string Utility::URLEscape(std::string_view address) {
    constexpr std::string_view kHttp = "http://";
    bool hadScheme = address.starts_with(kHttp);
    // Set aside so that the scheme's colon does not reach the escaper.
    if (hadScheme) address.remove_prefix(kHttp.size());
    std::string out = hadScheme ? std::string(kHttp) : std::string();
    size_t start = 0;
    while (true) {
        size_t slash = address.find('/', start);
        // Slashes are copied, not escaped, so "a//b" is handled as "a", an empty piece and "b",
        // and keeps both slashes. The last piece passes npos as its length and runs to the end.
        out += eng::Web::EscapeFormComponent(address.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

}  // namespace MWSharedScripts
