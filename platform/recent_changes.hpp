#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store_map.hpp"
#include "platform/pending_rows.hpp"

// The record of the store's newest changes: every key changed since they were last folded into
// the table of rows, with its newest value, kept in one small row so that a frame's commit
// rewrites one row however many keys it changed.
//
// Layout, little-endian: one format byte, then for each entry its kind (a byte: 0 text, 1 whole
// number, 2 number with a point), its key (a length, then the bytes) and its value (text: a
// length, then the bytes; a number: its 4 bytes, a float as its bit pattern), and last a 64-bit
// hash of everything before it (recent_changes.cpp). Lengths are base-128 varints, 7 bits a byte,
// low bits first.
// Nothing is taken from a record that is cut short, fails its hash or has another format.
namespace platform::recent_changes {

// The format byte of this layout.
inline constexpr unsigned char kFormat = 1;

// Bytes of a record that holds no entry: the format byte and the hash.
inline constexpr std::size_t kEmptySize = 9;

// Writes the record of the pending rows of `rows` into `record`, reusing its storage.
void encode(const PendingRows& rows, std::string& record);

// The entries of a record, or nothing when it is damaged.
[[nodiscard]] std::optional<engine::StoreMap> decode(std::string_view record);

}  // namespace platform::recent_changes
