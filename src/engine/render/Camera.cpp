/*
 * Turns a camera's transform, lens settings and viewport rectangle into matrices, and maps points
 * between world and screen. The forward path runs from viewMatrix and projectionMatrix through
 * WorldToViewportPoint to WorldToScreenPoint; the way back goes through LocalDirection, which
 * undoes the projection by trigonometry instead of inverting a matrix. Both directions share
 * pixelRect and the same field of view clamp, and must keep doing so to stay inverses. Results
 * follow the current Screen size, as nothing is cached.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sw {

void ViewportRect::Describe(RecordBuilder<ViewportRect>& r) {
  r.Field("x", &ViewportRect::x)
      .Field("y", &ViewportRect::y)
      .Field("width", &ViewportRect::width)
      .Field("height", &ViewportRect::height);
}

template <>
const std::vector<EnumName>* EnumNamesOf<CameraClear>() {
  static const std::vector<EnumName> names = {{"Skybox", int(CameraClear::Skybox)},
                                              {"SolidColor", int(CameraClear::SolidColor)},
                                              {"Depth", int(CameraClear::Depth)},
                                              {"Nothing", int(CameraClear::Nothing)}};
  return &names;
}

void Camera::Describe(TypeInfo<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
}

// A tagged object without an enabled camera does not end the search; the renderer's list is tried
// next. Null when there is no world, no renderer or no enabled camera.
Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  if (GameObject* go = w->FindWithTag("MainCamera"))
    for (const auto& c : go->components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled()) return cam;
  Renderer* r = w->FindSubsystem<Renderer>();
  if (!r) return nullptr;
  for (Camera* cam : r->cameras())
    if (cam->isActiveAndEnabled()) return cam;
  return nullptr;
}

// Rounds the edges, not the sizes, so neighbouring viewports meet without a gap: on a 1281-pixel
// screen two halves become 0 to 641 and 641 to 1281. The minimum of 1 keeps aspect() from dividing
// by zero.
PixelRect Camera::pixelRect() const {
  const int sw = Screen::width(), sh = Screen::height();
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  PixelRect p;
  p.x = int(std::lround(x0 * sw));
  p.y = int(std::lround(y0 * sh));
  p.width = std::max(1, int(std::lround(x1 * sw)) - p.x);
  p.height = std::max(1, int(std::lround(y1 * sh)) - p.y);
  return p;
}

float Camera::aspect() const {
  const PixelRect p = pixelRect();
  return float(p.width) / float(p.height);
}

Matrix4 Camera::viewMatrix() const {
  const Transform* t = transform();
  // Built from position and rotation alone, so the object's scale does not stretch the view.
  const Matrix4 cameraToWorld =
      glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
  // Left-handed camera space looks along +z; OpenGL's looks along -z.
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  const float n = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero in the projection: near 10 with
  // far 5 uses 10.01.
  const float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 clip = projectionMatrix() * viewMatrix() * Vector4(world, 1);
  const Transform* t = transform();
  const float z = glm::dot(world - t->position(), t->forward());
  // w is zero for a point level with the camera, where the perspective divide has no answer, so
  // the viewport centre stands in.
  if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, z};
  return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const PixelRect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

namespace {
// Direction through a viewport point in the camera's own (left-handed) frame, with z = 1.
Vector3 LocalDirection(const Camera& c, const Vector2& pixels) {
  const PixelRect p = c.pixelRect();
  const float nx = (pixels.x - p.x) / p.width * 2 - 1;
  const float ny = (pixels.y - p.y) / p.height * 2 - 1;
  // At 60 degrees this is tan(30), about 0.577, the height of the view's top edge at depth 1.
  const float tanHalf = std::tan(glm::radians(std::clamp(c.fieldOfView, 0.1f, 179.0f)) * 0.5f);
  return {nx * tanHalf * c.aspect(), ny * tanHalf, 1};
}
}  // namespace

Ray Camera::ScreenPointToRay(const Vector2& pixels) const {
  const Transform* t = transform();
  const Vector3 d = t->rotation() * LocalDirection(*this, pixels);
  Ray r;
  // d still has depth 1 along the view axis here, so scaling it by the near distance lands on that
  // plane; normalizing first would fall short away from the centre.
  r.origin = t->position() + d * nearClipPlane;
  r.direction = glm::normalize(d);
  return r;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& pixels) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * LocalDirection(*this, Vector2(pixels)) * pixels.z;
}

}  // namespace sw
