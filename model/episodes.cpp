/*
 * Composes the key, state and piece names of the episodes at compile time and hands out views into
 * the finished tables. Names that vary by item sit in tables of 36 entries, one block of six items
 * per episode; names that vary by episode alone sit in tables of six. The two builder templates
 * run a small composing function over the info rows, and the lookups find an entry again with the
 * same slot functions. A new kind of name therefore needs only a composing function and an
 * accessor.
 */
#include "model/episodes.hpp"

#include "model/fixed_name.hpp"
#include "model/store_keys.hpp"

namespace model {
namespace {

using detail::FixedName;

// Going through the info accessors checks the enumerator before it becomes an index.
constexpr std::size_t episodeSlot(Episode episode) { return static_cast<std::size_t>(episodeInfo(episode).episode); }

// The hat of JetPlate is entry 4 * 6 + 4 = 28.
constexpr std::size_t episodeItemSlot(Episode episode, ItemKind item) {
  return episodeSlot(episode) * kItemKinds.size() + itemKindInfo(item).index;
}

template <typename Compose>
constexpr auto perEpisode(Compose compose) {
  std::array<FixedName, kEpisodes.size()> table{};
  for (const EpisodeInfo& episode : kEpisodes) table[episodeSlot(episode.episode)] = compose(episode);
  return table;
}

template <typename Compose>
constexpr auto perEpisodeAndItem(Compose compose) {
  std::array<FixedName, kEpisodes.size() * kItemKinds.size()> table{};
  for (const EpisodeInfo& episode : kEpisodes) {
    for (const ItemKindInfo& item : kItemKinds) {
      table[episodeItemSlot(episode.episode, item.kind)] = compose(episode, item);
    }
  }
  return table;
}

// The letters differ between episodes, so no two episodes share a done key, unlike the puzzle
// flags and counters.
constexpr auto kItemDoneKeys = perEpisodeAndItem([](const EpisodeInfo& episode, const ItemKindInfo& item) {
  return FixedName{episode.letter, item.keyStem};
});

// The vehicle's camera suffix is "Vach", while its piece name uses "Car"; the two columns are not
// interchangeable.
constexpr auto kCameraStates = perEpisodeAndItem([](const EpisodeInfo& episode, const ItemKindInfo& item) {
  return FixedName{episode.scenePrefix, item.cameraSuffix};
});

constexpr auto kFinalViewStates = perEpisodeAndItem([](const EpisodeInfo& episode, const ItemKindInfo& item) {
  return FixedName{episode.scenePrefix, item.letter, "FinalView"};
});

constexpr auto kPieceNames = perEpisodeAndItem([](const EpisodeInfo& episode, const ItemKindInfo& item) {
  return FixedName{episode.letter, item.pieceBaseName};
});

constexpr auto kLeavingStates = perEpisode([](const EpisodeInfo& episode) {
  return FixedName{episode.scenePrefix, "Home"};
});

// Ends in the episode code, not the letter: WhaleWatching's key ends in "WW", not "V".
constexpr auto kThreeItemsKeys = perEpisode([](const EpisodeInfo& episode) {
  return FixedName{keys::ThreeItemsOpenedPrefix, episode.code};
});

constexpr auto kSixItemsKeys = perEpisode([](const EpisodeInfo& episode) {
  return FixedName{keys::SixItemsOpenedPrefix, episode.code};
});

}  // namespace

std::string_view itemDoneKey(Episode episode, ItemKind item) {
  return kItemDoneKeys[episodeItemSlot(episode, item)].view();
}

std::string_view milestoneKey(Episode episode, Milestone milestone) {
  const auto& table = milestone == Milestone::ThreeItems ? kThreeItemsKeys : kSixItemsKeys;
  return table[episodeSlot(episode)].view();
}

std::string_view cameraState(Episode episode, ItemKind item) {
  return kCameraStates[episodeItemSlot(episode, item)].view();
}

std::string_view finalViewState(Episode episode, ItemKind item) {
  return kFinalViewStates[episodeItemSlot(episode, item)].view();
}

std::string_view leavingState(Episode episode) { return kLeavingStates[episodeSlot(episode)].view(); }

std::string_view pieceName(Episode episode, ItemKind item) {
  return kPieceNames[episodeItemSlot(episode, item)].view();
}

// Compares the full composed name, letter included: "SCar" in SpaceSoup fails against five names
// and matches the sixth, the vehicle.
std::optional<ItemKind> itemKindFromPieceName(Episode episode, std::string_view name) {
  for (const ItemKindInfo& item : kItemKinds) {
    if (pieceName(episode, item.kind) == name) return item.kind;
  }
  return std::nullopt;
}

}  // namespace model
