/*
 * Covers a character shown by two parallel sets of objects, a primary set and a copy set.
 * ChangeImages copies pose, picture, order and active flag pair by pair, then hides the first
 * primary object and shows its copy. A floating animation is switched on or off from the outfit
 * kind and number in the store; this check runs on request, on ChangeImages, and each frame while
 * the first copy is showing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/sprite.hpp"
#include "episodes/dedault_image.hpp"
#include "model/store_keys.hpp"
#include "tests/episodes/test_handles.hpp"
#include "tests/support/scene_fixture.hpp"

namespace episodes_test {
namespace {

namespace keys = model::keys;

class CharacterDisplayTest : public support::SceneFixture {
protected:
  engine::GameObject& displayObject = make("Display");
  episodes::DedaultImage& display = displayObject.addBehaviour<episodes::DedaultImage>();
  engine::GameObject& floatRig = make("FloatRig");
  engine::Animator& floating = floatRig.addBehaviour<engine::Animator>();
  // The two vectors run in parallel: entry i of copy is the counterpart of entry i of primary, in
  // the same order as the display's own lists.
  std::vector<engine::GameObject*> primary;
  std::vector<engine::GameObject*> copy;

  void SetUp() override {
    floating.addState("DL_NewAnim_DL_Astro");
    floating.addState("DL_NewAnim_Prop");
    display.movingUpDown = handleTo(floating);
    for (int i = 0; i < 5; ++i) addPair(i);
    // One primary object starts inactive, so the tests can see that its copy stays inactive as
    // well.
    primary[1]->setActive(false);
    settle();
  }

  // Gives each pair values of its own, so that a copy taken from the wrong index is noticed. Pair
  // 3, for example, has order 23, position (3, 2, 0) and a rotation of 30.
  void addPair(int i) {
    engine::GameObject& p = make("Tweeko_" + std::to_string(i));
    p.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("Primary_" + std::to_string(i), "p"), 20 + i);
    p.transform().setLocalPosition({static_cast<float>(i), 2.0f, 0.0f});
    p.transform().setLocalScale({1.5f, 1.5f, 1.0f});
    p.transform().setLocalRotation(engine::Quat::aroundZ(10.0f * static_cast<float>(i)));
    engine::GameObject& c = make("Tweeko_New_" + std::to_string(i));
    // Copy 2 has no renderer: copying must still carry over its transform and skip only the
    // picture and the order.
    if (i != 2) c.addBehaviour<engine::SpriteRenderer>();
    c.setActive(false);
    primary.push_back(&p);
    copy.push_back(&c);
    display.Tweeko_Objects.push_back(p.handle());
    display.Tweeko_Objects_New.push_back(c.handle());
  }

  // A null kind or an empty number leaves that key as it was in the store.
  void wear(const char* kind, std::optional<int> number) {
    if (kind) store.setString(keys::VORPNAME, kind);
    if (number) store.setInt(keys::VechicleOrPropNumber, *number);
  }
  // The object must have a renderer, as the result is dereferenced unchecked; callers therefore
  // leave out copy 2.
  static const engine::SpriteRenderer& renderer(const engine::GameObject* object) {
    return *object->getBehaviour<engine::SpriteRenderer>();
  }
};

// Kind and number decide together: number 4 hovers for both kinds but in different states, while 1
// hovers only as VECHICLE and 2 only as PROP. The kind is matched literally, so "VEHICLE" does not
// hover.
TEST_F(CharacterDisplayTest, OnlyFloatingOutfitsHover) {
  const struct {
    const char* kind;
    std::optional<int> number;
    const char* state;  // nullptr: the animator stays off
  } cases[] = {
      {"VECHICLE", 1, "DL_NewAnim_DL_Astro"}, {"VECHICLE", 4, "DL_NewAnim_DL_Astro"},
      {"VECHICLE", 5, "DL_NewAnim_DL_Astro"}, {"VECHICLE", 2, nullptr},
      {"VECHICLE", 3, nullptr},               {"VECHICLE", 6, nullptr},
      {"PROP", 2, "DL_NewAnim_Prop"},         {"PROP", 4, "DL_NewAnim_Prop"},
      {"PROP", 6, "DL_NewAnim_Prop"},         {"PROP", 1, nullptr},
      {"PROP", 3, nullptr},                   {"PROP", 5, nullptr},
      {"VEHICLE", 1, nullptr},                {"NONE", 4, nullptr},
      {"VECHICLE", 0, nullptr},               {"PROP", 7, nullptr},
      {"VECHICLE", std::nullopt, nullptr},    {nullptr, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind ? c.kind : "(absent)") + " " + (c.number ? std::to_string(*c.number) : "-"));
    // Returns to a neutral outfit and runs the check, so each case starts with the animator off. A
    // field missing from a case keeps this value: VECHICLE without a number is checked with number
    // 0.
    store.setString(keys::VORPNAME, "NONE");
    store.setInt(keys::VechicleOrPropNumber, 0);
    display.AnimatorEnableOrDisable();
    if (c.kind) store.setString(keys::VORPNAME, c.kind);
    if (c.number) store.setInt(keys::VechicleOrPropNumber, *c.number);
    display.AnimatorEnableOrDisable();
    EXPECT_EQ(floating.enabled(), c.state != nullptr);
    // When the animator is off, its last state may be left over from an earlier case, so the name
    // is compared only if it should run.
    if (c.state) {
      EXPECT_EQ(floating.currentState(), c.state);
    }
  }
}

TEST_F(CharacterDisplayTest, ATapCopiesThePrimarySetOntoTheCopySetAndSwitches) {
  wear("PROP", 4);
  display.ChangeImages();
  EXPECT_TRUE(floating.enabled());
  for (std::size_t i = 0; i < primary.size(); ++i) {
    SCOPED_TRACE(i);
    // Both sets sit at the top of the hierarchy, so world positions can be compared directly.
    EXPECT_EQ(copy[i]->transform().position(), primary[i]->transform().position());
    EXPECT_EQ(copy[i]->transform().localScale(), primary[i]->transform().localScale());
    EXPECT_EQ(copy[i]->transform().localRotation(), primary[i]->transform().localRotation());
    if (i != 2) {
      EXPECT_EQ(renderer(copy[i]).sprite, renderer(primary[i]).sprite);
      EXPECT_EQ(renderer(copy[i]).sortingOrder, renderer(primary[i]).sortingOrder);
    }
  }
  EXPECT_TRUE(copy[0]->activeSelf());
  EXPECT_FALSE(copy[1]->activeSelf()) << "an inactive primary leaves its copy inactive";
  EXPECT_TRUE(copy[4]->activeSelf());
  EXPECT_FALSE(primary[0]->activeSelf());
  // Inactive before the tap: the switch hides the first primary object and turns the second one
  // on, after its inactive flag has been copied.
  EXPECT_TRUE(primary[1]->activeSelf());
}

TEST_F(CharacterDisplayTest, TheNoSwitchPictureOnlyRerunsTheFloatingCheck) {
  // With a sprite of exactly this name on the fourth primary object, a tap copies and switches
  // nothing. The longer name used below does not count as a match.
  primary[3]->getBehaviour<engine::SpriteRenderer>()->sprite = engine::makeSprite("_IV Normal", "n");
  wear("VECHICLE", 5);
  display.ChangeImages();
  EXPECT_TRUE(floating.enabled());
  EXPECT_EQ(floating.currentState(), "DL_NewAnim_DL_Astro");
  EXPECT_TRUE(primary[0]->activeSelf());
  EXPECT_FALSE(primary[1]->activeSelf());
  for (const engine::GameObject* c : copy) {
    EXPECT_FALSE(c->activeSelf());
    // Still at the origin, so not even the poses were copied.
    EXPECT_EQ(c->transform().position(), (engine::Vec3{}));
  }

  primary[3]->getBehaviour<engine::SpriteRenderer>()->sprite = engine::makeSprite("_IV Normal 2", "n");
  display.ChangeImages();
  EXPECT_TRUE(copy[0]->activeSelf());
}

TEST_F(CharacterDisplayTest, ShortSetsSkipTheMissingEntries) {
  // Only pairs 0 and 1 remain complete. The primary entries beyond them have no counterpart and
  // are passed over, and the first pair still switches.
  display.Tweeko_Objects_New.resize(2);
  display.ChangeImages();
  EXPECT_TRUE(copy[0]->activeSelf());
  EXPECT_FALSE(copy[3]->activeSelf()) << "beyond the copy set";
  EXPECT_FALSE(primary[0]->activeSelf());

  display.Tweeko_Objects.resize(1);
  // With no copy set left, neither the tap nor hiding may reach for a first copy; the shortage
  // goes to the log.
  display.Tweeko_Objects_New.clear();
  display.ChangeImages();
  display.hideTweekoAndCharacter();
  EXPECT_TRUE(support::logged("copy set"));
}

TEST_F(CharacterDisplayTest, WhileTheCopyLeadShowsAChangeOfOutfitHoversWithinAFrame) {
  wear("VECHICLE", 3);
  // Shows the first copy, which is what starts the check in each frame from here on.
  display.ChangeImages();
  EXPECT_FALSE(floating.enabled());
  wear("PROP", 6);
  step();
  EXPECT_TRUE(floating.enabled());
  EXPECT_EQ(floating.currentState(), "DL_NewAnim_Prop");

  display.hideTweekoAndCharacter();
  EXPECT_FALSE(copy[0]->activeSelf());
  wear("NONE", 0);
  step();
  // The outfit NONE would stop the hover, but the animator keeps the state it had until a check
  // runs again.
  EXPECT_TRUE(floating.enabled()) << "no check while the copy lead is hidden";
  display.unhideTweekoAndCharacter();
  EXPECT_TRUE(copy[0]->activeSelf());
  // Showing the copy again does not itself settle the outfit here; the frame that follows does the
  // check and turns the hover off.
  step();
  EXPECT_FALSE(floating.enabled());
}

TEST_F(CharacterDisplayTest, ARepeatedCheckLetsTheHoverRunOn) {
  // The fixture's states have no clip, so this test brings an animator with a real 2 s movement
  // whose running time can be read.
  engine::GameObject& hoverRig = make("HoverRig");
  auto& hover = hoverRig.addBehaviour<engine::Animator>();
  auto clip = std::make_shared<engine::AnimationClip>(2.0f, true);
  clip->position("", {{0.0f, {0.0f, 0.0f, 0.0f}}, {2.0f, {0.0f, 1.0f, 0.0f}}});
  hover.addState("DL_NewAnim_DL_Astro", clip);
  display.movingUpDown = handleTo(hover);
  // The new rig has to join the scene before its animator can be advanced.
  settle();
  wear("VECHICLE", 1);
  display.ChangeImages();
  advance(1.0f);
  EXPECT_EQ(hover.currentState(), "DL_NewAnim_DL_Astro");
  // After 1 s the state time is close to 1. Had each frame's check started the state again, it
  // would be no more than about one frame.
  EXPECT_GT(hover.stateTime(), 0.9f) << "asked for every frame, the hover is not started over";
}

}  // namespace
}  // namespace episodes_test
