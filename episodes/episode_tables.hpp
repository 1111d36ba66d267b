#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/episodes.hpp"
#include "model/scene_names.hpp"

// What the episodes know beyond the shared vocabulary: the scene objects they look up by tag, the
// states and picture names they ask for, and the numbers that make one episode play differently
// from another.
namespace episodes {

// Scene objects found by tag.
inline constexpr std::string_view kEffectTag = model::names::EffectTag;  // carries the blast effect
inline constexpr std::string_view kGiftsTag = model::names::GiftsTag;    // the gift receiver, alive for the whole run

// The floating motion of a character that rides a flying vehicle or wears a floating prop.
inline constexpr std::string_view kFloatingVehicleState = "DL_NewAnim_DL_Astro";
inline constexpr std::string_view kFloatingPropState = "DL_NewAnim_Prop";

// The picture that scenes put on the display's fourth primary object where the character must not
// switch to its copy set.
inline constexpr std::string_view kNoSwitchPicture = "_IV Normal";

// A tap hands the camera over to the item's puzzle; the final view brings it back 1 s after the
// last piece snaps.
inline constexpr float kFinalViewDelay = 1.0f;

// The character's vehicle picture shows 2 s after a tap, for 11 s.
inline constexpr float kPictureSwapDelay = 2.0f;
inline constexpr float kPictureSwapDuration = 11.0f;

// The blast shows where the item stands; the cake's blast sits lower, on the plate.
struct ItemKindRules {
  model::ItemKind kind;
  float blastHeightOffset;
};

inline constexpr std::array<ItemKindRules, model::kItemKinds.size()> kItemKindRules{{
    {model::ItemKind::Cake, -1.0f},
    {model::ItemKind::Fork, 0.0f},
    {model::ItemKind::Gift, 0.0f},
    {model::ItemKind::Spoon, 0.0f},
    {model::ItemKind::Hat, 0.0f},
    {model::ItemKind::Vehicle, 0.0f},
}};

// How many pieces each item's puzzle has (cake … vehicle), and how long after the final view the
// character comes back: 5 s, except after the gift in the baseball and jet episodes, whose final
// views of the gift run longer.
struct EpisodeRules {
  model::Episode episode;
  std::array<int, model::kItemKinds.size()> pieceCounts;
  float giftCharacterDelay;
};

inline constexpr float kCharacterDelay = 5.0f;

inline constexpr std::array<EpisodeRules, model::kEpisodes.size()> kEpisodeRules{{
    {model::Episode::Birthday, {3, 3, 4, 4, 3, 2}, 5.0f},
    {model::Episode::BaseBall, {3, 3, 4, 3, 3, 4}, 6.5f},
    {model::Episode::WhaleWatching, {3, 3, 4, 3, 3, 3}, 5.0f},
    {model::Episode::SpaceSoup, {3, 3, 4, 3, 3, 2}, 5.0f},
    {model::Episode::JetPlate, {3, 3, 4, 3, 3, 3}, 6.0f},
    {model::Episode::WhenWingsFly, {3, 3, 3, 3, 3, 2}, 5.0f},
}};

// Rows are looked up by the enumerator's value.
static_assert([] {
  for (std::size_t i = 0; i < kItemKindRules.size(); ++i) {
    if (static_cast<std::size_t>(kItemKindRules[i].kind) != i) return false;
  }
  for (std::size_t i = 0; i < kEpisodeRules.size(); ++i) {
    if (static_cast<std::size_t>(kEpisodeRules[i].episode) != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const ItemKindRules& itemKindRules(model::ItemKind kind) {
  return kItemKindRules[model::itemKindInfo(kind).index];
}

[[nodiscard]] constexpr const EpisodeRules& episodeRules(model::Episode episode) {
  return kEpisodeRules[static_cast<std::size_t>(model::episodeInfo(episode).episode)];
}

[[nodiscard]] constexpr int pieceCount(model::Episode episode, model::ItemKind kind) {
  return episodeRules(episode).pieceCounts[model::itemKindInfo(kind).index];
}

[[nodiscard]] constexpr float characterDelay(model::Episode episode, model::ItemKind kind) {
  return kind == model::ItemKind::Gift ? episodeRules(episode).giftCharacterDelay : kCharacterDelay;
}

}  // namespace episodes
