// A view into the world. Projections here match what the renderer draws exactly, for any
// viewport and resolution: screen points are pixels with the origin at the bottom-left.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Renderer.h"

namespace sw {

// A rectangle in viewport units: [0, 1] across the screen, origin bottom-left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  static void Describe(RecordBuilder<ViewportRect>& r);
};

// A rectangle in whole pixels, origin bottom-left.
struct PixelRect {
  int x = 0, y = 0, width = 1, height = 1;
};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
template <>
const std::vector<EnumName>* EnumNamesOf<CameraClear>();

class Camera : public Listed<Camera, Renderer, &Renderer::cameras> {
 public:
  float fieldOfView = 60;                        // [deg] vertical
  float nearClipPlane = 0.3f;                    // [m]
  float farClipPlane = 1000;                     // [m]
  ViewportRect rect;                             // part of the screen drawn into
  CameraClear clearFlags = CameraClear::Skybox;  // Skybox draws the scene's sky gradient
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // with SolidColor
  float depth = 0;                               // drawing order: lower first
  int cullingMask = -1;                          // layers drawn (bit per layer)

  // The enabled camera on the object tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  PixelRect pixelRect() const;
  float aspect() const;
  // x, y in pixels from the bottom-left; z = distance in front of the camera along its view
  // axis [m] (negative behind it, where x and y are meaningless).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // x, y in [0, 1] across the camera's own viewport; z as above.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // From the near plane through the pixel (bottom-left origin).
  Ray ScreenPointToRay(const Vector2& pixels) const;
  Ray ScreenPointToRay(const Vector3& pixels) const { return ScreenPointToRay(Vector2(pixels)); }
  // The point at pixels.z metres along the view axis under the pixel.
  Vector3 ScreenToWorldPoint(const Vector3& pixels) const;

  // OpenGL matrices (right-handed view space, clip space -1..1); the one place the game's
  // left-handed world is converted.
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  static void Describe(TypeInfo<Camera>& t);
};

}  // namespace sw
