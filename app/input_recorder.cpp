/*
 * Collects input events with their frame numbers and turns them into script text. record() appends
 * in the order of the calls, and script() walks the entries once, writing the gaps between them as
 * counts of frames to step. Frame numbers must therefore not go down from one call to the next.
 */
#include "app/input_recorder.hpp"

#include <fmt/format.h>

#include <fstream>

namespace app {
namespace {

std::string_view phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    // A finger at rest is written as a move to the place it already has.
    case engine::TouchPhase::Stationary: return "moved";
    case engine::TouchPhase::Ended: return "ended";
    case engine::TouchPhase::Canceled: return "canceled";
  }
  return "canceled";
}

std::string lineOf(const platform::InputEvent& event) {
  using Kind = platform::InputEvent::Kind;
  const auto at = fmt::format("@{},{}", event.position.x, event.position.y);
  switch (event.kind) {
    case Kind::PointerMove: return "queue pointer-move " + at;
    case Kind::PointerDown: return "queue pointer-down " + at;
    case Kind::PointerUp: return "queue pointer-up " + at;
    case Kind::Touch: return fmt::format("queue touch {} {} {}", event.fingerId, phaseName(event.phase), at);
    case Kind::Back: return "queue back";
    case Kind::Wheel: return fmt::format("queue wheel {}", event.notches);
    case Kind::ScrollKey: return fmt::format("queue scroll-key {}", platform::scrollKeyName(event.key));
  }
  return {};
}

}  // namespace

void InputRecorder::record(std::uint64_t frame, const platform::InputEvent& event) {
  const bool move = event.kind == platform::InputEvent::Kind::PointerMove;
  // Only the last entry is looked at, so a press between two moves of one frame keeps both moves,
  // and the press stays at its own place in the order.
  if (move && !entries_.empty() && entries_.back().frame == frame &&
      entries_.back().event.kind == platform::InputEvent::Kind::PointerMove) {
    entries_.back().event = event;
    return;
  }
  entries_.push_back({frame, event});
}

// Events at frames 1 and 5 of a session of 10 give the first event, "frames 4", the second event
// and "frames 6": 10 frames in all.
std::string InputRecorder::script(std::uint64_t frames) const {
  std::string text = fmt::format(
      "# A session recorded in the game's window. It replays the same frames when it starts from the\n"
      "# same store as the recording did and with the same seed:\n"
      "#   tweeko --headless --seed {} --store COPY-OF-THE-STORE --script THIS-FILE\n",
      seed_);
  std::uint64_t stepped = 0;
  for (const Entry& entry : entries_) {
    // Queued after the frames before its own.
    const std::uint64_t before = entry.frame > 0 ? entry.frame - 1 : 0;
    // The numbers are unsigned, so the comparison also keeps the subtraction from wrapping round.
    // Further events of the same frame find nothing left to step and follow one another directly.
    if (before > stepped) {
      text += fmt::format("frames {}\n", before - stepped);
      stepped = before;
    }
    text += lineOf(entry.event) + "\n";
  }
  // Steps the rest of the session, including the frame of the last event, which is otherwise
  // queued but not applied.
  if (frames > stepped) text += fmt::format("frames {}\n", frames - stepped);
  return text;
}

bool InputRecorder::write(const std::filesystem::path& file, std::uint64_t frames) const {
  // Binary mode keeps the line ends as "\n" on every platform, and an existing file is replaced.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << script(frames);
  return static_cast<bool>(out);
}

}  // namespace app
