#pragma once

// Progress files edited by hand (or by a curious older sibling): every key the game knows, holding
// the wrong type, nothing, numbers out of every range, codes in the wrong case and the outfit's
// and the gift's kinds swapped.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/progress_store.hpp"
#include "engine/store_map.hpp"

namespace reliability {

// Every key the game reads or writes: the fixed ones, the puzzle flags and counters, and every
// composed key of every episode and gift.
[[nodiscard]] std::vector<std::string> everyGameKey();

// The odd values one key can be found holding; nullopt leaves the key absent.
[[nodiscard]] const std::vector<std::optional<engine::StoreValue>>& oddValues();

// Edit number `edit` (0 … oddValues().size() − 1): key i holds odd value (edit + i) modulo the
// number of odd values, so that over all edits every key holds every odd value once.
void applyHandEdit(engine::ProgressStore& store, std::size_t edit);

}  // namespace reliability
