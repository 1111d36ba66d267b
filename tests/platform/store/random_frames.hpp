#pragma once

// Frames of random writes for the kill and power-cut runs. Frame n of a run writes a handful of
// keys drawn from a fixed pool, each as any of the three types, with the values most likely to
// go wrong on the way to the disk and back: empty and long strings (long enough to span many
// pages), UTF-8 and embedded NUL bytes, the integer extremes, NaNs with payloads, infinities and
// signed zeros. What a frame writes depends on the run's seed and the frame's number alone, so
// that a checker rebuilds, for any frame, exactly what the store must hold after it. Every frame
// also writes its number under kFrameKey.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/progress_store.hpp"
#include "engine/store_map.hpp"

namespace random_frames {

inline constexpr std::string_view kFrameKey = "run.frame";

struct Write {
  std::string key;
  engine::StoreValue value;
};

// Game keys, the empty key, UTF-8 keys, a key of a thousand bytes and keys that differ in case only.
inline const std::vector<std::string>& keyPool() {
  static const std::vector<std::string> pool = [] {
    std::vector<std::string> keys = {"",          "DL",           "AA",       "VORPNAME", "vorpname",
                                     "0",         "01",           "ZERO",     "JCAKE",    "3ITEMSOPENED_JP",
                                     "BLAST_X",   "EXISTED_PROP_4", "\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
                                     "\xF0\x9F\x90\xB3 whale", std::string(1000, 'k'), std::string("nul\0key", 7)};
    for (int i = 0; i < 23; ++i) keys.push_back("key." + std::to_string(i));
    return keys;
  }();
  return pool;
}

class FrameRandom {
public:
  FrameRandom(std::uint64_t seed, std::int64_t frame)
      : engine_(seed ^ (static_cast<std::uint64_t>(frame) * 0x9E3779B97F4A7C15ull)) {}

  std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
  std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }

private:
  std::mt19937_64 engine_;
};

// A run of random pieces, ASCII, UTF-8, NUL, quotes and newlines; long texts repeat a random
// stretch, which keeps long frames cheap to build while any tear still shows.
inline std::string randomText(FrameRandom& random, std::size_t length) {
  static constexpr std::string_view kPieces[] = {"a", "Z", "7", " ", "\xC3\xB1", "\xE2\x82\xAC", "\xF0\x9F\x8E\x81",
                                                 std::string_view("\0", 1), "'", "\"", "\\", "\n"};
  std::string stretch;
  while (stretch.size() < std::min<std::size_t>(length, 200)) stretch += kPieces[random.below(std::size(kPieces))];
  std::string text;
  text.reserve(length + stretch.size());
  while (text.size() < length) text += stretch;
  text.resize(length);
  return text;
}

inline std::string randomString(FrameRandom& random) {
  switch (random.below(8)) {
    case 0: return {};
    case 1: return "YES";
    case 2: return randomText(random, 1 + random.below(40));
    case 3: return randomText(random, 4000 + random.below(12000));   // a few overflow pages
    case 4: return randomText(random, 60000 + random.below(70000));  // dozens of pages
    default: return randomText(random, random.below(300));
  }
}

inline std::int32_t randomInt(FrameRandom& random) {
  static constexpr std::int32_t kEdges[] = {std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), 0, -1, 1, 7};
  if (random.below(2) == 0) return kEdges[random.below(std::size(kEdges))];
  return static_cast<std::int32_t>(random.bits());
}

inline float randomFloat(FrameRandom& random) {
  static constexpr std::uint32_t kEdges[] = {
      0x7fc00000u,  // quiet NaN
      0x7fc12345u,  // NaN with a payload
      0xffc00001u,  // negative NaN
      0x7f800001u,  // signalling NaN
      0x7f800000u,  // infinity
      0xff800000u,  // minus infinity
      0x80000000u,  // minus zero
      0x00000000u,  // zero
      0x00000001u,  // smallest denormal
      0x7f7fffffu,  // largest
  };
  if (random.below(2) == 0) return std::bit_cast<float>(kEdges[random.below(std::size(kEdges))]);
  return std::bit_cast<float>(random.bits());
}

inline std::vector<Write> frameWrites(std::uint64_t seed, std::int64_t frame) {
  FrameRandom random(seed, frame);
  const std::vector<std::string>& pool = keyPool();
  std::vector<Write> writes;
  const std::uint64_t count = 1 + random.below(10);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string& key = pool[random.below(pool.size())];
    switch (random.below(3)) {
      case 0: writes.push_back({key, randomString(random)}); break;
      case 1: writes.push_back({key, randomInt(random)}); break;
      default: writes.push_back({key, randomFloat(random)}); break;
    }
  }
  writes.push_back({std::string(kFrameKey), static_cast<std::int32_t>(frame)});
  return writes;
}

inline void write(engine::ProgressStore& store, std::string_view key, const engine::StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
  if (const auto* number = std::get_if<float>(&value)) store.setFloat(key, *number);
}

inline void writeFrame(engine::ProgressStore& store, std::uint64_t seed, std::int64_t frame) {
  for (const Write& w : frameWrites(seed, frame)) write(store, w.key, w.value);
}

// What the store must hold after `frame`, built up frame by frame.
class Expected {
public:
  explicit Expected(std::uint64_t seed) : seed_(seed) {}

  const engine::StoreMap& through(std::int64_t frame) {
    if (frame < reached_) {
      map_ = {};
      reached_ = 0;
    }
    while (reached_ < frame) {
      ++reached_;
      for (Write& w : frameWrites(seed_, reached_)) map_.set(w.key, std::move(w.value));
    }
    return map_;
  }

private:
  std::uint64_t seed_;
  std::int64_t reached_ = 0;
  engine::StoreMap map_;
};

// What a store holds under the pool's keys and kFrameKey: each key's type and value, or its
// absence. Reads with defaults of the other types tell which type a key holds.
inline engine::StoreMap heldKeys(const engine::ProgressStore& store) {
  engine::StoreMap held;
  std::vector<std::string> keys = keyPool();
  keys.emplace_back(kFrameKey);
  constexpr std::string_view kNoString = "\x01no string\x01";
  for (const std::string& key : keys) {
    if (!store.hasKey(key)) continue;
    if (std::string text = store.getString(key, kNoString); text != kNoString) {
      held.set(key, std::move(text));
    } else if (store.getInt(key, 1) == store.getInt(key, 2)) {
      held.set(key, store.getInt(key));
    } else {
      held.set(key, store.getFloat(key));
    }
  }
  return held;
}

// A short fingerprint of one value, for lines a child prints about what it found.
inline std::uint64_t fingerprint(const engine::StoreValue& value) {
  std::uint64_t hash = 1469598103934665603ull ^ value.index();
  const auto mix = [&hash](std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  if (const auto* text = std::get_if<std::string>(&value)) mix(*text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) mix(std::to_string(*number));
  if (const auto* number = std::get_if<float>(&value)) mix(std::to_string(std::bit_cast<std::uint32_t>(*number)));
  return hash;
}

}  // namespace random_frames
