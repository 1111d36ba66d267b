#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

namespace puzzle {

// On a puzzle's root: scatters the puzzle's pieces over its start points in a fresh order each
// time the puzzle opens. The pieces are off while they glide, so the child cannot grab one
// half-way, and come back free (unlocked) when they land.
class randomspan final : public engine::Behaviour {
public:
  std::vector<engine::Handle<engine::GameObject>> dragPieces;
  std::vector<engine::Handle<engine::GameObject>> spawnPoints;  // at least one per piece

  // Shuffles the start points and sends piece i gliding to start point i.
  void Shuffle();
  // Switches every piece on again and unlocks it; runs as each glide lands.
  void EnablingAgain();
  // Shuffles the list in place (every order equally likely) and returns it.
  template <class T>
  std::vector<T>& Shuffleing(std::vector<T>& list);
};

template <class T>
std::vector<T>& randomspan::Shuffleing(std::vector<T>& list) {
  assert(list.size() <= static_cast<std::size_t>(INT_MAX) && "a list too long to shuffle");
  const int count = static_cast<int>(list.size());
  engine::Random& random = world().random();
  // Fisher–Yates: position i takes a uniformly chosen element among those not yet placed.
  for (int i = 0; i < count; ++i) {
    const int j = random.range(i, count);
    std::iter_swap(list.begin() + i, list.begin() + j);
  }
  return list;
}

}  // namespace puzzle
