/*
 * Pins down the conventions and edge cases of the math helpers: rotation signs and order, clamped
 * interpolation, vector and angle operations, and the random generator. Most tests run a table of
 * inputs through one loop. Vectors are compared by distance through Near, while rotations are
 * compared by the angle between them, since a quaternion and its negative are the same rotation.
 * The random tests use fixed seeds, so a failure repeats on every run.
 */
#include "engine/math/Math.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace sw {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // The tolerance is an absolute distance, not relative to the size of the vectors. A NaN
  // component makes the comparison false and so counts as a mismatch.
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(MathRotation, SignConventions) {
  struct Case {
    const char* what;
    Quaternion q;
    Vector3 in, out;
  };
  // Angles are in degrees, given as pitch, yaw, roll. The order cases work like this: for
  // Euler(90, 90, 0), pitch leaves right alone and yaw then takes it to back. With yaw first,
  // right would go to back and pitch would lift that to up.
  const Case cases[] = {
      {"yaw +90 turns forward to right", Euler(0, 90, 0), vec::forward, vec::right},
      {"yaw +90 turns right to back", Euler(0, 90, 0), vec::right, vec::back},
      {"pitch +90 turns forward down", Euler(90, 0, 0), vec::forward, vec::down},
      {"pitch +90 turns up to forward", Euler(90, 0, 0), vec::up, vec::forward},
      {"roll +90 turns right to up", Euler(0, 0, 90), vec::right, vec::up},
      {"AngleAxis agrees with yaw", AngleAxis(90, vec::up), vec::forward, vec::right},
      {"AngleAxis normalises its axis", AngleAxis(-90, {0, 5, 0}), vec::forward, vec::left},
      // The next three tell the order z, x, y apart from every other order.
      {"pitch before yaw", Euler(90, 90, 0), vec::right, vec::back},
      {"roll before yaw", Euler(0, 90, 90), vec::right, vec::up},
      {"roll before pitch", Euler(90, 0, 90), vec::right, vec::forward},
      {"Euler(vector) overload", Euler(Vector3{0, 90, 90}), vec::right, vec::up},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out)) << c.what;
}

TEST(MathRotation, EulerAnglesRoundTrip) {
  // Pitch stays within 89 degrees either way, where the three angles are unique; beyond 90 the
  // same rotation could come back as a different triple. Yaw and roll may lie outside one turn.
  const Vector3 cases[] = {{0, 0, 0},     {30, 0, 0},           {-30, 0, 0},     {0, 270, 0},
                           {0, 0, -45},   {10, 20, 30},         {-60, 200, 300}, {89, 45, 10},
                           {-89, 300, 5}, {45, 720 + 15, -370}, {0, 359.5f, 0}};
  for (const Vector3& e : cases) {
    const Vector3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
      // Compared modulo a full turn, because results are brought into [0, 360): -30 comes back as
      // 330, which is the same angle.
      EXPECT_NEAR(DeltaAngle(back[i], e[i]), 0.0f, 0.02f)
          << "axis " << i << " of (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
  }
  // Straight up or down the angles are not unique; they must still give the same rotation.
  for (const Vector3& e : {Vector3{90, 30, 40}, Vector3{-90, 10, 0}, Vector3{270, 0, 20}}) {
    const Quaternion q = Euler(e);
    EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 0.05f);
  }
}

TEST(MathRotation, LookRotation) {
  struct Case {
    Vector3 forward, up;
  };
  // The table mixes directions that are not unit length, up vectors parallel to forward, and an up
  // vector that points down.
  const Case cases[] = {
      {vec::forward, vec::up}, {vec::right, vec::up},   {vec::back, vec::up},
      {{1, 1, 0}, vec::up},    {{0, -3, 4}, vec::up},   {vec::right, vec::forward},
      {vec::up, vec::up},      {vec::down, vec::up},    {vec::forward, vec::forward},
      {{2, 0, 1}, {0, 10, 0}}, {vec::left, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = LookRotation(c.forward, c.up);
    const Vector3 f = glm::normalize(c.forward), y = q * vec::up;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * vec::forward, f));
    // +y as close to up as possible: in the plane of up and forward, on up's side.
    const Vector3 side = glm::cross(c.up, f);
    // When up is parallel to forward the cross product vanishes and no sideways direction is
    // defined, so only the forward axis and the unit length can be checked. Otherwise up cross
    // forward gives right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    if (glm::length(side) > 1e-3f) {
      EXPECT_TRUE(Near(y, glm::normalize(ProjectOnPlane(c.up, f))));
      EXPECT_TRUE(Near(q * vec::right, glm::normalize(side)));
    }
  }
  EXPECT_LT(Angle(LookRotation(vec::right), Euler(0, 90, 0)), 0.01f);
  EXPECT_LT(Angle(LookRotation(vec::forward), Identity()), 0.01f);
  // A zero vector has no direction to look in and gives the identity rather than NaN.
  EXPECT_LT(Angle(LookRotation(vec::zero), Identity()), 0.01f);
}

