// Marks its object on every minimap of the world as a coloured dot.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::kits {

class MinimapMarker : public Behaviour {
 public:
  Color color{0.95f, 0.25f, 0.2f, 1};  // enemies red unless the scene says otherwise
  float size = 5;                      // [reference px] dot radius

  // Takes the marker off the maps at once (an enemy that died) and destroys the component.
  void RemoveMarker();

  // Markers shown now, in the order they appeared.
  static const std::vector<MinimapMarker*>& active();

  void OnEnable() override;
  void OnDisable() override;
  ~MinimapMarker() override;  // a world torn down without disabling its objects
  static void Describe(TypeInfo<MinimapMarker>& t);

 private:
  void Unlist();
  bool listed_ = false;
};

}  // namespace sw::kits
