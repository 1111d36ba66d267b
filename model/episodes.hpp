#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/constants.hpp"

namespace model {

// The six episodes, in the order of their category numbers 5 to 10 on the home page.
enum class Episode : std::uint8_t { Birthday, BaseBall, WhaleWatching, SpaceSoup, JetPlate, WhenWingsFly };

struct EpisodeInfo {
  Episode episode;
  int categoryNumber;               // what the home page's episode buttons pass, 5 to 10
  std::string_view code;            // stored under "AA"; ends the milestone keys
  std::string_view homePageState;   // the episode button's selection state on the home page
  std::string_view controllerClass; // the episode's progress controller
  std::string_view letter;          // starts item keys and piece names; empty for "BA"
  std::string_view scenePrefix;     // starts camera, final-view and leaving states
};

// "WW" has the letter "V"; "JP" has the letter "J" but the prefix "JP_"; "BA" has no letter.
inline constexpr std::array<EpisodeInfo, 6> kEpisodes{{
    {Episode::Birthday, 5, "BA", "BirthdayAche_Selected", "BirthdayEvents", "", "BirthdayAche_"},
    {Episode::BaseBall, 6, "BB", "BaseBall_Selected", "BaseBallEvents", "B", "B_"},
    {Episode::WhaleWatching, 7, "WW", "WheelWatching_Selected", "WhaleWatchingEvents", "V", "V_"},
    {Episode::SpaceSoup, 8, "SS", "ToolParty_Selected", "SpaceSoupEvents", "S", "S_"},
    {Episode::JetPlate, 9, "JP", "SleepingBug_Selected", "JetPlateEvents", "J", "JP_"},
    {Episode::WhenWingsFly, 10, "WF", "WhenWiggsFly_Selected", "WhenWingsFlyEvents", "W", "W_"},
}};

// The six items of every episode, always in this order.
enum class ItemKind : std::uint8_t { Cake, Fork, Gift, Spoon, Hat, Vehicle };

struct ItemKindInfo {
  ItemKind kind;
  std::size_t index;                // 0 to 5
  std::string_view tapHandler;      // the item's tap-handler class
  std::string_view letter;          // C, F, G, S, H, V
  std::string_view keyStem;         // ends the item-done key
  std::string_view clickedObject;   // stored under "CLICKEDOBJ"; names the item's puzzle object
  std::string_view cameraSuffix;    // ends the item's camera state
  std::string_view counterKey;      // integer: pieces of the item's puzzle snapped so far
  std::string_view flagKey;         // "YES" while the item's puzzle is open
  std::string_view pieceBaseName;   // ends the names of the item's puzzle pieces
  std::string_view normalViewCall;  // the controller's operation reached by a timed call by name
};

inline constexpr std::array<ItemKindInfo, 6> kItemKinds{{
    {ItemKind::Cake, 0, "CakeActivity", "C", "CAKE", "Cake", "Cake", Constants::C_DRAG, Constants::C_CLICKS, "Cake",
     "StartCNormalView"},
    {ItemKind::Fork, 1, "ForkActivity", "F", "FORK", "Fork", "Fork", Constants::F_DRAG, Constants::F_CLICKS, "Fork",
     "StartFNormalView"},
    {ItemKind::Gift, 2, "GiftActivity", "G", "GIFT", "Gift", "Gift", Constants::G_DRAG, Constants::G_CLICKS, "Gift",
     "StartGNormalView"},
    {ItemKind::Spoon, 3, "SpoonActivity", "S", "SPOON", "Spoon", "Spoon", Constants::S_DRAG, Constants::S_CLICKS,
     "Spoon", "StartSNormalView"},
    {ItemKind::Hat, 4, "HatActivity", "H", "HAT", "Hat", "Hat", Constants::H_DRAG, Constants::H_CLICKS, "Hat",
     "StartHNormalView"},
    {ItemKind::Vehicle, 5, "VechActivity", "V", "VEHICLE", "Car", "Vach", Constants::V_DRAG, Constants::V_CLICKS, "Car",
     "StartVNormalView"},
}};

// Rows are looked up by the enumerator's value.
static_assert([] {
  for (std::size_t i = 0; i < kEpisodes.size(); ++i) {
    if (static_cast<std::size_t>(kEpisodes[i].episode) != i) return false;
  }
  for (std::size_t i = 0; i < kItemKinds.size(); ++i) {
    if (static_cast<std::size_t>(kItemKinds[i].kind) != i || kItemKinds[i].index != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const EpisodeInfo& episodeInfo(Episode episode) {
  const auto slot = static_cast<std::size_t>(episode);
  assert(slot < kEpisodes.size() && "Episode holds a value outside the enumeration");
  return kEpisodes[slot];
}

[[nodiscard]] constexpr const ItemKindInfo& itemKindInfo(ItemKind kind) {
  const auto slot = static_cast<std::size_t>(kind);
  assert(slot < kItemKinds.size() && "ItemKind holds a value outside the enumeration");
  return kItemKinds[slot];
}

// Lookups by text are exact and case-sensitive; an unknown text is nullopt.
[[nodiscard]] constexpr std::optional<Episode> episodeFromCode(std::string_view code) {
  for (const EpisodeInfo& info : kEpisodes) {
    if (info.code == code) return info.episode;
  }
  return std::nullopt;
}

[[nodiscard]] constexpr std::optional<Episode> episodeFromCategoryNumber(int categoryNumber) {
  for (const EpisodeInfo& info : kEpisodes) {
    if (info.categoryNumber == categoryNumber) return info.episode;
  }
  return std::nullopt;
}

[[nodiscard]] constexpr std::optional<ItemKind> itemKindFromLetter(std::string_view letter) {
  for (const ItemKindInfo& info : kItemKinds) {
    if (info.letter == letter) return info.kind;
  }
  return std::nullopt;
}

// "Car" is the vehicle; "Vehicle" or "Vach" are no item.
[[nodiscard]] constexpr std::optional<ItemKind> itemKindFromClickedObject(std::string_view clickedObject) {
  for (const ItemKindInfo& info : kItemKinds) {
    if (info.clickedObject == clickedObject) return info.kind;
  }
  return std::nullopt;
}

enum class Milestone : std::uint8_t { ThreeItems, SixItems };

// Composed names of an episode. Each returns a view into a table built at compile time, valid for
// the whole run.

// Episode letter + item-key stem: "CAKE" ("BA"), "BFORK", "VCAKE" ("WW"), "JVEHICLE" …
[[nodiscard]] std::string_view itemDoneKey(Episode episode, ItemKind item);
// "3ITEMSOPENED_" or "6ITEMSOPENED_" + episode code.
[[nodiscard]] std::string_view milestoneKey(Episode episode, Milestone milestone);
// Scene prefix + camera suffix: "BirthdayAche_Cake", "B_Fork", "JP_Vach" …
[[nodiscard]] std::string_view cameraState(Episode episode, ItemKind item);
// Scene prefix + item letter + "FinalView": "BirthdayAche_CFinalView", "V_HFinalView" …
[[nodiscard]] std::string_view finalViewState(Episode episode, ItemKind item);
// Scene prefix + "Home": "BirthdayAche_Home", "B_Home" …
[[nodiscard]] std::string_view leavingState(Episode episode);
// Episode letter + piece base name: "Cake" ("BA"), "JCake", "VCar", "BHat" …
[[nodiscard]] std::string_view pieceName(Episode episode, ItemKind item);
// The item whose piece name in this episode is `name`; a piece of another episode ("Hat" in "WW")
// or an unknown name is nullopt.
[[nodiscard]] std::optional<ItemKind> itemKindFromPieceName(Episode episode, std::string_view name);

}  // namespace model
