/*
 * Converts rotations between quaternions, Euler angles and view directions, and blends or measures
 * them. The formulas expect unit quaternions, and the guards keep rounding errors and degenerate
 * directions from turning into NaN.
 */
#include "platform/core/math.h"

namespace eng {

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): yaw about Y, pitch about X, roll about Z.
    float sinp = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinp = std::clamp(sinp, -1.0f, 1.0f);
    float pitch = std::asin(sinp);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Maps degrees into 0 up to 360: -90 becomes 270. Values from 359.9995 snap to 0, so a tiny
    // negative such as -0.0001 does not read as almost a full turn.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // A forward too short to normalise comes back as zero and gives no direction to look in.
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With up parallel to forward the cross product vanishes, so the X axis stands in as the right
    // vector.
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // rotation matrix columns r, u, f
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component that is not near zero. Looking along (0, 0, -1) gives
    // diagonal -1, 1, -1 and trace -1; w is 0 there, so the m11 branch is used: s = 4, y = 1, a
    // half turn about Y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping b makes the blend take the
    // shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Near-equal rotations make sin(th) approach zero, so a normalised straight blend replaces the
    // division below.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(d);
    float s0 = std::sin((1 - t) * th) / std::sin(th), s1 = std::sin(t * th) / std::sin(th);
    return {a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
}

// The absolute value makes q and -q zero degrees apart, so results lie in 0 to 180. For a quarter
// turn against identity, d is 0.7071, acos gives 45 degrees, and doubling gives 90.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace eng
