/*
 * Checks the outfit value rebuilt from a stored kind word and number, and what the model derives
 * from it: name fragments, floating, visible effects and jet fire counts. An outfit is in one of
 * three states, none, worn or invalid, where invalid keeps its kind but has no number.
 * Expectations sit in tables, some of them indexed by GiftNumber::index(), so their row order is
 * gift number order. The last test runs the same parsing through an in-memory store.
 */
#include "model/outfit.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/memory_progress_store.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace model {

// GoogleTest finds this through argument-dependent lookup, so it has to stay directly in namespace
// model; inside the unnamed namespace it would be passed over and failures would print raw bytes
// or another fallback. An invalid outfit prints its kind plus the note, as in "VECHICLE (no valid
// number)".
void PrintTo(const Outfit& outfit, std::ostream* out) {
  *out << outfitKindText(outfit.kind());
  if (outfit.number()) *out << ' ' << outfit.number()->value();
  if (outfit.isInvalid()) *out << " (no valid number)";
}

namespace {

constexpr auto kVehicle1 = Outfit::vehicle(GiftNumber::of(1));

// One stored pair and the state it must parse to. The none and invalid flags are never both set,
// and worn is derived as neither of them.
struct ParseCase {
  std::string_view kind;
  std::int32_t number;
  bool none;
  bool invalid;
  OutfitKind expectedKind;
  std::optional<int> expectedNumber;
};

TEST(Outfit, ParsesTheStoredKindAndNumber) {
  // An unknown kind word gives none and the number is dropped, as with {"NONE", 3}. A known word
  // keeps its kind, so {"VECHICLE", 7} turns invalid instead, because 7 is outside 1 to 6.
  const ParseCase cases[] = {
      // kind        number none   invalid kind                  number
      {"VECHICLE", 1, false, false, OutfitKind::Vehicle, 1},
      {"VECHICLE", 6, false, false, OutfitKind::Vehicle, 6},
      {"PROP", 4, false, false, OutfitKind::Prop, 4},
      {"NONE", 3, true, false, OutfitKind::None, std::nullopt},
      {"", 0, true, false, OutfitKind::None, std::nullopt},         // keys absent
      {"VEHICLE", 2, true, false, OutfitKind::None, std::nullopt},  // the gift kind's word
      {"prop", 2, true, false, OutfitKind::None, std::nullopt},
      {"VECHICLE ", 2, true, false, OutfitKind::None, std::nullopt},
      {"VECHICLE", 0, false, true, OutfitKind::Vehicle, std::nullopt},
      {"VECHICLE", 7, false, true, OutfitKind::Vehicle, std::nullopt},
      {"PROP", 0, false, true, OutfitKind::Prop, std::nullopt},
      {"PROP", -1, false, true, OutfitKind::Prop, std::nullopt},
      {"PROP", 7, false, true, OutfitKind::Prop, std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.kind << "\" " << c.number);
    const Outfit outfit = Outfit::fromStored(c.kind, c.number);
    EXPECT_EQ(outfit.isNone(), c.none);
    EXPECT_EQ(outfit.isInvalid(), c.invalid);
    EXPECT_EQ(outfit.isWorn(), !c.none && !c.invalid);
    EXPECT_EQ(outfit.kind(), c.expectedKind);
    EXPECT_EQ(outfit.number() ? std::optional(outfit.number()->value()) : std::nullopt, c.expectedNumber);
  }
}

TEST(Outfit, VehicleAndPropAnswerOnlyForTheirOwnKind) {
  const Outfit prop3 = Outfit::prop(GiftNumber::of(3));
  EXPECT_EQ(prop3.prop(), GiftNumber::of(3));
  EXPECT_EQ(prop3.vehicle(), std::nullopt);
  EXPECT_EQ(kVehicle1.vehicle(), GiftNumber::of(1));
  EXPECT_EQ(kVehicle1.prop(), std::nullopt);
  // An invalid vehicle still reports the Vehicle kind, but vehicle() has no number to hand back.
  EXPECT_EQ(Outfit::fromStored("VECHICLE", 0).vehicle(), std::nullopt);
}

TEST(Outfit, KindTexts) {
  EXPECT_EQ(outfitKindText(OutfitKind::None), "NONE");
  EXPECT_EQ(outfitKindText(OutfitKind::Vehicle), "VECHICLE");
  EXPECT_EQ(outfitKindText(OutfitKind::Prop), "PROP");
}

TEST(OutfitNumbers, FragmentsPerFamily) {
  struct Row {
    std::string_view vehicle, presenterProp, homeProp, walkOutProp;
  };
  // The prop families agree except at two numbers: 4 is SHero, Wizard or Hero, and 6 is Magician
  // in the walk-out but Magesain elsewhere. One shared prop table would therefore give wrong
  // names.
  constexpr std::array<Row, 6> kRows{{
      {"BPlane", "Chef", "Chef", "Chef"},
      {"PPlane", "Astro", "Astro", "Astro"},
      {"BCab", "Royal", "Royal", "Royal"},
      {"PCab", "SHero", "Wizard", "Hero"},
      {"BFly", "FF", "FF", "FF"},
      {"PFly", "Magesain", "Magesain", "Magician"},
  }};
  for (GiftNumber number : kGiftNumbers) {
    // index() is the number less one, so number 4 reads kRows[3].
    const Row& row = kRows[number.index()];
    EXPECT_EQ(vehicleName(number), row.vehicle);
    EXPECT_EQ(propName(PropFamily::Presenter, number), row.presenterProp);
    EXPECT_EQ(propName(PropFamily::HomePage, number), row.homeProp);
    EXPECT_EQ(propName(PropFamily::CubbyWalkOut, number), row.walkOutProp);
  }
}

TEST(OutfitNumbers, FloatingOutfits) {
  constexpr std::array<bool, 6> kVehicleFloats{true, false, false, true, true, false};  // 1, 4, 5
  constexpr std::array<bool, 6> kPropFloats{false, true, false, true, false, true};     // 2, 4, 6
  for (GiftNumber number : kGiftNumbers) {
    EXPECT_EQ(isFloating(Outfit::vehicle(number)), kVehicleFloats[number.index()]) << "vehicle " << number.value();
    EXPECT_EQ(isFloating(Outfit::prop(number)), kPropFloats[number.index()]) << "prop " << number.value();
  }
  EXPECT_FALSE(isFloating(Outfit::none()));
  // Invalid outfits keep their kind, so these two show that the kind alone does not make an outfit
  // float.
  EXPECT_FALSE(isFloating(Outfit::fromStored("VECHICLE", 0)));
  EXPECT_FALSE(isFloating(Outfit::fromStored("PROP", 7)));
}

TEST(OutfitEffects, EachSceneShowsItsOwnEffects) {
  struct Case {
    Outfit outfit;
    OutfitEffect effect;
    // One flag for each entry of kScenes, in the same order; the two arrays have to be changed
    // together.
    std::array<bool, 4> shown;  // home, cubby, presenter, walk-out
  };
  // Kind, number and scene all matter: vehicle 6 shows Fire on the home page only, vehicle 5 shows
  // it in all four scenes, and prop 5 in none.
  const Case cases[] = {
      {kVehicle1, OutfitEffect::SmallVehicleShadow, {false, true, false, true}},
      {Outfit::vehicle(GiftNumber::of(4)), OutfitEffect::Bubbles, {true, true, true, true}},
      {Outfit::vehicle(GiftNumber::of(5)), OutfitEffect::Fire, {true, true, true, true}},
      {Outfit::vehicle(GiftNumber::of(6)), OutfitEffect::Fire, {true, false, false, false}},
      {Outfit::prop(GiftNumber::of(2)), OutfitEffect::JetFire, {true, true, true, true}},
      {Outfit::prop(GiftNumber::of(2)), OutfitEffect::SecondMouth, {false, false, true, false}},
      {Outfit::prop(GiftNumber::of(5)), OutfitEffect::Wings, {false, false, true, true}},
      {Outfit::prop(GiftNumber::of(6)), OutfitEffect::MagicWand, {true, true, true, true}},
      // The same numbers in the other kind, and outfits without effects.
      {Outfit::prop(GiftNumber::of(4)), OutfitEffect::Bubbles, {false, false, false, false}},
      {Outfit::prop(GiftNumber::of(5)), OutfitEffect::Fire, {false, false, false, false}},
      {Outfit::vehicle(GiftNumber::of(2)), OutfitEffect::JetFire, {false, false, false, false}},
      {Outfit::vehicle(GiftNumber::of(6)), OutfitEffect::MagicWand, {false, false, false, false}},
      {Outfit::vehicle(GiftNumber::of(4)), OutfitEffect::Fire, {false, false, false, false}},
  };
  constexpr std::array<EffectScene, 4> kScenes{EffectScene::HomePage, EffectScene::Cubby, EffectScene::Presenter,
                                               EffectScene::WalkOut};
  for (const Case& c : cases) {
    for (std::size_t s = 0; s < kScenes.size(); ++s) {
      EXPECT_EQ(showsEffect(kScenes[s], c.outfit, c.effect), c.shown[s])
          << ::testing::PrintToString(c.outfit) << ", effect " << static_cast<int>(c.effect) << ", scene " << s;
    }
  }
}

// Runs 3 outfits x 4 scenes x 7 effects = 84 checks. The lists are written out by hand, so an
// effect or scene added to the model is not covered until it is added here.
TEST(OutfitEffects, NoOutfitAndABrokenOutfitShowNothing) {
  constexpr std::array<OutfitEffect, 7> kEffects{OutfitEffect::SmallVehicleShadow, OutfitEffect::Bubbles,
                                                 OutfitEffect::Fire,    OutfitEffect::JetFire,
                                                 OutfitEffect::SecondMouth, OutfitEffect::Wings,
                                                 OutfitEffect::MagicWand};
  for (const Outfit& outfit : {Outfit::none(), Outfit::fromStored("VECHICLE", 0), Outfit::fromStored("PROP", 7)}) {
    for (EffectScene scene : {EffectScene::HomePage, EffectScene::Cubby, EffectScene::Presenter, EffectScene::WalkOut}) {
      for (OutfitEffect effect : kEffects) EXPECT_FALSE(showsEffect(scene, outfit, effect));
    }
  }
}

TEST(OutfitEffects, TobuHasThreeJetFires) {
  EXPECT_EQ(jetFireCount(Character::Tobu), 3);
  // The empty optional stands for no selected character, which gets a single jet fire as well.
  for (std::optional<Character> other : {std::optional(Character::DL), std::optional(Character::Mipa),
                                         std::optional(Character::Kiv), std::optional<Character>()}) {
    EXPECT_EQ(jetFireCount(other), 1);
  }
}

// The steps share one store and build on each other: the number 4 is written once and then read
// again under each later kind word.
TEST(ReadOutfit, FromTheStore) {
  engine::MemoryProgressStore store;
  EXPECT_EQ(readOutfit(store), Outfit::none()) << "fresh store";

  store.setString(keys::VORPNAME, values::VECHICLE);
  EXPECT_TRUE(readOutfit(store).isInvalid()) << "number key absent reads as 0";

  store.setInt(keys::VechicleOrPropNumber, 4);
  EXPECT_EQ(readOutfit(store), Outfit::vehicle(GiftNumber::of(4)));

  store.setString(keys::VORPNAME, values::PROP);
  EXPECT_EQ(readOutfit(store), Outfit::prop(GiftNumber::of(4)));

  // VEHICLE is the gift word, so as an outfit it reads as none even though the number 4 is still
  // stored.
  store.setString(keys::VORPNAME, values::VEHICLE);
  EXPECT_EQ(readOutfit(store), Outfit::none());

  store.setString(keys::VORPNAME, values::NONE);
  EXPECT_EQ(readOutfit(store), Outfit::none()) << "a character pick leaves the old number behind";
}

}  // namespace
}  // namespace model
