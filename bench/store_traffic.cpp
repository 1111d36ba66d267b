/*
 * Builds lists of reads and writes and replays them in two ways, through a progress store and on a
 * raw map, with the same work for each entry. The lists own their key strings, so a replay never
 * has to build one. A write holds no value: both replays work it out from the round and the
 * entry's place in the list, so the caller must pass a new round each time if the values are to
 * change. Seeding comes first and gives the written keys the types that the writes keep to.
 */
#include "bench/store_traffic.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>
#include <variant>

#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"

namespace bench {
namespace {

namespace keys = model::keys;
namespace values = model::values;

// Going up one round flips the parity of the sum, so a slot's text differs from the one before.
// Slot 5 gets YES in round 3 (sum 8) and NO in round 4 (sum 9).
std::string_view flagText(std::uint32_t round, std::size_t slot) {
  return (round + slot) % 2 == 0 ? values::YES : values::NO;
}

// Adding the slot gives neighbouring entries different numbers within a round: in round 3, slot 4
// gets 7 and slot 6 gets 9.
std::int32_t countFor(std::uint32_t round, std::size_t slot) { return static_cast<std::int32_t>(round + slot); }

// Null stands both for a missing key and for a value of another type, so callers need one check
// for the two. The pointer leads into the map itself and nothing is copied.
template <class T>
const T* rawValue(const RawMap& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

// Each result goes to DoNotOptimize; otherwise the compiler could drop a read whose answer nobody
// uses, and the loop would time nothing.
void readThroughStore(const engine::ProgressStore& store, std::span<const StoreRead> reads) {
  for (const StoreRead& read : reads) {
    switch (read.kind) {
      case ReadKind::Has:
        benchmark::DoNotOptimize(store.hasKey(read.key));
        break;
      case ReadKind::Equals:
        benchmark::DoNotOptimize(store.stringEquals(read.key, read.value));
        break;
      case ReadKind::Int:
        benchmark::DoNotOptimize(store.getInt(read.key));
        break;
      case ReadKind::Float:
        benchmark::DoNotOptimize(store.getFloat(read.key));
        break;
      case ReadKind::String: {
        // The string is held as a local so that the cost of making and freeing it is part of the
        // read, as it is in readRaw.
        const std::string text = store.getString(read.key);
        benchmark::DoNotOptimize(text.data());
        break;
      }
    }
  }
}

// The floor for readThroughStore: one lookup per entry, plus the type check and the fallback value
// that a typed read needs.
void readRaw(const RawMap& map, std::span<const StoreRead> reads) {
  for (const StoreRead& read : reads) {
    switch (read.kind) {
      case ReadKind::Has:
        benchmark::DoNotOptimize(map.find(read.key) != map.end());
        break;
      case ReadKind::Equals: {
        const auto* text = rawValue<std::string>(map, read.key);
        // A missing key, or one that holds no text, compares as not equal.
        benchmark::DoNotOptimize(text && *text == read.value);
        break;
      }
      case ReadKind::Int: {
        const auto* number = rawValue<std::int32_t>(map, read.key);
        benchmark::DoNotOptimize(number ? *number : 0);
        break;
      }
      case ReadKind::Float: {
        const auto* number = rawValue<float>(map, read.key);
        benchmark::DoNotOptimize(number ? *number : 0.0f);
        break;
      }
      case ReadKind::String: {
        const auto* found = rawValue<std::string>(map, read.key);
        // Copies the text on purpose, since the read it is measured against hands out a string
        // too. A reference here would make the floor cheaper than the work it stands for.
        const std::string text = found ? *found : std::string();
        benchmark::DoNotOptimize(text.data());
        break;
      }
    }
  }
}

// The index in the list is the slot, so the order of the writes decides their values. writeRaw
// uses the same formulas; change them in both or the two no longer write the same data.
void writeThroughStore(engine::ProgressStore& store, std::span<const StoreWrite> writes, std::uint32_t round) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const StoreWrite& write = writes[i];
    switch (write.kind) {
      case WriteKind::Int:
        store.setInt(write.key, countFor(round, i));
        break;
      case WriteKind::Float:
        // Halves are exact in binary, so small counts lose nothing: round 3, slot 2 gives 2.5.
        store.setFloat(write.key, static_cast<float>(countFor(round, i)) * 0.5f);
        break;
      case WriteKind::String:
        store.setString(write.key, flagText(round, i));
        break;
    }
  }
}

void writeRaw(RawMap& map, std::span<const StoreWrite> writes, std::uint32_t round) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const StoreWrite& write = writes[i];
    // operator[] adds the key if it is missing, so a write needs one lookup whether or not the key
    // was there.
    engine::StoreValue& slot = map[write.key];
    switch (write.kind) {
      case WriteKind::Int:
        slot = countFor(round, i);
        break;
      case WriteKind::Float:
        slot = static_cast<float>(countFor(round, i)) * 0.5f;
        break;
      case WriteKind::String:
        if (auto* text = std::get_if<std::string>(&slot)) {
          // Assigning into the string already there reuses its buffer; emplace is for a slot that
          // held another type or was only just added.
          text->assign(flagText(round, i));
        } else {
          slot.emplace<std::string>(flagText(round, i));
        }
        break;
    }
  }
  // Makes the compiler treat memory as read here, so it cannot discard the stores into the map as
  // unused.
  benchmark::ClobberMemory();
}

