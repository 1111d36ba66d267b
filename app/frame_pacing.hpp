#pragma once

#include <cstdint>
#include <vector>

#include "engine/sprite.hpp"
#include "engine/ui.hpp"

namespace engine {
class AudioSource;
class VideoPlayer;
class World;
}  // namespace engine

namespace app {

// What a frame loop does once it has stepped the frames that were due.
struct FramePlan {
  bool draw = true;             // the screen would look different from the frame last shown
  bool stillUntilInput = false;  // and nothing will change until the player does something
};

// Tells a frame loop whether a frame is worth drawing and whether it may sleep until input. A
// frame that changes nothing on screen (the same pictures, texts, colours and places, no video
// playing) is neither drawn nor presented. The world is still when, moreover, game time is frozen
// (the quit confirmation), no video plays and no sound is playing that will end (a sound's end
// is what the game's per-frame checks wait for): then nothing can change but through input, and
// the loop may wait for it instead of waking every frame. Game time that runs is never skipped:
// timed calls, waits and the game's own counters of seconds keep their frames, so a run plays
// the same frames whether or not they are drawn. Every frontend's loop (the window, the browser)
// asks the same questions; the lists are kept between frames, so asking allocates nothing.
class FramePacing {
public:
  // After a wake-up's steps (none, if none was due).
  [[nodiscard]] FramePlan plan(const engine::World& world);
  // The planned frame was drawn and presented.
  void shown() { shownLook_ = look_; shownOnce_ = true; }
  // The window lost its picture (it was uncovered or resized): the next plan draws.
  void lost() { shownOnce_ = false; }

private:
  static constexpr std::uint64_t kSettledFrames = 3;

  // A digest of everything the frame would draw.
  [[nodiscard]] std::uint64_t lookOf(const engine::World& world);
  [[nodiscard]] bool mediaWillChange(const engine::World& world);

  std::uint64_t look_ = 0;       // the latest frame's
  std::uint64_t shownLook_ = 0;  // the frame on screen's
  std::uint64_t lookChangedAt_ = 0;  // the frame count when the look last changed
  bool shownOnce_ = false;
  bool videoPlays_ = false;
  std::vector<const engine::SpriteRenderer*> sprites_;
  std::vector<engine::UiDrawItem> ui_;
  std::vector<engine::VideoPlayer*> players_;
  std::vector<engine::AudioSource*> sources_;
};

}  // namespace app
