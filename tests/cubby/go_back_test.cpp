/*
 * Runs the walk-out behaviour in a small hand-built scene and checks which animator state, shadows
 * and effects it shows for the outfit in the store, and that it hands back to the cubby's owner
 * three seconds after each start. The fixture wires the scene with the walk-out object switched
 * off; a test writes the store with wear() and then calls leave(), so that the activation finds
 * the new values. expectedWalkOut() works out the answer apart from the behaviour, and one test
 * compares the two for every listed character and outfit. The other tests take the unusual inputs
 * and the timing.
 */
#include "cubby/go_back.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cubby/change_character.hpp"
#include "engine/animator.hpp"
#include "cubby/cubby_vocabulary.hpp"
#include "engine/world.hpp"
#include "model/store_keys.hpp"
#include "tests/cubby/cubby_test_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using cubby::GoBack;
using cubby_test::describe;
using cubby_test::handleOf;
using cubby_test::shown;
using engine::GameObject;
using engine::Vec3;
namespace keys = model::keys;

// The position in this list is the `who` of expectedWalkOut(), and the text itself is the prefix
// of the character's state names.
constexpr std::array<std::string_view, 4> kCodes{"DL", "Tobu", "Mipa", "Kiv"};
// Indexed by the stored number less one: vehicle 3 for Mipa is element 2, so the state is
// "Mipa_BCab_Walk_Out".
constexpr std::array<std::string_view, 6> kVehicleNames{"BPlane", "PPlane", "BCab", "PCab", "BFly", "PFly"};
constexpr std::array<std::string_view, 6> kPropNames{"Chef", "Astro", "Royal", "Hero", "FF", "Magician"};
constexpr std::string_view kIdle = "Idle";

using Shadows = GoBack::Shadow GoBack::*;
// Pointers to members let the constructor, shadow() and walkingShadows() go through the four
// shadow pairs in one loop. The order here is also the order of the names in walkingShadows().
constexpr std::array<std::pair<Shadows, std::string_view>, 4> kShadows{{
    {&GoBack::BigShadow, "big"},
    {&GoBack::smallShadow, "small"},
    {&GoBack::propShadowTobu, "tobu"},
    {&GoBack::smallShadowForVehicles, "vehicle"},
}};

// Whoever owns the cubby, as the walk-out reaches it: by the name of its closing operation. Like
// the gift receiver, it hides the cubby and refreshes the episode's presenter behind it.
class CubbyOwner final : public engine::Behaviour {
public:
  CubbyOwner() {
    registerCall(cubby::kCubbyClosedCall, [this] {
      if (GameObject* canvas = mainCanvas.get()) canvas->setActive(false);
      // An object of this name has to carry a ChangeCharacter, since the result is used without a
      // check. Tests that make no such object simply skip the refresh.
      if (GameObject* presenter = world().find("CakeColorChecker")) {
        presenter->getBehaviour<cubby::ChangeCharacter>()->getCharacter();
      }
    });
  }
  engine::Handle<GameObject> mainCanvas;
};

