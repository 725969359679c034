// Registers the audio components and the "AudioClip" asset loader.
#pragma once

namespace sw {
void RegisterAudioTypes();
}  // namespace sw
