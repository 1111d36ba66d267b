#pragma once

#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr bool operator==(Vec2, Vec2) = default;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend constexpr bool operator==(Vec3, Vec3) = default;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

  [[nodiscard]] constexpr float squaredLength() const { return x * x + y * y + z * z; }
  [[nodiscard]] float length() const { return std::sqrt(squaredLength()); }
  [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 normalized(Vec3 v);

// Moves `from` toward `to` by at most `maxStep`, landing exactly on `to` when it is that close.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);

constexpr float degreesToRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
constexpr float radiansToDegrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// A rotation. The 2D game turns objects about z; camera-facing objects need the full turn.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  friend constexpr bool operator==(Quat, Quat) = default;

  static Quat aroundZ(float degrees);
  static Quat axisAngle(Vec3 axis, float degrees);
  // The turn that points the forward axis (+z) along `forward` with `up` as up.
  static Quat lookRotation(Vec3 forward, Vec3 up = {0.0f, 1.0f, 0.0f});

  friend Quat operator*(Quat a, Quat b);
  [[nodiscard]] Vec3 rotate(Vec3 v) const;
  [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }
  // The angle about z in degrees, in [0, 360), as a 2D editor shows it.
  [[nodiscard]] float zDegrees() const;
};

// Colours are RGBA with components from 0 to 1 and compare component by component.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend constexpr bool operator==(Color, Color) = default;

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  friend constexpr bool operator==(Rect, Rect) = default;
  [[nodiscard]] constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace engine
