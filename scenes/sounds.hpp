#pragma once

#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/video.hpp"

// The game's sounds and its one video, by name. Every sound is the file "sound/<name>.ogg" under
// assets/, made by tools/make_sound.sh with exactly the length listed in sounds.cpp, so a clip's
// length (which the idle prompt, the opening delay and the goodbye line rely on) matches its file.
// Clips are made once and shared.
namespace engine {
class World;
}

namespace scenes {

// A listed sound; an unknown name is a mistake in the scene code.
[[nodiscard]] engine::AudioClipRef sound(std::string_view name);
// Several listed sounds, in the order given (for the rotating voice lines).
[[nodiscard]] std::vector<engine::AudioClipRef> sounds(std::initializer_list<std::string_view> names);
// Gives the music object (tagged "BGM") the loop of the scene being built: music that was playing
// goes on with the new loop, music that was stopped stays stopped until it is started. Without a
// music object it writes one debug line.
void useMusic(engine::World& world, std::string_view loop);

// The theme-song video ("video/theme_song.ogv").
[[nodiscard]] engine::VideoClipRef themeSongVideo();

// Every listed sound (for the asset check).
[[nodiscard]] std::vector<engine::AudioClipRef> everySound();

}  // namespace scenes
