#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bench/floors.hpp"
#include "engine/progress_store.hpp"

namespace bench {

// Reads and writes of the progress store as the game makes them, written down so that the same
// traffic can be replayed through the store and, as its floor, on a raw hash map.

enum class ReadKind : std::uint8_t { Has, Equals, Int, Float, String };

struct StoreRead {
  ReadKind kind;
  std::string key;
  std::string value;  // what Equals compares with
};

enum class WriteKind : std::uint8_t { Int, Float, String };

// A write of a value that changes every round: integers and floats count up, texts alternate
// between "YES" and "NO".
struct StoreWrite {
  WriteKind kind;
  std::string key;
};

void readThroughStore(const engine::ProgressStore& store, std::span<const StoreRead> reads);
void readRaw(const RawMap& map, std::span<const StoreRead> reads);

void writeThroughStore(engine::ProgressStore& store, std::span<const StoreWrite> writes, std::uint32_t round);
void writeRaw(RawMap& map, std::span<const StoreWrite> writes, std::uint32_t round);

// The store of a child midway through the game: a character and an episode chosen, an outfit on,
// some items done in four episodes, a few gifts owned, every puzzle closed.
void seedPlayedStore(engine::ProgressStore& store);

// What a busy frame reads: the owned-gifts refresh of the cubby (every ownership key), the
// episode controller's puzzle flags and counters, the outfit and the selected character.
[[nodiscard]] std::vector<StoreRead> busyFrameReads();

// What a tap on an item writes, and more: counters, flags and the blast position.
[[nodiscard]] std::vector<StoreWrite> tapWrites();

// `count` writes of keys the played store holds, each keeping its key's type.
[[nodiscard]] std::vector<StoreWrite> writesOfStoredKeys(const engine::StoreMap& values, std::size_t count);

}  // namespace bench