TEST(MathRotation, FromToAndRotateTowards) {
  // For opposite directions the cross product is zero and gives no rotation axis. Since only the
  // end direction is checked, any perpendicular axis will do.
  for (auto [from, to] : {std::pair{vec::forward, vec::right},
                          {vec::up, vec::down},
                          {vec::right, vec::left},
                          {Vector3{1, 2, 3}, Vector3{-3, 0, 1}}}) {
    EXPECT_TRUE(Near(FromToRotation(from, to) * glm::normalize(from), glm::normalize(to)));
  }
  const Quaternion a = Identity(), b = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(RotateTowards(a, b, 30), a), 30.0f, 1e-2f);
  // A step larger than the 90 degrees remaining stops at the target instead of turning past it.
  EXPECT_LT(Angle(RotateTowards(a, b, 500), b), 1e-3f);
  EXPECT_LT(Angle(Inverse(b) * b, Identity()), 1e-3f);
}

TEST(MathInterpolation, ClampsFactor) {
  struct Case {
    float t, expected;
  };
  for (const Case& c : {Case{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {3, 10}}) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, c.t), c.expected);
    EXPECT_TRUE(Near(Lerp(vec::zero, Vector3{10, 0, -10}, c.t), {c.expected, 0, -c.expected}));
    EXPECT_FLOAT_EQ(Lerp(Color::black(), Color::white(), c.t).g, c.expected / 10.0f);
  }
  const Quaternion a = Identity(), b = Euler(0, 90, 0);
  // Both functions have the same signature, so one loop covers them. Halfway between two rotations
  // they agree, which lets them share the expected 45 degrees.
  for (auto* interp : {&Slerp, &Nlerp}) {
    EXPECT_LT(Angle(interp(a, b, -1), a), 1e-3f);
    EXPECT_LT(Angle(interp(a, b, 2), b), 1e-3f);
    EXPECT_LT(Angle(interp(a, b, 0.5f), Euler(0, 45, 0)), 0.1f);
    // The same rotation with flipped sign must not send it the long way round.
    EXPECT_LT(Angle(interp(a, -b, 0.5f), Euler(0, 45, 0)), 0.1f);
  }
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 25), 1.0f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 12.5f), 0.25f);
  // Equal ends would divide by zero; the result is defined as 0.
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 7), 0.0f);
  // The short way from 350 to 10 is +20, so halfway is 360. DeltaAngle accepts that as 0.
  EXPECT_NEAR(DeltaAngle(0, LerpAngle(350, 10, 0.5f)), 0.0f, 1e-3f);
  // The factor 2 is clamped to 1, and the result is not wrapped: 350 + 20 = 370.
  EXPECT_NEAR(LerpAngle(350, 10, 2), 370.0f, 1e-3f);
}

TEST(MathVector, AnglesMovesAndProjections) {
  EXPECT_NEAR(Angle(vec::forward, vec::right), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(vec::forward, {0, 0, -5}), 180.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Angle(vec::zero, vec::right), 0.0f);
  EXPECT_NEAR(SignedAngle(vec::forward, vec::right, vec::up), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(vec::forward, vec::left, vec::up), -90.0f, 1e-4f);

  EXPECT_TRUE(Near(MoveTowards(vec::zero, {10, 0, 0}, 3), {3, 0, 0}));
  EXPECT_TRUE(Near(MoveTowards(vec::zero, {1, 0, 0}, 3), {1, 0, 0}));
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 4.5f, 2.0f), 4.5f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20.0f);
  // The result takes the range of the length, not the sign of the input; a plain fmod would give
  // -1.
  EXPECT_FLOAT_EQ(Repeat(-1, 360), 359.0f);

  // The axis need not be unit length: the dot product 8 over the squared length 4 gives 2, and 2 *
  // (0, 2, 0) = (0, 4, 0).
  EXPECT_TRUE(Near(Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Project({3, 4, 5}, vec::zero), vec::zero));
  EXPECT_TRUE(Near(ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  EXPECT_TRUE(Near(Reflect({1, -1, 0}, vec::up), {1, 1, 0}));
  EXPECT_TRUE(Near(ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
  EXPECT_TRUE(Near(Normalized(vec::zero), vec::zero));

  float v = 0, x = 0;
  // The velocity v is carried from call to call. The 200 steps of 0.02 s make 4 s, many times the
  // smoothing time of 0.3 s, so x must have settled, and without passing 10.
  for (int i = 0; i < 200; ++i) x = SmoothDamp(x, 10, v, 0.3f, 0.02f);
  EXPECT_NEAR(x, 10.0f, 0.01f);
  EXPECT_LE(x, 10.0f);
}

TEST(MathRandom, IntRangeIsHalfOpen) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The values -3 to 3 make seven, so each must have turned up, including both ends.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A range whose end lies below its start gives the start.
  EXPECT_EQ(r.Range(9, 2), 9);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(0, 1), 0);
  // The width of this range is 2^32 - 1, which does not fit in an int, so the span has to be
  // computed in a wider or unsigned type.
  for (int i = 0; i < 100; ++i) EXPECT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(MathRandom, FloatsAndShapesStayInBounds) {
  Random r(7);
  for (int i = 0; i < 5000; ++i) {
    const float f = r.Range(0.1f, 0.3f);
    ASSERT_GE(f, 0.1f);
    // Unlike the int overload, the float range may return its upper bound.
    ASSERT_LE(f, 0.3f);
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(MathRandom, SameSeedSameSequence) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    // The |= operator does not short-circuit, so c advances on every round and stays in step with
    // a and b.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
  // Some generators stay at zero for ever when their state is zero, so seed 0 must still give
  // changing values.
  Random zero(0);
  EXPECT_NE(zero.Next(), zero.Next());
}

}  // namespace
}  // namespace sw
