#pragma once

// The frames the crash child writes: every key of frame n encodes n, in all three types and in
// strings long enough for a frame to span several database pages, so that a file holding part of
// a frame shows as keys that disagree about their frame.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/progress_store.hpp"

namespace crash_frames {

inline constexpr int kPages = 8;

inline std::string pageKey(int page) { return "page." + std::to_string(page); }

// Runs through every bit pattern family in time, NaNs and infinities included.
inline float floatOf(std::int32_t frame) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(frame) * 2654435761u);
}

inline std::string pageText(std::int32_t frame, int page) {
  const std::string head = std::to_string(frame) + "|" + std::to_string(page) + "|";
  return head + std::string(static_cast<std::size_t>((frame % 7) * 300 + page), 'x');
}

inline void writeFrame(engine::ProgressStore& store, std::int32_t frame) {
  store.setInt("frame", frame);
  store.setInt("frame.negated", -frame);
  store.setFloat("frame.float", floatOf(frame));
  store.setString("frame.text", "frame " + std::to_string(frame));
  for (int page = 0; page < kPages; ++page) store.setString(pageKey(page), pageText(frame, page));
}

// What the disk-full run writes under "big." + frame: too big to fit in a file that may not grow.
inline std::string bigValue(std::int32_t frame) {
  return std::string(64 * 1024, static_cast<char>('a' + frame % 26));
}

// The frame the store holds, 0 for a store without frames; nothing when its keys disagree.
inline std::optional<std::int32_t> frameHeld(const engine::ProgressStore& store) {
  if (!store.hasKey("frame")) {
    if (store.hasKey("frame.negated") || store.hasKey("frame.float") || store.hasKey("frame.text")) return std::nullopt;
    for (int page = 0; page < kPages; ++page) {
      if (store.hasKey(pageKey(page))) return std::nullopt;
    }
    return 0;
  }
  const std::int32_t frame = store.getInt("frame");
  const auto floatBits = std::bit_cast<std::uint32_t>(store.getFloat("frame.float"));
  bool agree = store.getInt("frame.negated", 1) == -frame &&
               floatBits == std::bit_cast<std::uint32_t>(floatOf(frame)) &&
               store.stringEquals("frame.text", "frame " + std::to_string(frame));
  for (int page = 0; page < kPages; ++page) agree = agree && store.stringEquals(pageKey(page), pageText(frame, page));
  if (!agree) return std::nullopt;
  return frame;
}

}  // namespace crash_frames
