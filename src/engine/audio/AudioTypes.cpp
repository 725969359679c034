/*
 * Adds the two audio components to the type registry and teaches the asset system to build an
 * AudioClip from JSON. Behaviour must be registered beforehand, because Register reports an
 * unregistered base as an error.
 */
#include "engine/audio/AudioTypes.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"

namespace sw {

void RegisterAudioTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<AudioSource, Behaviour>("AudioSource");
  r.Register<AudioListener, Behaviour>("AudioListener");
  // Lets the function run twice: Register likewise returns the existing record for a known type.
  if (!Assets::HasLoader(AudioClip::kAssetKind))
    Assets::RegisterLoader(
        AudioClip::kAssetKind,
        [](const nlohmann::json& value, std::string& error) -> std::shared_ptr<Asset> {
          if (value.is_string()) return AudioClip::LoadNamed(value.get<std::string>(), error);
          if (value.is_object())
            return AudioClip::Synthesize(value.value("name", "inline"), value, error);
          error = "an AudioClip is a sound name or a synth description";
          return nullptr;
        });
}

}  // namespace sw
