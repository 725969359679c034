/*
 * Does the vector, rotation, interpolation and random-number arithmetic on GLM, converting degrees
 * to radians just around the trigonometry. Interpolation goes through Clamp01, and angle stepping
 * goes through DeltaAngle, which wraps with Repeat. Outside Random nothing is remembered between
 * calls; the spring's velocity lives with the caller. A Random repeats its values for the same
 * seed only if the same calls are made in the same order.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

namespace {

// Folds an angle [deg] into [0, 360); float rounding can land exactly on 360.
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a = 0.0f;
  return a;
}

// Needs a non-zero v. The cross product with +x vanishes when v lies along x, so +y takes over
// there.
Vector3 AnyPerpendicular(const Vector3& v) {
  Vector3 p = glm::cross(vec::right, v);
  if (glm::dot(p, p) < 1e-6f) p = glm::cross(vec::up, v);
  return glm::normalize(p);
}

}  // namespace

// The rotation formulas are the usual ones; with +z forward and +y up they give the left-handed
// sense the game expects (yaw +90 takes +z to +x).
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  if (len < kEpsilon) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
  // The rightmost factor acts first. EulerAngles inverts exactly this product, so the two must
  // change together.
  return AngleAxis(y, vec::up) * AngleAxis(x, vec::right) * AngleAxis(z, vec::forward);
}

Vector3 EulerAngles(const Quaternion& q) {
  // M = Ry * Rx * Rz gives m(1,2) = -sin x, m(0,2) = sin y cos x, m(2,2) = cos y cos x,
  // m(1,0) = sin z cos x, m(1,1) = cos z cos x. glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  // Beyond about 89.7 degrees of pitch cos x is nearly 0, and both atan2 calls would work on
  // noise.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll share an axis, so put it all in yaw.
    z = 0.0f;
    // At pitch +90 this yields yaw minus roll: yaw 50 with roll 20 comes back as yaw 30, roll 0.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < kEpsilon || lt < kEpsilon) return Identity();
  const Vector3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // Opposite directions would make s below nearly 0. Any perpendicular axis serves for the half
  // turn, whose w is cos 90 = 0.
  if (d <= -1.0f + 1e-6f) {
    const Vector3 axis = AnyPerpendicular(a);
    return Quaternion(0, axis.x, axis.y, axis.z);
  }
  const Vector3 c = glm::cross(a, b);
  // s is twice the cosine of the half angle, and c has length sin(angle), so c / s is the axis
  // times the half-angle sine. For 90 degrees: d = 0, s = 1.414, w = 0.707.
  const float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float lf = glm::length(forward);
  if (lf < kEpsilon) return Identity();
  const Vector3 f = forward / lf;
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-10f) {
    // Up is useless (parallel or zero): take the shortest turn from +z.
    return FromToRotation(vec::forward, f);
  }
  r = glm::normalize(r);
  // Recomputed from f and r, so up need not be perpendicular to forward.
  const Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence abs. The dot of unit quaternions is the cosine of half
  // the angle, hence the doubling below.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

namespace {
Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}
}  // namespace

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle returns exactly 0 for nearly equal rotations, so this test also prevents the division by
  // zero below. With 90 degrees to go and a limit of 30, t is 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Clamp01(maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) {
  return glm::inverse(q);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // Flipping the sign takes the short way round. Blending components and renormalizing follows
  // Slerp's arc, but not at constant speed.
  const Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1.0f - t) + bb * t);
}

float LerpAngle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

float Angle(const Vector3& a, const Vector3& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
  const float angle = Angle(a, b);
  // The sign says which side of axis the turn is on; the size is the full angle, not one projected
  // onto the axis's plane.
  return glm::dot(axis, glm::cross(a, b)) < 0 ? -angle : angle;
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(b - a);
}
float Magnitude(const Vector3& v) {
  return glm::length(v);
}
float SqrMagnitude(const Vector3& v) {
  return glm::dot(v, v);
}

Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > kEpsilon ? v / len : vec::zero;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float sq = glm::dot(v, v);
  if (sq <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sq));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters when maxDelta is negative, which otherwise steps away from the target.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d * (maxDelta / len);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Steps are not wrapped but arrival returns target as given: from 350 to 10 by 15 goes 365, then
  // 10.
  if (std::abs(delta) <= maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  // Dividing by the squared length lets onNormal have any length. A near-zero one gives zero, so
  // ProjectOnPlane then returns v unchanged.
  const float sq = glm::dot(onNormal, onNormal);
  if (sq < 1e-15f) return vec::zero;
  return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Reflect(const Vector3& v, const Vector3& normal) {
  // Unlike Project, this needs a unit normal.
  return v - 2.0f * glm::dot(v, normal) * normal;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return glm::cross(a, b);
}
float Dot(const Vector3& a, const Vector3& b) {
  return glm::dot(a, b);
}
float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor wraps negatives upward: -30 over 360 gives 330. Rounding may still return length itself.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float FadeFactor(float elapsed, float duration, bool pingPong) {
  if (duration <= 0) return 1;
  const float t = elapsed / duration;
  if (!pingPong) return Clamp01(t);
  // A full cycle lasts two durations: 3 seconds into a 2 second fade gives phase 1.5, so 0.5 on
  // the way back.
  const float phase = Repeat(t, 2);
  return phase <= 1 ? phase : 2 - phase;
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 is 340, folded to -20; an exact half turn stays +180.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Critically damped spring; the decay exponential is approximated by a cubic.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // velocity is both input and output, so the caller must pass the same variable every step; a
  // zero dt leaves it untouched.
  if (dt <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  // From 0 to 10 at rest, with smoothTime 0.2 and dt 0.1: x = 1, decay = 0.368, out = 2.63.
  float out = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (out > target)) {
    // Never overshoot the target.
    out = target;
    velocity = 0.0f;
  }
  return out;
}

bool Approximately(float a, float b) {
  // The tolerance is relative above magnitude 1 (0.001 at 1000) and a fixed 1e-6 below it.
  return std::abs(b - a) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

// xoshiro256** seeded through splitmix64, so any seed (even 0) gives a good state.
void Random::Seed(uint64_t seed) {
  // Each word mixes a different counter value one-to-one, so at most one can be zero. An all-zero
  // state would return 0 forever.
  for (uint64_t& s : s_) {
    seed += 0x9E3779B97F4A7C15ull;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

uint64_t Random::Next() {
  auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes; the order of the updates below is part of the sequence.
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (a >= b) return a;
  // 64-bit arithmetic keeps b - a from overflowing, even across the whole int range.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Reject the short top end so every value is equally likely.
  const uint64_t reject = (0 - span) % span;
  // Draws below 2^64 mod span are repeated (0 to 5 for a span of 10), so a call may use up several
  // values.
  uint64_t r;
  do r = Next();
  while (r < reject);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 bits: every result is exact in a float, and both 0 and 1 occur.
  return static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);
}

float Random::Range(float a, float b) {
  const float v = a + (b - a) * Value();
  // Rounding may step past an end; min and max also allow a > b.
  return Clamp(v, std::min(a, b), std::max(a, b));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    // Points outside the ball are redrawn, about half of them, which keeps the density even.
    // Braces fix the draw order as x, y, z.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    const float sq = glm::dot(p, p);
    // Points within 0.01 of the centre are redrawn, which avoids dividing by zero.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

}  // namespace sw
