/*
 * Keeps one list of the listed markers for the whole program, which the map's Paint walks,
 * skipping markers of other worlds. Enabling appends; disabling, removal and destruction all go
 * through Unlist, and listed_ keeps a marker from being entered twice or searched for when it is
 * not there.
 */
#include "kits/minimap/MinimapMarker.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sw::kits {

namespace {
std::vector<MinimapMarker*>& List() {
  static std::vector<MinimapMarker*> list;
  return list;
}
}  // namespace

const std::vector<MinimapMarker*>& MinimapMarker::active() {
  return List();
}

void MinimapMarker::OnEnable() {
  if (listed_) return;
  List().push_back(this);
  listed_ = true;
}

void MinimapMarker::OnDisable() {
  Unlist();
}

MinimapMarker::~MinimapMarker() {
  Unlist();
}

void MinimapMarker::Unlist() {
  if (!listed_) return;
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

void MinimapMarker::RemoveMarker() {
  Unlist();
  SetEnabled(false);
  world().Destroy(this);
}

void MinimapMarker::Describe(TypeInfo<MinimapMarker>& t) {
  t.Field("color", &MinimapMarker::color)
      .Field("size", &MinimapMarker::size)
      .Method("RemoveMarker", &MinimapMarker::RemoveMarker);
}

}  // namespace sw::kits