// The cubby's walk-out object with its animator, shadows and effects, and the owner it hands
// back to. The walk-out object starts switched off; the child's leave button activates it.
class WalkOutTest : public support::SceneFixture {
protected:
  WalkOutTest() {
    walkOut = &make("WalkOut");
    // Switched off before the behaviour is added, so that it does not start while its fields are
    // still unwired.
    walkOut->setActive(false);
    goBack = &walkOut->addBehaviour<GoBack>();

    GameObject& receiverObject = make("GiftsReceiver");
    receiver = &receiverObject.addBehaviour<CubbyOwner>();
    mainCanvas = &make("MainCanvas");
    receiver->mainCanvas = mainCanvas->handle();
    goBack->gftRecvrBx = handleOf(*receiver);

    GameObject& character = make("Character");
    animator = &character.addBehaviour<engine::Animator>();
    // Tests that expect no walk-out state play this one first and check that it is still the
    // current one.
    animator->addState(std::string(kIdle));
    for (std::string_view code : kCodes) addStatesOf(code);
    // Tobu's walk-out as prop 1 uses the shorter prefix "Tob". addStatesOf() registers
    // "Tobu_Chef_Walk_Out" as well, so playing the regular name would log nothing and show up only
    // in the comparison of states.
    animator->addState("Tob_Chef_Walk_Out");
    goBack->GoOutAnimations = handleOf(*animator);

    dummyCanvas = &make("DummyCanvas");
    goBack->dummyCanvas = dummyCanvas->handle();
    for (int i = 0; i < 3; ++i) {
      cubbyObjects.push_back(&make("CubbyObject" + std::to_string(i)));
      goBack->gameObjs.push_back(cubbyObjects.back()->handle());
    }
    // Gives each shadow a place of its own: the big pair stands at (10, 11) and (20, 21), the
    // small pair at (30, 31) and (40, 41). Two shadows of a pair can then coincide only after the
    // walk-out has moved one.
    float x = 10.0f;
    for (const auto& [field, name] : kShadows) {
      for (std::size_t i = 0; i < 2; ++i) {
        GameObject& shadow = make(std::string(name) + std::to_string(i));
        shadow.transform().setLocalPosition({x, x + 1.0f, 0.0f});
        (goBack->*field)[i] = shadow.handle();
        x += 10.0f;
      }
    }
    goBack->wings = make("wings").handle();
    goBack->planeFire = make("planeFire").handle();
    for (std::size_t i = 0; i < 3; ++i) goBack->Astro_Thrust[i] = make("jet" + std::to_string(i)).handle();
    goBack->bubbles = make("bubbles").handle();
    goBack->magicWandEffect = make("wand").handle();
    settle();
  }

  // Registers thirteen states for one character: the plain walk-out, six vehicles and six props.
  // The animator must exist before this is called.
  void addStatesOf(std::string_view code) {
    const std::string c(code);
    animator->addState(c + "_Walk_Out");
    for (std::size_t n = 0; n < 6; ++n) {
      animator->addState(c + "_" + std::string(kVehicleNames[n]) + "_Walk_Out");
      const std::string prop = c + "_" + std::string(kPropNames[n]) + "_Walk_Out";
      if (!animator->hasState(prop)) animator->addState(prop);
    }
  }

  // Only writes the store. Nothing on screen follows until leave() activates the walk-out object.
  void wear(std::string_view code, std::string_view kind, std::int32_t number) {
    store.setString(keys::SelectedCharacter, code);
    store.setString(keys::VORPNAME, kind);
    store.setInt(keys::VechicleOrPropNumber, number);
  }
  // The child leaves the cubby: the walk-out object is switched on (again).
  void leave() {
    // Switching off first makes the next call a real activation even when the object is already
    // on, as it is from the second round of a loop onwards.
    walkOut->setActive(false);
    walkOut->setActive(true);
  }

  GameObject& shadow(Shadows field, std::size_t i) const { return *(goBack->*field)[i].get(); }
  // The walk-out shadows (element 1) shown, as " big vehicle".
  std::string walkingShadows() const {
    // Each name brings its own leading space, so a single shadow reads " big" and none reads "". A
    // shadow left on by mistake lengthens the text and fails the exact comparison.
    std::string out;
    for (const auto& [field, name] : kShadows) {
      if (shown(shadow(field, 1))) out += " " + std::string(name);
    }
    return out;
  }
  std::string extras() const {
    // Builds the same kind of text for the effects, in this fixed order. The strings in
    // expectedWalkOut() must keep to it, as in " jet0 jet1 jet2".
    std::string out;
    if (shown(*goBack->wings.get())) out += " wings";
    if (shown(*goBack->planeFire.get())) out += " planeFire";
    for (std::size_t i = 0; i < 3; ++i) {
      if (shown(*goBack->Astro_Thrust[i].get())) out += " jet" + std::to_string(i);
    }
    if (shown(*goBack->bubbles.get())) out += " bubbles";
    if (shown(*goBack->magicWandEffect.get())) out += " wand";
    return out;
  }

