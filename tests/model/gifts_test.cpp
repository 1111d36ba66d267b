/*
 * Pins down how a gift is written as text: its kind, its number from one to six, and the key and
 * value strings built from both. Numbers come in through checked parsers that answer nullopt for
 * bad input, and valid ones are fed back through the formatting functions. No store or world is
 * involved, so each test stands alone.
 */
#include "model/gifts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace model {
namespace {

TEST(GiftKinds, OnlyTheGiftSpellingIsAGiftKind) {
  EXPECT_EQ(giftKindFromText("VEHICLE"), GiftKind::Vehicle);
  EXPECT_EQ(giftKindFromText("PROP"), GiftKind::Prop);
  // Matching is exact, including case and trailing blanks. "VECHICLE" is the word for a worn
  // outfit, so a gift parser that accepted it would mix two separate vocabularies.
  for (std::string_view text : {"VECHICLE", "vehicle", "Prop", "NONE", "", "PROP "}) {
    EXPECT_EQ(giftKindFromText(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(GiftNumbers, OnlyOneToSixAreGiftNumbers) {
  for (int n = 1; n <= 6; ++n) {
    const auto number = GiftNumber::from(n);
    ASSERT_TRUE(number.has_value()) << n;
    EXPECT_EQ(number->value(), n);
    EXPECT_EQ(number->index(), static_cast<std::size_t>(n - 1));
  }
  for (int n : {0, 7, -1, 10, 100}) EXPECT_EQ(GiftNumber::from(n), std::nullopt) << n;
}

TEST(GiftNumbers, FromAPictureNameTakesTheLastCharacter) {
  struct Case {
    std::string_view name;
    std::optional<int> number;
  };
  // Only the final character counts, so "PCab-1" gives 1 rather than -1, and "4 " fails because it
  // ends in a blank.
  const Case cases[] = {
      {"BPlane_1", 1}, {"Vehicle4", 4}, {"Astro6", 6}, {"P5", 5}, {"3", 3}, {"PCab-1", 1},
      {"Prop0", std::nullopt}, {"Prop7", std::nullopt}, {"Prop9", std::nullopt}, {"Prop", std::nullopt},
      {"4 ", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = giftNumberFromPictureName(c.name);
    EXPECT_EQ(parsed ? std::optional(parsed->value()) : std::nullopt, c.number) << '"' << c.name << '"';
  }
}

TEST(GiftNumbers, FromTheStoredDigit) {
  for (GiftNumber number : kGiftNumbers) {
    EXPECT_EQ(giftDigit(number), std::to_string(number.value()));
    EXPECT_EQ(giftNumberFromDigit(giftDigit(number)), number);
  }
  // Unlike the picture name parser, this one wants the whole text to be one digit: "04" and "12"
  // fail although their last characters, 4 and 2, are in range.
  for (std::string_view text : {"", "0", "7", "04", "a", "12", " 4"}) {
    EXPECT_EQ(giftNumberFromDigit(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(GiftKeys, OwnershipKeysAndTheirValues) {
  for (GiftNumber number : kGiftNumbers) {
    const std::string digit(giftDigit(number));
    EXPECT_EQ(ownershipKey(GiftKind::Vehicle, number), "EXISTED_VEHICLE_" + digit);
    EXPECT_EQ(ownershipKey(GiftKind::Prop, number), "EXISTED_PROP_" + digit);
    EXPECT_EQ(ownedValue(number), "YES_" + digit);
  }
  EXPECT_EQ(ownershipKey(GiftKind::Prop, GiftNumber::of(4)), "EXISTED_PROP_4");
  EXPECT_EQ(ownedValue(GiftNumber::of(4)), "YES_4");
}

TEST(GiftKeys, LeftBehindAndBoxKeys) {
  EXPECT_EQ(leftBehindKey(GiftKind::Vehicle), "PREVIOUS_VEHICLE");
  EXPECT_EQ(leftBehindKey(GiftKind::Prop), "PREVIOUS_PROP");
  EXPECT_EQ(boxKey(GiftKind::Vehicle, GiftBox::First), "VEHICLE_GIFTS_1_APPEARED");
  EXPECT_EQ(boxKey(GiftKind::Vehicle, GiftBox::Second), "VEHICLE_GIFTS_2_APPEARED");
  EXPECT_EQ(boxKey(GiftKind::Prop, GiftBox::First), "PROP_GIFTS_1_APPEARED");
  EXPECT_EQ(boxKey(GiftKind::Prop, GiftBox::Second), "PROP_GIFTS_2_APPEARED");
}

}  // namespace
}  // namespace model
