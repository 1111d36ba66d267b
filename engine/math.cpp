#include "engine/math.hpp"

namespace engine {

Vec3 normalized(Vec3 v) {
  const float len = v.length();
  if (len <= 0.0f) return {};
  return v * (1.0f / len);
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 delta = to - from;
  const float distance = delta.length();
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + delta * (maxStep / distance);
}

Quat Quat::aroundZ(float degrees) {
  // axisAngle about the unit z axis, without normalising an axis that is already of unit length
  // (the 2D game turns this way every frame). The products keep the signs of its zeros.
  const float half = degreesToRadians(degrees) * 0.5f;
  const float s = std::sin(half);
  return {0.0f * s, 0.0f * s, s, std::cos(half)};
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  const Vec3 n = normalized(axis);
  const float half = degreesToRadians(degrees) * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

float Quat::zDegrees() const {
  // No turn at all, as most objects have, turns the x axis onto itself: its angle is 0 (exactly
  // what the general way below gives for it, without the arc tangent).
  if (x == 0.0f && y == 0.0f && z == 0.0f && std::isfinite(w)) return 0.0f;
  // Angle about z of the rotated x axis, which is what a 2D turn changes.
  const Vec3 right = rotate({1.0f, 0.0f, 0.0f});
  float degrees = radiansToDegrees(std::atan2(right.y, right.x));
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = normalized(forward);
  if (f.squaredLength() == 0.0f) return {};
  Vec3 r = normalized(cross(up, f));
  if (r.squaredLength() == 0.0f) r = {1.0f, 0.0f, 0.0f};  // looking straight along up
  const Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f, turned into a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

}  // namespace engine
