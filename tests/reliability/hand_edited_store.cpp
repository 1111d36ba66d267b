/*
 * Makes the contents of a damaged progress store without any chance involved, so that an edit
 * number alone names the case. One function lists the keys in a fixed order, another holds a fixed
 * table of values, and the third pairs the two by position and writes the pairs through the
 * store's ordinary setters. The order of both lists is therefore part of what an edit number
 * means: a key or value put in the middle shifts the pairs after it.
 */
#include "tests/reliability/hand_edited_store.hpp"

#include <cstdint>
#include <limits>
#include <variant>

#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"

namespace reliability {

// Builds the list afresh on each call, walking the model's own tables, so a new episode, item kind
// or gift there joins the list by itself. Only the fixed keys just below are listed by hand.
std::vector<std::string> everyGameKey() {
  namespace keys = model::keys;
  std::vector<std::string> all;
  for (std::string_view key :
       {keys::FirstTime, keys::SomeThingHappend, keys::PannelNO, keys::Pannelscreens, keys::moviescreen,
        keys::SelectedCharacter, keys::ChosenEpisode, keys::VORPNAME, keys::VechicleOrPropNumber, keys::CHARRESET,
        keys::GOINGHOME, keys::CLICKEDOBJ, keys::BLAST_X, keys::BLAST_Y, keys::Shuffleing, keys::VEHICLEORPROP}) {
    all.emplace_back(key);
  }
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    all.emplace_back(item.counterKey);
    all.emplace_back(item.flagKey);
  }
  for (const model::EpisodeInfo& episode : model::kEpisodes) {
    for (const model::ItemKindInfo& item : model::kItemKinds) all.emplace_back(model::itemDoneKey(episode.episode, item.kind));
    all.emplace_back(model::milestoneKey(episode.episode, model::Milestone::ThreeItems));
    all.emplace_back(model::milestoneKey(episode.episode, model::Milestone::SixItems));
  }
  for (model::GiftKind kind : model::kGiftKinds) {
    for (model::GiftNumber number : model::kGiftNumbers) all.emplace_back(model::ownershipKey(kind, number));
    all.emplace_back(model::leftBehindKey(kind));
    all.emplace_back(model::boxKey(kind, model::GiftBox::First));
    all.emplace_back(model::boxKey(kind, model::GiftBox::Second));
  }
  return all;
}

// The table is built on the first call and shared afterwards, so the returned reference stays good
// for the rest of the run.
const std::vector<std::optional<engine::StoreValue>>& oddValues() {
  using Value = engine::StoreValue;
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The text with a zero byte inside is given its length, 5; without it the string would end at
  // "Kiv" and the case would be lost.
  static const std::vector<std::optional<Value>> values{
      std::nullopt,
      // Texts: empty, flags and codes in the wrong case, the two kinds swapped, numbers as text,
      // owned values naming no gift, picture names ending in no gift number, long and broken text.
      Value(std::string()), Value(std::string("YES")), Value(std::string("yes")), Value(std::string("NO")),
      Value(std::string("DONE")), Value(std::string("done")), Value(std::string("VEHICLE")),
      Value(std::string("VECHICLE")), Value(std::string("vehicle")), Value(std::string("PROP")),
      Value(std::string("prop")), Value(std::string("NONE")), Value(std::string("dl")), Value(std::string("DL")),
      Value(std::string("tobu")), Value(std::string("KIV")), Value(std::string("ba")), Value(std::string("WW")),
      Value(std::string("Car")), Value(std::string("car")), Value(std::string("Vach")), Value(std::string("YES_")),
      Value(std::string("YES_0")), Value(std::string("YES_7")), Value(std::string("YES_-1")),
      Value(std::string("YES_2147483647")), Value(std::string("0")), Value(std::string("7")),
      Value(std::string("-1")), Value(std::string("2147483647")), Value(std::string("04")),
      Value(std::string("BPlane_9")), Value(std::string("BPlane_")), Value(std::string("Tweeko_0")),
      Value(std::string(5000, 'A')), Value(std::string("\xff\xfe\x80")), Value(std::string("Kiv\0x", 5)),
      // Integers where a text belongs, and out of every range.
      Value(std::int32_t{0}), Value(std::int32_t{7}), Value(std::int32_t{-1}), Value(kMost), Value(kLeast),
      Value(std::int32_t{6}),
      // Floats, the strange ones included.
      Value(0.0f), Value(-0.0f), Value(7.0f), Value(-1.0f), Value(2147483647.0f), Value(kNaN), Value(kInfinity),
      Value(-kInfinity), Value(3.4e38f)};
  return values;
}

void applyHandEdit(engine::ProgressStore& store, std::size_t edit) {
  const auto& values = oddValues();
  const std::vector<std::string> keys = everyGameKey();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Edit 2 gives key 3 the value at index 5, "DONE"; the modulo wraps round to the table's start
    // when the sum passes its end.
    const std::optional<engine::StoreValue>& value = values[(edit + i) % values.size()];
    // The key is skipped, not erased: it ends up absent only if the store did not hold it before.
    if (!value) continue;
    // The type held picks the setter, so that the store records the odd type itself and not a
    // converted value.
    std::visit(
        [&store, &key = keys[i]](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, std::string>) {
            store.setString(key, held);
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            store.setInt(key, held);
          } else {
            store.setFloat(key, held);
          }
        },
        *value);
  }
}

}  // namespace reliability
