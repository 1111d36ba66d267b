#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/sdl_input.hpp"

namespace app {

// Writes down what the player does in a window, frame by frame, as a script that queues the same
// events before the same frames: replayed headless with the same seed and the same store to
// start from, it does the same thing frame for frame.
class InputRecorder {
public:
  explicit InputRecorder(std::uint64_t seed) : seed_(seed) {}

  // An event that frame `frame` (the first frame is 1) applies. Pointer moves within one frame
  // count by their last position only.
  void record(std::uint64_t frame, const platform::InputEvent& event);

  // The script of a session that ran `frames` frames.
  [[nodiscard]] std::string script(std::uint64_t frames) const;
  bool write(const std::filesystem::path& file, std::uint64_t frames) const;

private:
  struct Entry {
    std::uint64_t frame = 0;
    platform::InputEvent event;
  };
  std::uint64_t seed_;
  std::vector<Entry> entries_;
};

}  // namespace app
