#pragma once
// The game's own sounds, made by the engine's small synthesizer when the scene is built:
// a music loop, one or more clips per effect key, a drawing loop per palette category and
// a few material-specific drawing loops. Nothing is read from files, so a headless run and
// a window run hear the same content.
#include "shared/Audio/AudioManager.h"

namespace Tessark::Sounds {

// The full content of the audio manager except the palette pages, which the palette owns.
AudioContent BuildSynthesizedAudioContent();

}  // namespace Tessark::Sounds