// Only sets values. A caller that wants them on disk before it measures has to end the frame and
// flush afterwards.
void seedPlayedStore(engine::ProgressStore& store) {
  store.setString(keys::FirstTime, values::YES);
  store.setString(keys::SelectedCharacter, "Tobu");
  store.setString(keys::ChosenEpisode, "JP");
  store.setString(keys::VORPNAME, values::VECHICLE);
  store.setInt(keys::VechicleOrPropNumber, 3);
  store.setString(keys::CHARRESET, values::NO);
  store.setString(keys::SomeThingHappend, values::YES);
  store.setString(keys::GOINGHOME, values::NO);
  store.setString(keys::CLICKEDOBJ, "Cake");
  store.setFloat(keys::BLAST_X, 1.25f);
  store.setFloat(keys::BLAST_Y, -0.5f);
  store.setString(keys::Shuffleing, values::NO);
  store.setString(keys::VEHICLEORPROP, values::VEHICLE);
  store.setInt(keys::PannelNO, 0);
  store.setInt(keys::Pannelscreens, 0);
  store.setInt(keys::moviescreen, 0);
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    store.setString(item.flagKey, values::NO);
    store.setInt(item.counterKey, 0);
  }
  // Episodes at even places get 3 items done and those at odd places 3 + 1 * 3 = 6, which is why
  // the SixItems milestone below is YES only for the odd ones. kItemKinds must therefore have at
  // least six entries and kEpisodes at least four.
  for (std::size_t e = 0; e < 4; ++e) {
    const model::Episode episode = model::kEpisodes[e].episode;
    for (std::size_t i = 0; i < 3 + e % 2 * 3; ++i) {
      store.setString(model::itemDoneKey(episode, model::kItemKinds[i].kind), values::DONE);
    }
    store.setString(model::milestoneKey(episode, model::Milestone::ThreeItems), values::YES);
    store.setString(model::milestoneKey(episode, model::Milestone::SixItems), e % 2 == 1 ? values::YES : values::NO);
  }
  for (int n = 1; n <= 4; ++n) {
    // The result of from is dereferenced unchecked, so the loop must stay within the numbers it
    // accepts.
    const model::GiftNumber number = *model::GiftNumber::from(n);
    store.setString(model::ownershipKey(model::GiftKind::Vehicle, number), model::ownedValue(number));
    // Vehicles 1 to 4 are owned but only props 1 and 2, so the ownership reads meet both present
    // and absent keys.
    if (n <= 2) store.setString(model::ownershipKey(model::GiftKind::Prop, number), model::ownedValue(number));
  }
  for (model::GiftKind kind : model::kGiftKinds) {
    store.setString(model::leftBehindKey(kind), "5");
    store.setString(model::boxKey(kind, model::GiftBox::First), "BPlane_4");
    store.setString(model::boxKey(kind, model::GiftBox::Second), "BPlane_5");
  }
}

// Runs before the timed loop, as it allocates for every key. The ownership reads come first and
// cover every kind with every number, including those the seeded store does not hold.
std::vector<StoreRead> busyFrameReads() {
  std::vector<StoreRead> reads;
  for (model::GiftKind kind : model::kGiftKinds) {
    for (model::GiftNumber number : model::kGiftNumbers) {
      reads.push_back({ReadKind::Has, std::string(model::ownershipKey(kind, number)), {}});
    }
  }
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    // The seeded flags hold NO, so on a freshly seeded store these comparisons come out false.
    reads.push_back({ReadKind::Equals, std::string(item.flagKey), std::string(values::YES)});
  }
  reads.push_back({ReadKind::Int, std::string(model::kItemKinds[0].counterKey), {}});
  reads.push_back({ReadKind::Equals, std::string(keys::SelectedCharacter), "DL"});
  reads.push_back({ReadKind::String, std::string(keys::VORPNAME), {}});
  reads.push_back({ReadKind::Int, std::string(keys::VechicleOrPropNumber), {}});
  reads.push_back({ReadKind::Float, std::string(keys::BLAST_X), {}});
  return reads;
}

// The kinds match the types seedPlayedStore gives these keys, so a write replaces a value with one
// of its own type. Four fixed entries come first, then a counter and a flag for each item kind,
// which puts the flags at odd slots: they all get the same text in a round.
std::vector<StoreWrite> tapWrites() {
  std::vector<StoreWrite> writes{
      {WriteKind::String, std::string(keys::SomeThingHappend)},
      {WriteKind::String, std::string(keys::Shuffleing)},
      {WriteKind::Float, std::string(keys::BLAST_X)},
      {WriteKind::Float, std::string(keys::BLAST_Y)},
  };
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    writes.push_back({WriteKind::Int, std::string(item.counterKey)});
    writes.push_back({WriteKind::String, std::string(item.flagKey)});
  }
  return writes;
}

// Takes keys in the map's own iteration order and returns fewer than count if the map runs out.
std::vector<StoreWrite> writesOfStoredKeys(const engine::StoreMap& values, std::size_t count) {
  std::vector<StoreWrite> writes;
  for (const auto& [key, value] : values) {
    // Checked before adding, so a count of 0 gives an empty list.
    if (writes.size() == count) break;
    // Whatever is neither an integer nor a float is written as text.
    const WriteKind kind = std::holds_alternative<std::int32_t>(value) ? WriteKind::Int
                           : std::holds_alternative<float>(value)      ? WriteKind::Float
                                                                       : WriteKind::String;
    writes.push_back({kind, key});
  }
  return writes;
}

}  // namespace bench
