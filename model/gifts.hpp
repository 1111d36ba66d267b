#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/store_keys.hpp"

namespace model {

// A gift is a vehicle or a prop; the text "VEHICLE" (not the outfit's "VECHICLE") names the kind in
// "VEHICLEORPROP" and inside every gift key.
enum class GiftKind : std::uint8_t { Vehicle, Prop };

inline constexpr std::array<GiftKind, 2> kGiftKinds{GiftKind::Vehicle, GiftKind::Prop};

[[nodiscard]] constexpr std::string_view giftKindText(GiftKind kind) {
  return kind == GiftKind::Vehicle ? values::VEHICLE : values::PROP;
}

// Exact: "VEHICLE" or "PROP"; "VECHICLE", "prop" or "" are no gift kind.
[[nodiscard]] constexpr std::optional<GiftKind> giftKindFromText(std::string_view text) {
  for (GiftKind kind : kGiftKinds) {
    if (giftKindText(kind) == text) return kind;
  }
  return std::nullopt;
}

// A gift number, 1 to 6, and so always a valid position (number − 1) in a picture set of six.
// The only ways to get one are the checked `from`, the compile-time `of` and the parses below.
class GiftNumber {
public:
  static constexpr int kCount = 6;

  [[nodiscard]] static constexpr std::optional<GiftNumber> from(std::int32_t number) {
    if (number < 1 || number > kCount) return std::nullopt;
    return GiftNumber(number);
  }

  // For numbers written in the code: GiftNumber::of(4). Anything outside 1 to 6 does not compile.
  [[nodiscard]] static consteval GiftNumber of(int number) {
    if (number < 1 || number > kCount) throw "gift numbers run from 1 to 6";
    return GiftNumber(number);
  }

  [[nodiscard]] constexpr int value() const { return value_; }
  // Position in a picture set, 0 to 5.
  [[nodiscard]] constexpr std::size_t index() const { return static_cast<std::size_t>(value_ - 1); }

  constexpr bool operator==(const GiftNumber&) const = default;

private:
  constexpr explicit GiftNumber(int value) : value_(value) {}
  int value_;
};

// All six, in order, for loops over the gifts of a kind.
inline constexpr std::array<GiftNumber, GiftNumber::kCount> kGiftNumbers{
    GiftNumber::of(1), GiftNumber::of(2), GiftNumber::of(3),
    GiftNumber::of(4), GiftNumber::of(5), GiftNumber::of(6)};

// The number as the one digit the store holds: "1" … "6".
[[nodiscard]] constexpr std::string_view giftDigit(GiftNumber number) {
  constexpr std::string_view kDigits = "123456";
  return kDigits.substr(number.index(), 1);
}

// Exactly one digit 1 to 6 ("4"); anything else, "04" or "" included, is nullopt.
[[nodiscard]] constexpr std::optional<GiftNumber> giftNumberFromDigit(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '6') return std::nullopt;
  return GiftNumber::from(text[0] - '0');
}

// A gift picture's name ends in its gift number ("BPlane_4" is 4). A name that is empty or ends in
// anything but a digit 1 to 6 is nullopt.
[[nodiscard]] constexpr std::optional<GiftNumber> giftNumberFromPictureName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  return giftNumberFromDigit(name.substr(name.size() - 1));
}

// The two boxes of a grant.
enum class GiftBox : std::uint8_t { First, Second };

// Gift keys. Each returns a view into a table built at compile time, valid for the whole run.

// "EXISTED_" + gift kind + "_" + n: present once the gift is owned.
[[nodiscard]] std::string_view ownershipKey(GiftKind kind, GiftNumber number);
// What an ownership key holds: "YES_" + n.
[[nodiscard]] std::string_view ownedValue(GiftNumber number);
// "PREVIOUS_" + gift kind: the digit of the gift left behind at the last grant of that kind.
[[nodiscard]] std::string_view leftBehindKey(GiftKind kind);
// Gift kind + "_GIFTS_1_APPEARED" / "_GIFTS_2_APPEARED": the picture name the box showed.
[[nodiscard]] std::string_view boxKey(GiftKind kind, GiftBox box);

}  // namespace model
