/*
 * Provides the scalar helpers and the vector, quaternion and colour values that the maths code
 * works with. The types are plain values with public members; operations return new values, and
 * only the compound assignments change their operand. The scalar helpers carry the clamping and
 * angle wrapping for the types below them. Quaternions rotate vectors through the * operator, are
 * expected to have unit length, and combine from right to left. Degenerate input mostly yields a
 * defined fallback, such as a zero vector or the identity, instead of a division by zero.
 */
#pragma once
// Small value types of the engine: vectors, quaternions and colours. The world is y-up and
// left-handed (x right, z forward); angles in Euler helpers are degrees.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
// If lo is above hi the result is hi, because the upper bound is applied last.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The inverse of Lerp. Equal ends give 0 instead of dividing by zero, and descending ranges work:
// from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Lands exactly on target once it is within reach, so repeated calls do not swing around it. A
// negative maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// floor, unlike fmod, also wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding at the ends. length must not be zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The tolerance grows with the larger value but does not fall below 1e-6: near 1000 it is about
// 0.001, while below 1 it is absolute, so comparing with zero works.
inline bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

// Starts at zero. Equality is exact per component, so computed values are better compared by
// distance.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector2&) const = default;
    // Saves the square root; enough when lengths are only compared.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector no longer than 1e-5 has no reliable direction and becomes zero, so callers should
    // expect a result of length 1 or 0.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // Shortens but does not lengthen: (3, 4) with a limit of 2.5 is scaled by 0.5 to (1.5, 2). The
    // m > 0 test prevents a division by zero if maxLen is negative.
    static Vector2 ClampMagnitude(Vector2 v, float maxLen) {
        float m = v.Magnitude();
        return m > maxLen && m > 0 ? v * (maxLen / m) : v;
    }
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping the arguments flips the sign. Cross(Up, Forward) is Right,
    // which LookRotation relies on to build its axes.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.Magnitude();
        // The second test matters only for a negative maxDelta, where equal points would otherwise
        // divide by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLen) {
        float m = v.Magnitude();
        return m > maxLen && m > 0 ? v * (maxLen / m) : v;
    }
    // Removes the part of v along normal. Dividing by the squared length means normal need not be
    // a unit vector: (1, 2, 3) with normal (0, 2, 0) loses (0, 2, 0) * 4 / 4 and leaves (1, 0, 3).
    // A zero normal returns v unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float sq = normal.SqrMagnitude();
        return sq < 1e-12f ? v : v - normal * (Dot(v, normal) / sq);
    }
    // Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        // One root of the product replaces two lengths. If either vector is practically zero the
        // angle is 0.
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Without the clamp, rounding on parallel vectors could exceed 1 and make acos return NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees around axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The axis decides only the sign, not the size; nothing is projected onto its plane.
        // Around Up, Forward to Right is +90 and Right to Forward is -90.
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// The default is the identity, not all zeros. Rotating and inverting assume unit length, so
// normalise values filled in by hand.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // The right factor acts first: (a * b) * v equals a * (b * v), and swapping the factors
    // generally gives another rotation.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates with two cross products instead of building a matrix. A quarter turn about Up
    // applied to Forward gives t = (1.414, 0, 0); t * w adds (1, 0, 0) and the last product adds
    // (0, 0, -1), which leaves Right.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Falls back to the identity, so the result is a usable rotation even for all zeros.
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m < 1e-12f ? Identity() : Quaternion{x / m, y / m, z / m, w / m};
    }
    // Negating the vector part is the inverse only at unit length; otherwise the result is also
    // scaled.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        // A quaternion stores half the angle, since it is applied to a vector twice.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (degrees), the usual order for a y-up world.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor turns first. EulerAngles undoes exactly this order, so the two must
        // change together.
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // fabs treats q and -q as the same rotation, and min keeps acos in its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Angles below roughly 0.16 degrees count as zero, because acos is too imprecise that
        // close to 1.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegrees) {
        float angle = Angle(from, to);
        // Avoids dividing by zero and snaps to the target once the rest is too small to measure.
        if (angle == 0.0f) return to;
        // With 90 degrees to go and a step of 30, t is 1/3. The cap at 1 prevents overshoot.
        return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
    }
};

// Defaults to opaque white. Channels are normally 0 to 1, but nothing here limits them on
// construction.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves out untouched on a bad text.
    static bool TryParseHtml(const char* text, Color& out);
    // Upper-case "RRGGBB" without '#'.
    std::string_view ToHtmlRGB(char (&buf)[7]) const;
};

}  // namespace engine
