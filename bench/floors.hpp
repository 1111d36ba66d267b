#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store_map.hpp"

namespace bench {

// The floors: hand-written stand-ins for what the engine and the store do, with nothing of ours in
// the way.

// The target of a bare virtual call.
class FloorTarget {
public:
  virtual ~FloorTarget() = default;
  virtual void update() = 0;
};

// The bare loop. It lives in a file that knows no implementation of FloorTarget, so that the
// compiler cannot see through the calls (the engine's calls to behaviours are just as opaque).
void callEach(std::span<FloorTarget* const> targets);

// `count` targets as large as a behaviour, each allocated on its own as behaviours are.
class FloorTargets {
public:
  explicit FloorTargets(std::size_t count);

  [[nodiscard]] std::span<FloorTarget* const> first(std::size_t count) const {
    return std::span(targets_).first(count);
  }

private:
  std::vector<std::unique_ptr<FloorTarget>> owned_;
  std::vector<FloorTarget*> targets_;
};

// A plain standard hash map from text keys to the store's values: what a store read or write is
// measured against.
using RawMap = std::unordered_map<std::string, engine::StoreValue>;
[[nodiscard]] RawMap rawCopy(const engine::StoreMap& values);

}  // namespace bench
