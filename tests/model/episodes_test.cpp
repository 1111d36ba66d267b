/*
 * Checks the tables of the six episodes and six item kinds, and the names that are put together
 * from them. The first tests compare each table row and its reverse lookups with expected values
 * written out here. The later ones combine an episode with an item to get camera states, final
 * views and piece names. Unknown or foreign text must give an empty optional instead of a near
 * match.
 */
#include "model/episodes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace model {
namespace {

constexpr std::array<Episode, 6> kAllEpisodes{Episode::Birthday,  Episode::BaseBall, Episode::WhaleWatching,
                                              Episode::SpaceSoup, Episode::JetPlate, Episode::WhenWingsFly};
// Listed in the order of the items' table index, which is also the order of `itemKeys` in each
// episode row.
constexpr std::array<ItemKind, 6> kAllItems{ItemKind::Cake,  ItemKind::Fork, ItemKind::Gift,
                                            ItemKind::Spoon, ItemKind::Hat,  ItemKind::Vehicle};

struct EpisodeRow {
  Episode episode;
  int category;
  std::string_view code;
  // Has to match the home page's animator and need not resemble the episode's name: WhaleWatching
  // uses "WheelWatching_Selected" and JetPlate uses "SleepingBug_Selected".
  std::string_view homePageState;
  std::string_view controller;
  // Goes in front of item keys and piece names. It is empty for Birthday, whose names therefore
  // stand bare.
  std::string_view letter;
  // Goes in front of camera states and cannot be derived from the letter: JetPlate has letter "J"
  // but prefix "JP_", and Birthday has no letter but the prefix "BirthdayAche_".
  std::string_view prefix;
  std::string_view leaving;
  std::array<std::string_view, 6> itemKeys;  // cake … vehicle
};

const EpisodeRow kEpisodeRows[] = {
    {Episode::Birthday, 5, "BA", "BirthdayAche_Selected", "BirthdayEvents", "", "BirthdayAche_", "BirthdayAche_Home",
     {"CAKE", "FORK", "GIFT", "SPOON", "HAT", "VEHICLE"}},
    {Episode::BaseBall, 6, "BB", "BaseBall_Selected", "BaseBallEvents", "B", "B_", "B_Home",
     {"BCAKE", "BFORK", "BGIFT", "BSPOON", "BHAT", "BVEHICLE"}},
    {Episode::WhaleWatching, 7, "WW", "WheelWatching_Selected", "WhaleWatchingEvents", "V", "V_", "V_Home",
     {"VCAKE", "VFORK", "VGIFT", "VSPOON", "VHAT", "VVEHICLE"}},
    {Episode::SpaceSoup, 8, "SS", "ToolParty_Selected", "SpaceSoupEvents", "S", "S_", "S_Home",
     {"SCAKE", "SFORK", "SGIFT", "SSPOON", "SHAT", "SVEHICLE"}},
    {Episode::JetPlate, 9, "JP", "SleepingBug_Selected", "JetPlateEvents", "J", "JP_", "JP_Home",
     {"JCAKE", "JFORK", "JGIFT", "JSPOON", "JHAT", "JVEHICLE"}},
    {Episode::WhenWingsFly, 10, "WF", "WhenWiggsFly_Selected", "WhenWingsFlyEvents", "W", "W_", "W_Home",
     {"WCAKE", "WFORK", "WGIFT", "WSPOON", "WHAT", "WVEHICLE"}},
};

TEST(Episodes, TableRowsKeysAndLeavingStates) {
  for (const EpisodeRow& row : kEpisodeRows) {
    SCOPED_TRACE(row.code);
    const EpisodeInfo& info = episodeInfo(row.episode);
    EXPECT_EQ(info.categoryNumber, row.category);
    EXPECT_EQ(info.code, row.code);
    EXPECT_EQ(info.homePageState, row.homePageState);
    EXPECT_EQ(info.controllerClass, row.controller);
    EXPECT_EQ(info.letter, row.letter);
    EXPECT_EQ(info.scenePrefix, row.prefix);
    EXPECT_EQ(episodeFromCode(row.code), row.episode);
    EXPECT_EQ(episodeFromCategoryNumber(row.category), row.episode);
    // The leaving state is the scene prefix followed by "Home", as in "JP_Home".
    EXPECT_EQ(leavingState(row.episode), row.leaving);
    // Milestone keys end in the two-letter code, not in the letter or the scene prefix.
    EXPECT_EQ(milestoneKey(row.episode, Milestone::ThreeItems), "3ITEMSOPENED_" + std::string(row.code));
    EXPECT_EQ(milestoneKey(row.episode, Milestone::SixItems), "6ITEMSOPENED_" + std::string(row.code));
    // An item key is the letter followed by the item's stem, so the vehicle of WhaleWatching gives
    // "VVEHICLE" with two Vs.
    for (std::size_t i = 0; i < kAllItems.size(); ++i) EXPECT_EQ(itemDoneKey(row.episode, kAllItems[i]), row.itemKeys[i]);
  }
}

// Six episodes with two milestones and six items each make 48 keys, which must all differ, or
// progress in one episode would count in another. insert() reports false in `second` for a key
// already seen.
TEST(Episodes, MilestoneAndItemKeysNeverCollideAcrossEpisodes) {
  // The set holds views and not copies, so the key text must stay alive until the test ends.
  std::set<std::string_view> seen;
  for (Episode episode : kAllEpisodes) {
    EXPECT_TRUE(seen.insert(milestoneKey(episode, Milestone::ThreeItems)).second);
    EXPECT_TRUE(seen.insert(milestoneKey(episode, Milestone::SixItems)).second);
    for (ItemKind item : kAllItems) EXPECT_TRUE(seen.insert(itemDoneKey(episode, item)).second);
  }
}

TEST(Episodes, UnknownCodesAndCategoryNumbers) {
  // Includes text that is valid elsewhere: "W" is an episode letter, "JP_" a scene prefix and "DL"
  // a character code.
  for (std::string_view text : {"", "ba", "Bb", "W", "WWW", "DL", "JP_"}) {
    EXPECT_EQ(episodeFromCode(text), std::nullopt) << '"' << text << '"';
  }
  // Category numbers run from 5 to 10, so 4 and 11 are the nearest ones outside.
  for (int number : {0, 4, 11, -5}) EXPECT_EQ(episodeFromCategoryNumber(number), std::nullopt) << number;
}

// An item goes by several names depending on where it is used. The vehicle shows why each needs
// its own field: its stem is "VEHICLE", its clicked object and piece are "Car", and its camera
// suffix is "Vach".
struct ItemRow {
  ItemKind kind;
  std::size_t index;
  std::string_view tapHandler;
  std::string_view letter;
  std::string_view stem;
  std::string_view clicked;
  std::string_view camera;
  std::string_view counter;
  std::string_view flag;
  std::string_view piece;
  std::string_view normalView;
};

const ItemRow kItemRows[] = {
    {ItemKind::Cake, 0, "CakeActivity", "C", "CAKE", "Cake", "Cake", "0", "ZERO", "Cake", "StartCNormalView"},
    {ItemKind::Fork, 1, "ForkActivity", "F", "FORK", "Fork", "Fork", "01", "ZERO1", "Fork", "StartFNormalView"},
    {ItemKind::Gift, 2, "GiftActivity", "G", "GIFT", "Gift", "Gift", "02", "ZERO2", "Gift", "StartGNormalView"},
    {ItemKind::Spoon, 3, "SpoonActivity", "S", "SPOON", "Spoon", "Spoon", "03", "ZERO3", "Spoon", "StartSNormalView"},
    {ItemKind::Hat, 4, "HatActivity", "H", "HAT", "Hat", "Hat", "04", "ZERO4", "Hat", "StartHNormalView"},
    {ItemKind::Vehicle, 5, "VechActivity", "V", "VEHICLE", "Car", "Vach", "05", "ZERO5", "Car", "StartVNormalView"},
};

TEST(ItemKinds, TableRowsAndLookups) {
  for (const ItemRow& row : kItemRows) {
    SCOPED_TRACE(row.tapHandler);
    const ItemKindInfo& info = itemKindInfo(row.kind);
    EXPECT_EQ(info.index, row.index);
    EXPECT_EQ(info.tapHandler, row.tapHandler);
    EXPECT_EQ(info.letter, row.letter);
    EXPECT_EQ(info.keyStem, row.stem);
    EXPECT_EQ(info.clickedObject, row.clicked);
    EXPECT_EQ(info.cameraSuffix, row.camera);
    EXPECT_EQ(info.counterKey, row.counter);
    EXPECT_EQ(info.flagKey, row.flag);
    EXPECT_EQ(info.pieceBaseName, row.piece);
    EXPECT_EQ(info.normalViewCall, row.normalView);
    EXPECT_EQ(itemKindFromLetter(row.letter), row.kind);
    EXPECT_EQ(itemKindFromClickedObject(row.clicked), row.kind);
  }
  // Each text has to fail both lookups. "Vehicle" and "Vach" look right for the vehicle, but its
  // clicked object is "Car", and "c" and "car" fail on case alone.
  for (std::string_view text : {"", "c", "CAKE", "Vehicle", "Vach", "car", "X"}) {
    EXPECT_EQ(itemKindFromClickedObject(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(itemKindFromLetter(text), std::nullopt) << '"' << text << '"';
  }
}

struct NameCase {
  Episode episode;
  ItemKind item;
  std::string_view expected;
};

// Scene prefix followed by the item's camera suffix: "JP_" and "Vach" give "JP_Vach".
TEST(EpisodeNames, CameraStates) {
  const NameCase cases[] = {
      {Episode::Birthday, ItemKind::Cake, "BirthdayAche_Cake"}, {Episode::Birthday, ItemKind::Vehicle, "BirthdayAche_Vach"},
      {Episode::BaseBall, ItemKind::Fork, "B_Fork"},            {Episode::BaseBall, ItemKind::Vehicle, "B_Vach"},
      {Episode::JetPlate, ItemKind::Gift, "JP_Gift"},           {Episode::JetPlate, ItemKind::Vehicle, "JP_Vach"},
      {Episode::WhenWingsFly, ItemKind::Spoon, "W_Spoon"},      {Episode::WhenWingsFly, ItemKind::Hat, "W_Hat"},
      {Episode::WhaleWatching, ItemKind::Hat, "V_Hat"},         {Episode::WhaleWatching, ItemKind::Cake, "V_Cake"},
      {Episode::SpaceSoup, ItemKind::Vehicle, "S_Vach"},        {Episode::SpaceSoup, ItemKind::Fork, "S_Fork"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(cameraState(c.episode, c.item), c.expected);
}

// Scene prefix, item letter and "FinalView". In "S_SFinalView" the first S comes from SpaceSoup
// and the second from the spoon.
TEST(EpisodeNames, FinalViewStates) {
  const NameCase cases[] = {
      {Episode::Birthday, ItemKind::Cake, "BirthdayAche_CFinalView"},
      {Episode::BaseBall, ItemKind::Gift, "B_GFinalView"},
      {Episode::JetPlate, ItemKind::Vehicle, "JP_VFinalView"},
      {Episode::SpaceSoup, ItemKind::Spoon, "S_SFinalView"},
      {Episode::WhaleWatching, ItemKind::Hat, "V_HFinalView"},
      {Episode::WhenWingsFly, ItemKind::Fork, "W_FFinalView"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(finalViewState(c.episode, c.item), c.expected);
}

// Episode letter followed by the piece's base name, so JetPlate's cake is "JCake" with the letter
// and not the scene prefix.
TEST(EpisodeNames, PieceNamesAndTheirItems) {
  const NameCase cases[] = {
      {Episode::Birthday, ItemKind::Cake, "Cake"},      {Episode::JetPlate, ItemKind::Cake, "JCake"},
      {Episode::JetPlate, ItemKind::Fork, "JFork"},     {Episode::BaseBall, ItemKind::Hat, "BHat"},
      {Episode::WhaleWatching, ItemKind::Cake, "VCake"}, {Episode::WhaleWatching, ItemKind::Fork, "VFork"},
      {Episode::WhaleWatching, ItemKind::Gift, "VGift"}, {Episode::WhaleWatching, ItemKind::Spoon, "VSpoon"},
      {Episode::WhaleWatching, ItemKind::Hat, "VHat"},   {Episode::WhaleWatching, ItemKind::Vehicle, "VCar"},
      {Episode::Birthday, ItemKind::Vehicle, "Car"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(pieceName(c.episode, c.item), c.expected);
    // The name must also lead back to its item when the same episode is given.
    EXPECT_EQ(itemKindFromPieceName(c.episode, c.expected), c.item) << c.expected;
  }
}

// The episode decides which names count. "Hat" is a piece of Birthday, so WhaleWatching rejects
// it, and Birthday rejects "VHat" in turn. "JPCake" uses the scene prefix in place of the letter,
// and "BVehicle" fails because the vehicle's piece is called "Car".
TEST(EpisodeNames, APieceOfAnotherEpisodeCountsForNoItem) {
  EXPECT_EQ(itemKindFromPieceName(Episode::WhaleWatching, "Hat"), std::nullopt);
  EXPECT_EQ(itemKindFromPieceName(Episode::Birthday, "VHat"), std::nullopt);
  EXPECT_EQ(itemKindFromPieceName(Episode::JetPlate, "JPCake"), std::nullopt);
  EXPECT_EQ(itemKindFromPieceName(Episode::BaseBall, "BVehicle"), std::nullopt);
  EXPECT_EQ(itemKindFromPieceName(Episode::SpaceSoup, ""), std::nullopt);
}

}  // namespace
}  // namespace model
