// Vectors, rotations and colours on GLM, with the world conventions of the game:
// +x right, +y up, +z forward, left-handed. A positive rotation about +y turns +z toward +x
// (clockwise seen from above). Degrees at this API, radians only inside.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sw {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // beware: glm::quat(w, x, y, z)
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

namespace vec {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace vec

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr float kEpsilon = 1e-5f;

inline Quaternion Identity() {
  return Quaternion(1, 0, 0, 0);
}

// Euler angles [deg], applied z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) {
  return Euler(e.x, e.y, e.z);
}
// The Euler angles of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +z looks along forward with +y as close to up as possible; identity for a
// zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle between two rotations [deg].
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);

// Interpolation clamps t to [0, 1].
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
float LerpAngle(float a, float b, float t);
float InverseLerp(float a, float b, float v);

// Angle between two directions [deg], in [0, 180].
float Angle(const Vector3& a, const Vector3& b);
// Signed angle from a to b about axis [deg], in [-180, 180].
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& v, const Vector3& normal);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // [-180, 180]
// How far a fade of the given duration has come after elapsed seconds [0, 1]: once and hold,
// or back and forth.
float FadeFactor(float elapsed, float duration, bool pingPong);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
bool Approximately(float a, float b);

// Deterministic generator; every world owns one, seeded from the command line.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();  // 64 random bits
  // [a, b); a when a >= b.
  int Range(int a, int b);
  // [a, b], both ends included.
  float Range(float a, float b);
  float Value();  // [0, 1]
  Vector3 InsideUnitSphere();
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();

 private:
  uint64_t s_[4] = {};
};

}  // namespace sw
