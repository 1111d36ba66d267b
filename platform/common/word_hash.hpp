#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Eight bytes as a little-endian number (the compiler makes it one load).
inline std::uint64_t littleEndianWord(const char* bytes) noexcept {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return word;
}

// A 64-bit hash taken 8 bytes at a time (the last word padded with zeros), then the length. Each
// step is a bijection of the state for a given word, and of the word for a given state, so a
// change within any one word, and so any single flipped byte, always changes the hash; other
// damage goes unseen once in 2^64. A word at a time, it costs a fraction of a bytewise hash: the
// store's writer takes it on every commit, and the pictures' kept rasters over megabytes. Saved
// files hold it: it must never change.
inline std::uint64_t wordHash(std::string_view bytes) noexcept {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // odd, so that multiplying is a bijection
  const auto step = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 29);
  };
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV's offset basis: any start would do
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) hash = step(hash, littleEndianWord(bytes.data() + at));
  std::array<char, 8> last{};
  bytes.substr(at).copy(last.data(), last.size());
  hash = step(hash, littleEndianWord(last.data()));
  return step(hash, bytes.size());
}

}  // namespace platform
