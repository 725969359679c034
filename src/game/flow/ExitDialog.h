// The exit dialog of the main menu. Each time it opens it shows a house ad for another game,
// drawn at random from adsArray; tapping the ad opens its link.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sw {
class Image;
class Texture;
}  // namespace sw

namespace sw::game {

struct Ads {
  AssetRef<Texture> _image;  // the ad's picture
  std::string _url;          // opened on tap
  static void Describe(RecordBuilder<Ads>& r);
};

class ExitDialog : public Behaviour {
 public:
  Ref<Image> _adsImage;  // shows the current house ad
  std::vector<Ads> adsArray;

  // Index into adsArray of the ad shown now.
  int current() const { return random; }

  void OnEnable() override;
  void OnAdsButtonClick();

  static void Describe(TypeInfo<ExitDialog>& t);

 private:
  int random = 0;
};

}  // namespace sw::game
