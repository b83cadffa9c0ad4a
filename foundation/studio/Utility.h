/*
 * Forwards nearly all its calls to MWUtility without adding checks or state, so a change of
 * behaviour there reaches callers of this class as well. URLEscape is the exception with real work
 * of its own, and its body is in MWUtility.cpp. The device questions are answered here with a
 * fixed no.
 */
#pragma once
// The older twin of MWUtility, kept for studio code written against it. Everything behaves as
// in MWUtility except URLEscape, which escapes each path piece as a form value.
#include "foundation/studio/MWUtility.h"

namespace MWSharedScripts {

class Utility {
public:
    static constexpr std::string_view kQualifiedName = "MWSharedScripts.Utility";

    // Taken from MWUtility at compile time, so the two classes cannot drift apart.
    static constexpr eng::Quaternion Quaternion90DegreesY = MWUtility::Quaternion90DegreesY;
    static constexpr eng::Quaternion Quaternion180DegreesY = MWUtility::Quaternion180DegreesY;
    static constexpr eng::Quaternion Quaternion270DegreesY = MWUtility::Quaternion270DegreesY;
    static constexpr float TARGET_DPI = MWUtility::TARGET_DPI;

    static int RoundFloatToInt(float value) { return MWUtility::RoundFloatToInt(value); }
    static int RoundUp(float value) { return MWUtility::RoundUp(value); }
    // The std::invalid_argument for digits outside the range passes through to the caller, as does
    // the one from RoundToNumber for a target of 0 or less.
    static double Round(double value, int digits) { return MWUtility::Round(value, digits); }
    static int RoundToNumber(int value, int target) { return MWUtility::RoundToNumber(value, target); }
    static std::string NumberWithCommas(long long value) { return MWUtility::NumberWithCommas(value); }
    static std::string ShortenName(std::string_view name, int length) { return MWUtility::ShortenName(name, length); }
    // A leading "http://" stays; every piece between slashes is escaped as a form value.
    static std::string URLEscape(std::string_view address);
    static std::string WordWrap(std::string_view text, int width) { return MWUtility::WordWrap(text, width); }
    static int BreakLine(std::string_view text, int position, int maximum) {
        return MWUtility::BreakLine(text, position, maximum);
    }
    static eng::GameObject* CreatePlane(float size) { return MWUtility::CreatePlane(size); }
    static eng::GameObject* CreateBillboardWithMaterial(std::shared_ptr<eng::Material> material, float size) {
        // The pointer arrived by value, so moving it on hands over this function's share without
        // another count.
        return MWUtility::CreateBillboardWithMaterial(std::move(material), size);
    }
    static eng::GameObject* CreatePlaneWithTexture(std::string_view path) {
        // Null after a failure that threw, so callers need to test the result.
        return MWUtility::CreatePlaneWithTexture(path);
    }
    static eng::GameObject* Instantiate(const eng::TemplatePtr& original) { return MWUtility::Instantiate(original); }
    static std::string ScrambleStringFlip(std::string_view text) { return MWUtility::ScrambleStringFlip(text); }
    static std::string ScrambleString(std::string_view text) { return MWUtility::ScrambleString(text); }

    static bool IsIOSDeviceLowEnd() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
};

}  // namespace MWSharedScripts
