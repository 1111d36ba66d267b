#pragma once

#include <optional>
#include <string_view>

#include "engine/progress_store.hpp"
#include "model/characters.hpp"
#include "model/episodes.hpp"
#include "model/outfit.hpp"

// Reading the shared codes back from the progress store. None of these copies a string, so they
// suit checks that run every frame.
namespace model {

// The code under "DL"; nullopt when absent or not one of the four codes.
[[nodiscard]] std::optional<Character> readSelectedCharacter(const engine::ProgressStore& store);
// The code under "AA"; nullopt when absent or not one of the six codes.
[[nodiscard]] std::optional<Episode> readChosenEpisode(const engine::ProgressStore& store);
// "VORPNAME" with "VechicleOrPropNumber" (0 when absent), as Outfit::fromStored.
[[nodiscard]] Outfit readOutfit(const engine::ProgressStore& store);
// True only when the key holds exactly "YES".
[[nodiscard]] bool isYes(const engine::ProgressStore& store, std::string_view key);

}  // namespace model
