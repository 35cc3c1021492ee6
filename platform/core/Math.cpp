/*
 * Holds the longer rotation and colour routines of the value types. The rotation code turns
 * directions into quaternions, blends them and reads angles back, and it normalises its results so
 * that rounding errors do not build up over repeated use. Special cases, such as parallel vectors
 * or nearly equal rotations, branch off before a division by almost zero. The colour code converts
 * between channels in 0 to 1 and pairs of hex digits.
 */
#include "platform/core/Math.h"

#include <cstring>
#include <string_view>

namespace engine {

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // The limit is met within about 0.26 degrees of straight up or down. There y and z turn about
    // the same axis, so only their combination can be recovered.
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // Brings angles into [0, 360): -90 becomes 270. A tiny negative such as -1e-6 plus 360 rounds
    // to 360 itself, so the last line turns that into 0.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        return a >= 360.0f ? 0.0f : a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // Normalized returns zero for a vector too short to have a direction.
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Looking along up: any right vector perpendicular to forward will do.
        r = Vector3::Cross(Vector3::Forward(), f);
        if (r.SqrMagnitude() < 1e-12f) r = Vector3::Right();
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is not small, so s, four times that component,
    // is a sound divisor. Looking back along -z gives a trace of -1 and m11 = 1, so the third
    // branch runs with s = 4 and y = 1, a half turn about y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // Opposite vectors have no unique axis and their cross product vanishes. Any perpendicular
    // axis serves; Right is tried first, and Up takes over when a lies along x.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and 1 + d is 1 + cos, which is in the ratio of the
    // half-angle sine and cosine a quaternion needs. From x to y this is {0, 0, 1, 1}, normalised
    // to a 90 degree turn about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a straight blend replaces the
    // division.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha stays 1 when the text has only six digits.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, or about 0.502.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// The returned view points into buf, so it is valid only as long as the caller's array. Alpha is
// not written.
std::string_view Color::ToHtmlRGB(char (&buf)[7]) const {
    static const char* digits = "0123456789ABCDEF";
    const float ch[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        // Clamping keeps v within 0 to 255 and so both digit indexes within the table. Rounding,
        // not truncating, lets a parsed colour come back as the same digits: 0.5 gives 127.5, then
        // 128, "80".
        int v = static_cast<int>(std::lround(Mathf::Clamp01(ch[i]) * 255.0f));
        buf[2 * i] = digits[v >> 4];
        buf[2 * i + 1] = digits[v & 15];
    }
    buf[6] = 0;
    return {buf, 6};
}

}  // namespace engine
