#pragma once

#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/video.hpp"

namespace engine {
class GameObject;
class World;
}

// The game's sounds and its one video, by name. Every sound is the file "sound/<name>.ogg" under
// assets/, made by tools/make_sound.sh with exactly the length listed in sounds.cpp, so a clip's
// length (which the idle prompt, the opening delay and the goodbye line rely on) matches its file.
// Clips are made once and shared.
namespace scenes {

// A listed sound; an unknown name is a mistake in the scene code.
[[nodiscard]] engine::AudioClipRef sound(std::string_view name);
// Several listed sounds, in the order given (for the rotating voice lines).
[[nodiscard]] std::vector<engine::AudioClipRef> sounds(std::initializer_list<std::string_view> names);
// An object under `parent` (a root object without one) that gives the music the loop `loop`
// while it is shown (shell::PlaceMusic): a scene's own music, or an overlay's over the scene.
void addPlaceMusic(engine::World& world, std::string_view loop, engine::GameObject* parent = nullptr);

// The theme-song video ("video/theme_song.ogv").
[[nodiscard]] engine::VideoClipRef themeSongVideo();

// Every listed sound (for the asset check).
[[nodiscard]] std::vector<engine::AudioClipRef> everySound();

}  // namespace scenes
