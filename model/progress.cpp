/*
 * Asks the store whether a key holds one of the known texts and turns the match into a typed
 * value. A text that matches nothing ends as nullopt, no outfit or false, so callers never handle
 * an unknown code.
 */
#include "model/progress.hpp"

#include "model/store_keys.hpp"

namespace model {

// Each reader compares in place (stringEquals) instead of fetching the text, so a per-frame check
// copies nothing.

std::optional<Character> readSelectedCharacter(const engine::ProgressStore& store) {
  for (const CharacterInfo& info : kCharacters) {
    if (store.stringEquals(keys::SelectedCharacter, info.code)) return info.character;
  }
  return std::nullopt;
}

std::optional<Episode> readChosenEpisode(const engine::ProgressStore& store) {
  for (const EpisodeInfo& info : kEpisodes) {
    if (store.stringEquals(keys::ChosenEpisode, info.code)) return info.episode;
  }
  return std::nullopt;
}

Outfit readOutfit(const engine::ProgressStore& store) {
  for (OutfitKind kind : {OutfitKind::Vehicle, OutfitKind::Prop}) {
    if (store.stringEquals(keys::VORPNAME, outfitKindText(kind))) {
      // The number is checked in fromStored: "PROP" with 7 gives a broken outfit of kind Prop, not
      // none.
      return Outfit::fromStored(outfitKindText(kind), store.getInt(keys::VechicleOrPropNumber));
    }
  }
  return Outfit::none();
}

bool isYes(const engine::ProgressStore& store, std::string_view key) { return store.stringEquals(key, values::YES); }

}  // namespace model
