/*
 * Draws a marker sphere at the object's position through the debug lines; Describe exposes the
 * colour and the drawing method by name.
 */
#include "game/enemies/WaypointEditor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/DebugDraw.h"

namespace sw::game {

void WaypointEditor::OnDrawGizmos() {
  DebugDraw::Sphere(transform()->position(), kRadius, col);
}

void WaypointEditor::Describe(TypeInfo<WaypointEditor>& t) {
  t.Field("col", &WaypointEditor::col).Method("OnDrawGizmos", &WaypointEditor::OnDrawGizmos);
}

}  // namespace sw::game
