/*
 * Turns pending rows into a compact run of bytes and reads such bytes back into a map of values.
 * Each entry is a kind byte, the key behind its length, then the value: a string behind its own
 * length, or a number as four bytes, lowest first. On the way in, decode checks the hash at the
 * end of the record, then the format byte at its front, and hands what lies between to
 * readEntries, which draws entries off a Reader until the bytes are used up. The writing and
 * reading halves must change together, since nothing in an entry describes its layout beyond the
 * kind.
 */
#include "platform/store/recent_changes.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <variant>

#include "platform/common/word_hash.hpp"

namespace platform::recent_changes {
namespace {

// The same numbers as the kind column of the table of rows.
enum class Kind : unsigned char { String = 0, Int = 1, Float = 2 };

constexpr std::size_t kHashSize = 8;
constexpr std::size_t kNumberSize = 4;
// A length never needs more than this many varint bytes (7 bits each) for a 64-bit size.
constexpr int kMaxLengthBytes = 10;

void putByte(std::string& record, unsigned byte) { record.push_back(static_cast<char>(byte & 0xff)); }

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02, and a length under 128 takes one byte.
void putLength(std::string& record, std::size_t length) {
  constexpr unsigned kMore = 0x80;
  while (length >= kMore) {
    putByte(record, static_cast<unsigned>(length) | kMore);
    length >>= 7;
  }
  putByte(record, static_cast<unsigned>(length));
}

void putBytes(std::string& record, std::string_view bytes) {
  putLength(record, bytes.size());
  record.append(bytes);
}

// An Int of 5 under the key "hp" becomes 01 02 68 70 05 00 00 00: kind, key length, key, number.
void putEntry(std::string& record, std::string_view key, const engine::StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    putByte(record, static_cast<unsigned>(Kind::String));
    putBytes(record, key);
    putBytes(record, *text);
  } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
    putByte(record, static_cast<unsigned>(Kind::Int));
    putBytes(record, key);
    appendLittleEndian(record, static_cast<std::uint32_t>(*number), kNumberSize);
  } else {
    putByte(record, static_cast<unsigned>(Kind::Float));
    putBytes(record, key);
    // The bit pattern is stored rather than the number, so a NaN or a negative zero comes back
    // exactly.
    appendLittleEndian(record, std::bit_cast<std::uint32_t>(std::get<float>(value)), kNumberSize);
  }
}

// Reads the entries off the front of the bytes; every read fails, and stays failed, once the
// bytes run out or make no sense.
class Reader {
public:
  explicit Reader(std::string_view bytes) noexcept : bytes_(bytes) {}

  [[nodiscard]] bool atEnd() const noexcept { return bytes_.empty(); }

  std::optional<unsigned char> byte() noexcept {
    if (bytes_.empty()) return std::nullopt;
    const auto value = static_cast<unsigned char>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }

  // Undoes putLength, then takes that many bytes: 0xAC 0x02 gives 44 + (2 << 7) = 300. A length
  // still unfinished after kMaxLengthBytes is refused. The view returned points into the reader's
  // input, which must outlive it.
  std::optional<std::string_view> bytes() noexcept {
    std::size_t length = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
      const std::optional<unsigned char> part = byte();
      if (!part) return std::nullopt;
      length |= static_cast<std::size_t>(*part & 0x7f) << (7 * i);
      if ((*part & 0x80) == 0) return take(length);
    }
    return std::nullopt;
  }

  std::optional<std::uint32_t> number() noexcept {
    const std::optional<std::string_view> raw = take(kNumberSize);
    if (!raw) return std::nullopt;
    std::uint32_t value = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and fill
    // the higher bytes with ones.
    for (std::size_t i = 0; i < kNumberSize; ++i) value |= std::uint32_t{static_cast<unsigned char>((*raw)[i])} << (8 * i);
    return value;
  }

private:
  std::optional<std::string_view> take(std::size_t length) noexcept {
    // Checked first because substr would quietly shorten the text, and remove_prefix past the end
    // is undefined.
    if (length > bytes_.size()) return std::nullopt;
    const std::string_view taken = bytes_.substr(0, length);
    bytes_.remove_prefix(length);
    return taken;
  }

  std::string_view bytes_;
};

std::optional<engine::StoreValue> readValue(Reader& reader, unsigned char kind) {
  switch (static_cast<Kind>(kind)) {
    case Kind::String: {
      const std::optional<std::string_view> text = reader.bytes();
      if (!text) return std::nullopt;
      return engine::StoreValue(std::in_place_type<std::string>, *text);
    }
    case Kind::Int: {
      const std::optional<std::uint32_t> bits = reader.number();
      if (!bits) return std::nullopt;
      return engine::StoreValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(*bits));
    }
    case Kind::Float: {
      const std::optional<std::uint32_t> bits = reader.number();
      if (!bits) return std::nullopt;
      return engine::StoreValue(std::in_place_type<float>, std::bit_cast<float>(*bits));
    }
  }
  // A kind byte that matches no enumerator falls through the switch to here and fails the entry.
  return std::nullopt;
}

}  // namespace

// At most 8 bytes may be asked for, as a shift by 64 is undefined; 513 in four bytes is 01 02 00
// 00.
void appendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) putByte(out, static_cast<unsigned>(value >> (8 * i)));
}

void appendEntries(const PendingRows& rows, std::string& out) {
  for (const std::uint32_t slot : rows.pending()) {
    const PendingRows::Row& row = rows.row(slot);
    putEntry(out, row.key, row.value);
  }
}

// All or nothing: one bad entry discards those read before it. No bytes at all give an empty map,
// not a failure.
std::optional<engine::StoreMap> readEntries(std::string_view bytes) {
  Reader reader(bytes);
  engine::StoreMap entries;
  while (!reader.atEnd()) {
    const std::optional<unsigned char> kind = reader.byte();
    const std::optional<std::string_view> key = reader.bytes();
    if (!kind || !key) return std::nullopt;
    std::optional<engine::StoreValue> value = readValue(reader, *kind);
    if (!value) return std::nullopt;
    entries.set(*key, std::move(*value));
  }
  return entries;
}

std::optional<engine::StoreMap> decode(std::string_view record) {
  if (record.size() < kEmptySize) return std::nullopt;
  const std::string_view body = record.substr(0, record.size() - kHashSize);
  Reader hash(record.substr(body.size()));
  const std::optional<std::uint32_t> low = hash.number();
  const std::optional<std::uint32_t> high = hash.number();
  // The hash covers the format byte too, and is compared before anything in the body is
  // interpreted, so a record cut short or altered is turned away here.
  if (!low || !high || ((std::uint64_t{*high} << 32) | *low) != wordHash(body)) return std::nullopt;

  if (body.front() != static_cast<char>(kFormat)) return std::nullopt;
  return readEntries(body.substr(1));
}

}  // namespace platform::recent_changes