  GameObject* walkOut = nullptr;
  GoBack* goBack = nullptr;
  CubbyOwner* receiver = nullptr;
  GameObject* mainCanvas = nullptr;
  engine::Animator* animator = nullptr;
  GameObject* dummyCanvas = nullptr;
  std::vector<GameObject*> cubbyObjects;
};

struct Expected {
  std::string state;  // empty: no state is played
  std::string shadows;
  std::string extras;
};

// Riding, wearing and walking out plain, for every character.
Expected expectedWalkOut(std::size_t who, std::string_view kind, int number) {
  const std::string code(kCodes[who]);
  const bool tobu = code == "Tobu";
  // For an outfit the number must be 1 to 6, because this indexes the name tables. Without an
  // outfit the value is not used.
  const auto n = static_cast<std::size_t>(number - 1);
  if (kind == "VECHICLE") {
    // For example, DL on vehicle 4 gives "DL_PCab_Walk_Out" over the big shadow with bubbles.
    // Vehicle 1 alone has the vehicles' small shadow.
    const std::string extras = number == 4 ? " bubbles" : number == 5 ? " planeFire" : "";
    return {code + "_" + std::string(kVehicleNames[n]) + "_Walk_Out", number == 1 ? " vehicle" : " big", extras};
  }
  if (kind == "PROP") {
    std::string extras;
    if (number == 2) extras = tobu ? " jet0 jet1 jet2" : " jet0";
    if (number == 5) extras = " wings";
    if (number == 6) extras = " wand";
    std::string state = code + "_" + std::string(kPropNames[n]) + "_Walk_Out";
    if (tobu && number == 1) state = "Tob_Chef_Walk_Out";
    return {state, tobu ? " tobu" : " small", extras};
  }
  return {code + "_Walk_Out", tobu ? " tobu" : " small", ""};
}

// Fifty-two walk-outs in one scene: thirteen for each of four characters. Because nothing is reset
// between them, each one also has to clear what the last one showed, such as the plane fire of
// vehicle 5 before vehicle 6.
TEST_F(WalkOutTest, EveryCharacterAndOutfitWalksOutOverItsShadow) {
  for (std::size_t who = 0; who < 4; ++who) {
    for (std::string_view kind : {"VECHICLE", "PROP", "NONE"}) {
      for (int number = 1; number <= 6; ++number) {
        // Without an outfit the number changes nothing, so one round is enough.
        if (kind == "NONE" && number > 1) break;
        SCOPED_TRACE(::testing::Message() << kCodes[who] << ' ' << kind << ' ' << number);
        wear(kCodes[who], kind, number);
        leave();
        const Expected expected = expectedWalkOut(who, kind, number);
        EXPECT_EQ(animator->currentState(), expected.state);
        EXPECT_EQ(walkingShadows(), expected.shadows);
        EXPECT_EQ(extras(), expected.extras);
      }
    }
  }
  EXPECT_FALSE(support::logged("missing object"));
  EXPECT_FALSE(support::logged("animator has no state"));
}

TEST_F(WalkOutTest, TheStartHidesTheCubbyEnablesTheAnimatorAndPlacesTheWalkingShadows) {
  // Disabled beforehand, so that finding it enabled is the walk-out's doing.
  animator->setEnabled(false);
  wear("Kiv", "PROP", 4);
  leave();

  EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
  for (const GameObject* object : cubbyObjects) EXPECT_FALSE(shown(*object));
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(goBack->characterName, "Kiv");
  EXPECT_EQ(goBack->vechicleOrPropName, "PROP");
  EXPECT_EQ(goBack->number, 4);
  for (const auto& [field, name] : kShadows) {
    SCOPED_TRACE(name);
    const Vec3 at = shadow(field, 1).transform().localPosition();
    EXPECT_EQ(at, shadow(field, 0).transform().localPosition()) << describe(at);
  }
}

// With an unknown code even a stored vehicle gets the small shadow. Number 2 is a telling choice,
// since as a prop it would light a jet for a known character.
TEST_F(WalkOutTest, AnUnknownCharacterWalksOutPlainWithoutAState) {
  for (std::string_view kind : {"NONE", "VECHICLE", "PROP"}) {
    SCOPED_TRACE(kind);
    animator->play(kIdle);
    wear("Zed", kind, 2);
    leave();
    EXPECT_EQ(animator->currentState(), kIdle);
    EXPECT_EQ(walkingShadows(), " small");
    EXPECT_EQ(extras(), "");
  }
}

