/*
 * Composes the store keys and values for gifts at compile time and returns views into those
 * tables. Ownership keys depend on kind and number, owned values on the number alone, and the
 * remaining keys on the kind alone. Every lookup by kind goes through kindSlot, which the table
 * builders use too.
 */
#include "model/gifts.hpp"

#include "model/fixed_name.hpp"

namespace model {
namespace {

using detail::FixedName;

constexpr std::size_t kindSlot(GiftKind kind) { return kind == GiftKind::Vehicle ? 0 : 1; }

template <typename Compose>
constexpr auto perKind(Compose compose) {
  std::array<FixedName, kGiftKinds.size()> table{};
  for (GiftKind kind : kGiftKinds) table[kindSlot(kind)] = compose(giftKindText(kind));
  return table;
}

// Six vehicles come first, then six props: prop 4 is entry 1 * 6 + 3 = 9.
constexpr auto kOwnershipKeys = [] {
  std::array<FixedName, kGiftKinds.size() * GiftNumber::kCount> table{};
  for (GiftKind kind : kGiftKinds) {
    for (GiftNumber number : kGiftNumbers) {
      table[kindSlot(kind) * GiftNumber::kCount + number.index()] =
          FixedName{keys::ExistedPrefix, giftKindText(kind), "_", giftDigit(number)};
    }
  }
  return table;
}();

// The value does not tell the kind: vehicle 4 and prop 4 both hold "YES_4", and only their keys
// differ.
constexpr auto kOwnedValues = [] {
  std::array<FixedName, GiftNumber::kCount> table{};
  for (GiftNumber number : kGiftNumbers) table[number.index()] = FixedName{values::OwnedPrefix, giftDigit(number)};
  return table;
}();

// Here the kind ends the key; in the two box tables below it starts the key.
constexpr auto kLeftBehindKeys = perKind([](std::string_view kind) { return FixedName{keys::PreviousPrefix, kind}; });
constexpr auto kFirstBoxKeys = perKind([](std::string_view kind) { return FixedName{kind, keys::FirstBoxSuffix}; });
constexpr auto kSecondBoxKeys = perKind([](std::string_view kind) { return FixedName{kind, keys::SecondBoxSuffix}; });

}  // namespace

std::string_view ownershipKey(GiftKind kind, GiftNumber number) {
  return kOwnershipKeys[kindSlot(kind) * GiftNumber::kCount + number.index()].view();
}

std::string_view ownedValue(GiftNumber number) { return kOwnedValues[number.index()].view(); }

std::string_view leftBehindKey(GiftKind kind) { return kLeftBehindKeys[kindSlot(kind)].view(); }

std::string_view boxKey(GiftKind kind, GiftBox box) {
  const auto& table = box == GiftBox::First ? kFirstBoxKeys : kSecondBoxKeys;
  return table[kindSlot(kind)].view();
}

}  // namespace model
