#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store_map.hpp"
#include "platform/store/pending_rows.hpp"

// The store's changes written out as entries, as the change log's records hold them
// (change_log.hpp), and the record of recent changes that files of the second version kept in one
// row beside the table of rows, read as such a file opens.
//
// Entries, little-endian, back to back: for each its kind (a byte: 0 text, 1 whole number, 2
// number with a point), its key (a length, then the bytes) and its value (text: a length, then
// the bytes; a number: its 4 bytes, a float as its bit pattern). Lengths are base-128 varints, 7
// bits a byte, low bits first. The record of recent changes is one format byte, the entries, and
// a 64-bit hash of everything before it (word_hash.hpp).
// Nothing is taken from entries that are cut short or make no sense, nor from a record that fails
// its hash or has another format.
namespace platform::recent_changes {

// The format byte of the record.
inline constexpr unsigned char kFormat = 1;

// Bytes of a record that holds no entry: the format byte and the hash.
inline constexpr std::size_t kEmptySize = 9;

// Appends the low `bytes` bytes of `value` to `out`, low byte first.
void appendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes);

// Appends the entries of the pending rows of `rows` to `out`.
void appendEntries(const PendingRows& rows, std::string& out);

// The entries laid out back to back in `bytes`, or nothing when they make no sense.
[[nodiscard]] std::optional<engine::StoreMap> readEntries(std::string_view bytes);

// The entries of a record, or nothing when it is damaged.
[[nodiscard]] std::optional<engine::StoreMap> decode(std::string_view record);

}  // namespace platform::recent_changes
