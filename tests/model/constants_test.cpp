/*
 * Pins the text of the store keys and values, because saved progress is found by these exact
 * strings. The first part compares six groups of twelve constants, one group for each name prefix,
 * with a single expected list. The second part compares the named keys and values one by one with
 * their literal text.
 */
#include "model/constants.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "model/store_keys.hpp"

namespace model {
namespace {

using NameSet = std::array<std::string_view, 12>;

// One set of twelve names in table order: C F G S H V flags, then C F G S H V counters.
constexpr NameSet kExpectedSet{"ZERO", "ZERO1", "ZERO2", "ZERO3", "ZERO4", "ZERO5",
                               "0",    "01",    "02",    "03",    "04",    "05"};

// The prefix is that of the constants' names and serves only the failure message. The comparison
// uses `names` alone.
struct PrefixedSet {
  const char* prefix;
  NameSet names;
};

TEST(Constants, CharacterAndEpisodeKeys) {
  // "DL" is the key under which the chosen character is stored, and it is also the code of one
  // character, so the same text can appear as key and as value.
  EXPECT_EQ(Constants::CH_SELECTED, "DL");
  EXPECT_EQ(Constants::CATG_SELE, "AA");
}

// The groups differ in their constants' names but not in their text: C_CLICKS and BC_CLICKS are
// both "ZERO". Episodes therefore share these store entries, and a value written through one group
// is read through the others.
TEST(Constants, EverySetOfTwelveHoldsTheSharedFlagsAndCounters) {
  // Names are compared by position, so each group must list its flags and then its counters in the
  // order C F G S H V, as kExpectedSet does.
  const std::array<PrefixedSet, 6> sets{{
      {"", {Constants::C_CLICKS, Constants::F_CLICKS, Constants::G_CLICKS, Constants::S_CLICKS, Constants::H_CLICKS,
            Constants::V_CLICKS, Constants::C_DRAG, Constants::F_DRAG, Constants::G_DRAG, Constants::S_DRAG,
            Constants::H_DRAG, Constants::V_DRAG}},
      {"B", {Constants::BC_CLICKS, Constants::BF_CLICKS, Constants::BG_CLICKS, Constants::BS_CLICKS,
             Constants::BH_CLICKS, Constants::BV_CLICKS, Constants::BC_DRAG, Constants::BF_DRAG, Constants::BG_DRAG,
             Constants::BS_DRAG, Constants::BH_DRAG, Constants::BV_DRAG}},
      {"J", {Constants::JC_CLICKS, Constants::JF_CLICKS, Constants::JG_CLICKS, Constants::JS_CLICKS,
             Constants::JH_CLICKS, Constants::JV_CLICKS, Constants::JC_DRAG, Constants::JF_DRAG, Constants::JG_DRAG,
             Constants::JS_DRAG, Constants::JH_DRAG, Constants::JV_DRAG}},
      {"W", {Constants::WC_CLICKS, Constants::WF_CLICKS, Constants::WG_CLICKS, Constants::WS_CLICKS,
             Constants::WH_CLICKS, Constants::WV_CLICKS, Constants::WC_DRAG, Constants::WF_DRAG, Constants::WG_DRAG,
             Constants::WS_DRAG, Constants::WH_DRAG, Constants::WV_DRAG}},
      {"V", {Constants::VC_CLICKS, Constants::VF_CLICKS, Constants::VG_CLICKS, Constants::VS_CLICKS,
             Constants::VH_CLICKS, Constants::VV_CLICKS, Constants::VC_DRAG, Constants::VF_DRAG, Constants::VG_DRAG,
             Constants::VS_DRAG, Constants::VH_DRAG, Constants::VV_DRAG}},
      {"S", {Constants::SC_CLICKS, Constants::SF_CLICKS, Constants::SG_CLICKS, Constants::SS_CLICKS,
             Constants::SH_CLICKS, Constants::SV_CLICKS, Constants::SC_DRAG, Constants::SF_DRAG, Constants::SG_DRAG,
             Constants::SS_DRAG, Constants::SH_DRAG, Constants::SV_DRAG}},
  }};
  for (const PrefixedSet& set : sets) {
    for (std::size_t i = 0; i < kExpectedSet.size(); ++i) {
      EXPECT_EQ(set.names[i], kExpectedSet[i]) << "set \"" << set.prefix << "\", position " << i;
    }
  }
}

// The first S is the group and the second the item. Spoon is fourth in the order, at position 3,
// hence "ZERO3".
TEST(Constants, SpoonFlagOfTheSpaceEpisode) { EXPECT_EQ(Constants::SS_CLICKS, "ZERO3"); }

// Odd spellings such as "Pannelscreens" and "VechicleOrPropNumber" are part of the stored data.
// Changing one would make the program look under a different key and miss what was saved before.
TEST(StoreKeys, KeysAndValuesAreSpelledAsTheStoreHoldsThem) {
  struct Case {
    std::string_view constant;
    std::string_view text;
  };
  // VECHICLE and VEHICLE are two separate values and must not be merged. Entries ending in an
  // underscore are beginnings that get completed, as "3ITEMSOPENED_" becomes "3ITEMSOPENED_BA" for
  // the episode with code "BA".
  const Case cases[] = {
      {keys::FirstTime, "FirstTime"},
      {keys::SomeThingHappend, "SomeThingHappend"},
      {keys::PannelNO, "PannelNO"},
      {keys::Pannelscreens, "Pannelscreens"},
      {keys::moviescreen, "moviescreen"},
      {keys::SelectedCharacter, "DL"},
      {keys::ChosenEpisode, "AA"},
      {keys::VORPNAME, "VORPNAME"},
      {keys::VechicleOrPropNumber, "VechicleOrPropNumber"},
      {keys::CHARRESET, "CHARRESET"},
      {keys::GOINGHOME, "GOINGHOME"},
      {keys::CLICKEDOBJ, "CLICKEDOBJ"},
      {keys::BLAST_X, "BLAST_X"},
      {keys::BLAST_Y, "BLAST_Y"},
      {keys::Shuffleing, "Shuffleing"},
      {keys::VEHICLEORPROP, "VEHICLEORPROP"},
      {keys::ThreeItemsOpenedPrefix, "3ITEMSOPENED_"},
      {keys::SixItemsOpenedPrefix, "6ITEMSOPENED_"},
      {keys::ExistedPrefix, "EXISTED_"},
      {keys::PreviousPrefix, "PREVIOUS_"},
      {keys::FirstBoxSuffix, "_GIFTS_1_APPEARED"},
      {keys::SecondBoxSuffix, "_GIFTS_2_APPEARED"},
      {values::YES, "YES"},
      {values::NO, "NO"},
      {values::DONE, "DONE"},
      {values::NONE, "NONE"},
      {values::VECHICLE, "VECHICLE"},
      {values::PROP, "PROP"},
      {values::VEHICLE, "VEHICLE"},
      {values::OwnedPrefix, "YES_"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.constant, c.text);
}

}  // namespace
}  // namespace model