// Here the character is known, so the kind still picks the shadow: big for a vehicle, and small or
// Tobu's own for a prop. Only the state and the effects depend on a valid number.
TEST_F(WalkOutTest, AnOutfitNumberOutsideOneToSixShowsOnlyTheShadow) {
  struct Case {
    std::string_view code;
    std::string_view kind;
    std::int32_t number;
    std::string_view shadows;
  };
  const Case cases[] = {
      {"DL", "VECHICLE", 0, " big"},   {"Mipa", "VECHICLE", 7, " big"}, {"Kiv", "PROP", 7, " small"},
      {"Tobu", "PROP", -1, " tobu"},   {"Tobu", "VECHICLE", 0, " big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << ' ' << c.kind << ' ' << c.number);
    animator->play(kIdle);
    wear(c.code, c.kind, c.number);
    leave();
    EXPECT_EQ(animator->currentState(), kIdle);
    EXPECT_EQ(walkingShadows(), c.shadows);
    EXPECT_EQ(extras(), "");
  }
}

TEST_F(WalkOutTest, EachStartHandsOverToTheGiftReceiverThreeSecondsLater) {
  // The episode's presenter behind the cubby shows the outfit the hand-over finds.
  GameObject& checker = make("CakeColorChecker");
  auto& presenter = checker.addBehaviour<cubby::ChangeCharacter>();
  GameObject& body = make("Body");
  auto& pose = body.addBehaviour<engine::Animator>();
  pose.addState("Mipa_Walk");
  pose.addState("Mipa_BCab_JP");
  presenter.characterAnimation = handleOf(pose);
  presenter.whichCategory = "JP";
  wear("Mipa", "NONE", 0);
  // Lets the presenter draw the character without an outfit. The store changes after this, so a
  // later change of pose shows that the hand-over made it look again.
  settle();
  ASSERT_EQ(pose.currentState(), "Mipa_Walk");

  wear("Mipa", "VECHICLE", 3);
  walkOut->setActive(true);  // the first start, at 0 s
  advance(1.0f);
  leave();  // the second start, at 1 s
  // Now at 2.9 s, just before the first hand-over is due.
  advance(1.9f);
  EXPECT_TRUE(shown(*mainCanvas));
  EXPECT_TRUE(shown(*dummyCanvas));
  EXPECT_EQ(pose.currentState(), "Mipa_Walk");

  advance(0.2f);  // 3.1 s: the first hand-over
  EXPECT_FALSE(shown(*mainCanvas));
  EXPECT_FALSE(shown(*dummyCanvas));
  EXPECT_EQ(pose.currentState(), "Mipa_BCab_JP");

  // Shown again by hand, so that the second hand-over has something to hide.
  mainCanvas->setActive(true);
  dummyCanvas->setActive(true);
  walkOut->setActive(false);  // nothing cancels a hand-over that is on its way
  advance(0.7f);
  EXPECT_TRUE(shown(*mainCanvas));
  advance(0.3f);  // 4.1 s: the second
  EXPECT_FALSE(shown(*mainCanvas));
  EXPECT_FALSE(shown(*dummyCanvas));

  // Runs on to 9.1 s, long enough for a stray third hand-over to show itself.
  mainCanvas->setActive(true);
  advance(5.0f);
  EXPECT_TRUE(shown(*mainCanvas));  // two starts, two hand-overs
}

TEST_F(WalkOutTest, WithoutAGiftReceiverTheWalkOutStillHidesItsCanvas) {
  // An empty handle must cost only the owner's part: the dummy canvas is still hidden, and the log
  // names the unwired field.
  goBack->gftRecvrBx = {};
  wear("DL", "NONE", 0);
  walkOut->setActive(true);
  advance(3.1f);
  EXPECT_FALSE(shown(*dummyCanvas));
  EXPECT_TRUE(support::logged("GoBack.gftRecvrBx"));
}

}  // namespace
