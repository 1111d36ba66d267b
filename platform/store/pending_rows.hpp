#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store_map.hpp"

namespace platform {

// Rows on their way to the store's file (the writer's queue, which the frame loop fills, and the
// batch the writer commits): one slot per key written so far, numbered as the frame's map numbers
// its notes, and the slots whose row holds a change not yet passed on. A slot keeps its key and its value's storage when its change has
// gone, so that the next change of that key is copied in place: only a key never written before
// allocates (its slot, its key).
class PendingRows {
public:
  struct Row {
    std::string key;
    engine::StoreValue value;
    bool named = false;    // the slot has its key
    bool pending = false;  // listed in pending()
  };

  // The newest value of the slot's key; the row is pending from now on.
  void put(std::uint32_t slot, std::string_view key, const engine::StoreValue& value) {
    if (slot >= rows_.size()) grow(slot);
    Row& row = rows_[slot];
    if (!row.named) {
      row.key.assign(key);
      row.named = true;
    }
    row.value = value;  // same type: copied into the storage the row already has
    if (!row.pending) {
      row.pending = true;
      pending_.push_back(slot);  // never allocates: grow made room for every slot
    }
  }

  // Moves every pending row of this into `next`, newer there than what `next` holds.
  void passTo(PendingRows& next) {
    for (const std::uint32_t slot : pending_) next.put(slot, rows_[slot].key, rows_[slot].value);
    clear();
  }

  // Puts back the pending rows of `older` where this holds no newer change of their key, and
  // empties `older`: what failed to be written goes again, behind whatever came in meanwhile.
  void takeBackOlder(PendingRows& older) {
    for (const std::uint32_t slot : older.pending_) {
      if (slot >= rows_.size() || !rows_[slot].pending) put(slot, older.rows_[slot].key, older.rows_[slot].value);
    }
    older.clear();
  }

  // Nothing pending any more; the slots stay.
  void clear() noexcept {
    for (const std::uint32_t slot : pending_) rows_[slot].pending = false;
    pending_.clear();
  }

  [[nodiscard]] bool empty() const noexcept { return pending_.empty(); }
  // The pending slots, in the order their rows became pending.
  [[nodiscard]] std::span<const std::uint32_t> pending() const noexcept { return pending_; }
  [[nodiscard]] const Row& row(std::uint32_t slot) const { return rows_[slot]; }

private:
  void grow(std::uint32_t slot) {
    rows_.resize(std::size_t{slot} + 1);
    pending_.reserve(rows_.capacity());
  }

  std::vector<Row> rows_;
  std::vector<std::uint32_t> pending_;
};

}  // namespace platform
