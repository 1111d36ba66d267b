/*
 * Drives the presenter, the mouth selector and the wings through a real scene and checks what ends
 * up on show. A test stores a character code, an outfit kind and a number, then runs the refresh,
 * either by activating the object or by calling the presenter. The results are read back as the
 * animator's state name, the standing sprite and strings that list the visible effects and mouths.
 * The choice has to be in the store before the refresh runs, since the refresh works from what it
 * finds there.
 */
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cubby/change_character.hpp"
#include "cubby/which_tweeko_needs.hpp"
#include "cubby/wings_rotation_angle.hpp"
#include "engine/animator.hpp"
#include "engine/sprite.hpp"
#include "model/store_keys.hpp"
#include "tests/cubby/cubby_test_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using cubby::ChangeCharacter;
using cubby::WhichTweekoNeeds;
using cubby_test::handleOf;
using cubby_test::shown;
using engine::GameObject;
using engine::SpriteRef;
namespace keys = model::keys;

// The position here is the character index that the sprite and mouth tables below, charSprite and
// characterValue share, so a change of order has to be made in each of them.
constexpr std::array<std::string_view, 4> kCodes{"DL", "Tobu", "Mipa", "Kiv"};
// Entry n belongs to the stored number n + 1: number 4 is entry 3, so Mipa's state is
// "Mipa_PCab_JP".
constexpr std::array<std::string_view, 6> kVehicleNames{"BPlane", "PPlane", "BCab", "PCab", "BFly", "PFly"};
// Counted from 1 in the store like the vehicles, but a prop's state has "_Walk" between its name
// and the suffix: number 2 gives "Tobu_Astro_Walk_JP".
constexpr std::array<std::string_view, 6> kPropNames{"Chef", "Astro", "Royal", "SHero", "FF", "Magesain"};
constexpr std::string_view kSuffix = "JP";

using Objects = engine::Handle<GameObject> ChangeCharacter::*;
using Sprites = ChangeCharacter::PoseSprites ChangeCharacter::*;

// Per character index: its pose sprites and its own wings.
constexpr std::array<Sprites, 4> kVehicleSprites{&ChangeCharacter::DrumloVehicles, &ChangeCharacter::TobuVehicles,
                                                 &ChangeCharacter::MipaVehicles, &ChangeCharacter::KivVehicles};
constexpr std::array<Sprites, 4> kPropSprites{&ChangeCharacter::DrumloProps, &ChangeCharacter::TobuProps,
                                              &ChangeCharacter::MipaProps, &ChangeCharacter::KivProps};
constexpr std::array<Objects, 4> kOwnWings{&ChangeCharacter::Wings_DL, &ChangeCharacter::Wings_Tobu,
                                           &ChangeCharacter::Wings_Mipa, &ChangeCharacter::Wings_Kiv};
// Pointers to members let one loop reach each character's pair of mouths by index; entry 0 of a
// pair is the usual mouth, entry 1 the extra one for prop 2.
constexpr std::array<WhichTweekoNeeds::Mouths WhichTweekoNeeds::*, 4> kMouths{
    &WhichTweekoNeeds::dlMouth, &WhichTweekoNeeds::tobuMouth, &WhichTweekoNeeds::mipaMouth, &WhichTweekoNeeds::kivMouth};

// The effect objects, named as "Effects" reports them.
const std::array<std::pair<Objects, std::string_view>, 11> kEffects{{
    {&ChangeCharacter::magicStick, "stick"},
    {&ChangeCharacter::fireEffect, "fire"},
    {&ChangeCharacter::jetFire, "jet1"},
    {&ChangeCharacter::jetFire2, "jet2"},
    {&ChangeCharacter::jetFire3, "jet3"},
    {&ChangeCharacter::bubbleEffect, "bubbles"},
    {&ChangeCharacter::Wings_Kiv, "wingsKiv"},
    {&ChangeCharacter::Wings_DL, "wingsDL"},
    {&ChangeCharacter::Wings_Mipa, "wingsMipa"},
    {&ChangeCharacter::Wings_Tobu, "wingsTobu"},
    {&ChangeCharacter::Wings_Main, "wingsMain"},
}};

// An episode's presenter on "CakeColorChecker" with its animator, standing sprite, effects,
// tweekos and mouth selector. The presenter starts switched off.
class PresenterTest : public support::SceneFixture {
protected:
  // Fills in the handles and sprites the refresh uses before anything can activate the presenter.
  // The mouths come first because the presenter is given a handle to their selector.
  PresenterTest() {
    GameObject& mouthsObject = make("Mouths");
    mouths = &mouthsObject.addBehaviour<WhichTweekoNeeds>();
    for (auto member : kMouths) {
      for (auto& mouth : mouths->*member) mouth = make("mouth").handle();
    }

    checker = &make("CakeColorChecker");
    // Switched off before the presenter is attached, so the settle() below does not set off a
    // refresh and each test decides when the first one happens.
    checker->setActive(false);
    presenter = &checker->addBehaviour<ChangeCharacter>();
    presenter->whichCategory = std::string(kSuffix);
    GameObject& body = make("Body");
    animator = &body.addBehaviour<engine::Animator>();
    presenter->characterAnimation = handleOf(*animator);
    standing = &body.addBehaviour<engine::SpriteRenderer>();
    presenter->standingCharacter = handleOf(*standing);
    presenter->vehicleOrPropTweeko = handleOf(*mouths);
    // Each sprite has its own name, character index before outfit index: "V13" is character 1 in
    // vehicle number 4. A mix-up of character, kind or number therefore picks a sprite the test
    // does not expect.
    for (std::size_t i = 0; i < 4; ++i) {
      presenter->charSprite[i] = engine::makeSprite("Stand" + std::to_string(i), "stand");
      for (std::size_t n = 0; n < 6; ++n) {
        (presenter->*kVehicleSprites[i])[n] = engine::makeSprite("V" + std::to_string(i) + std::to_string(n), "pose");
        (presenter->*kPropSprites[i])[n] = engine::makeSprite("P" + std::to_string(i) + std::to_string(n), "pose");
      }
    }
    for (const auto& [field, name] : kEffects) presenter->*field = make(std::string(name)).handle();
    presenter->tweeko = make("tweeko").handle();
    presenter->tweeko_New = make("tweeko_New").handle();
    for (std::string_view code : kCodes) addWalkStates(code);
    settle();
  }

  // Registers 13 states for a character: the plain walk, six vehicles and six props. For "Tobu"
  // these include "Tobu_Walk", "Tobu_BPlane_JP" and "Tobu_Chef_Walk_JP". The names have to match
  // what the presenter puts together, or play() finds no state and the pose stays as it was.
  void addWalkStates(std::string_view code) {
    const std::string c(code);
    addState(c + "_Walk");
    for (std::size_t n = 0; n < 6; ++n) {
      addState(c + "_" + std::string(kVehicleNames[n]) + "_" + std::string(kSuffix));
      addState(c + "_" + std::string(kPropNames[n]) + "_Walk_" + std::string(kSuffix));
    }
  }
  void addState(const std::string& name) {
    if (!animator->hasState(name)) animator->addState(name);
  }

  // Writes to the store alone; the test still has to run a refresh. The number is not checked,
  // which lets tests pass 0, 7 or -2.
  void wear(std::string_view code, std::string_view kind, std::int32_t number) {
    store.setString(keys::SelectedCharacter, code);
    store.setString(keys::VORPNAME, kind);
    store.setInt(keys::VechicleOrPropNumber, number);
  }

  // The effect objects shown, as " jet1 wingsMain".
  std::string effects() const {
    // Names come out in the order of kEffects, whatever order they were switched on in, so
    // expected strings must follow it: " wingsTobu wingsMain", not the reverse. With nothing shown
    // the result is empty.
    std::string out;
    for (const auto& [field, name] : kEffects) {
      if (shown(*(presenter->*field).get())) out += " " + std::string(name);
    }
    return out;
  }
  // The mouths shown, as " Tobu0 Tobu1".
  std::string shownMouths() const {
    std::string out;
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t m = 0; m < 2; ++m) {
        if (shown(*(mouths->*kMouths[i])[m].get())) out += " " + std::string(kCodes[i]) + std::to_string(m);
      }
    }
    return out;
  }
  // Starting with the eight mouths visible tells two outcomes apart: a refresh that chose mouths
  // has hidden the others, one that left them alone still shows eight.
  void showAllMouths() {
    for (auto member : kMouths) {
      for (auto& mouth : mouths->*member) mouth.get()->setActive(true);
    }
  }
  // With the effects switched on beforehand, a refresh passes only if it also hides those the
  // outfit does not use.
  void showAllEffects() {
    for (const auto& entry : kEffects) (presenter->*entry.first).get()->setActive(true);
  }

  // Set by the constructor and not owned here; the objects belong to the scene.
  WhichTweekoNeeds* mouths = nullptr;
  GameObject* checker = nullptr;
  ChangeCharacter* presenter = nullptr;
  engine::Animator* animator = nullptr;
  engine::SpriteRenderer* standing = nullptr;
};

// What each outfit shows beside the character, for a character of index `who`.
std::string expectedEffects(std::string_view kind, int number, std::size_t who) {
  // Numbers count from 1 as in the store: vehicle 5 is BFly and 4 is PCab; prop 6 is Magesain, 2
  // is Astro and 5 is FF.
  if (kind == "VECHICLE" && number == 5) return " fire";
  if (kind == "VECHICLE" && number == 4) return " bubbles";
  if (kind == "PROP" && number == 6) return " stick";
  // Index 1 is Tobu, the one character with three jets instead of one.
  if (kind == "PROP" && number == 2) return who == 1 ? " jet1 jet2 jet3" : " jet1";
  if (kind == "PROP" && number == 5) {
    // Listed by character index, with the shared wings last as in kEffects: index 3 gives "
    // wingsKiv wingsMain".
    const std::array<std::string_view, 4> own{" wingsDL", " wingsTobu", " wingsMipa", " wingsKiv"};
    return std::string(own[who]) + " wingsMain";
  }
  return "";
}

// Goes through 52 combinations: four characters, each with six vehicles, six props and no outfit.
TEST_F(PresenterTest, EveryCharacterAndOutfitPosesWithItsSpriteEffectsAndMouths) {
  // Activated once up front, so inside the loops each refresh comes from the direct call to
  // getCharacter().
  checker->setActive(true);
  for (std::size_t who = 0; who < 4; ++who) {
    const std::string code(kCodes[who]);
    for (std::string_view kind : {"VECHICLE", "PROP", "NONE"}) {
      for (int number = 1; number <= 6; ++number) {
        // Without an outfit the number plays no part, so one round is enough.
        if (kind == "NONE" && number > 1) break;
        SCOPED_TRACE(::testing::Message() << code << ' ' << kind << ' ' << number);
        showAllEffects();
        showAllMouths();
        // The two tweekos start the wrong way round, so the checks below hold only if the refresh
        // swaps them.
        presenter->tweeko_New.get()->setActive(true);
        presenter->tweeko.get()->setActive(false);
        wear(code, kind, number);
        presenter->getCharacter();

        const auto n = static_cast<std::size_t>(number - 1);
        // The plain walk and standing sprite are what "NONE" expects; the branches below replace
        // them for an outfit.
        std::string pose = code + "_Walk";
        SpriteRef sprite = presenter->charSprite[who];
        if (kind == "VECHICLE") {
          pose = code + "_" + std::string(kVehicleNames[n]) + "_JP";
          sprite = (presenter->*kVehicleSprites[who])[n];
        } else if (kind == "PROP") {
          pose = code + "_" + std::string(kPropNames[n]) + "_Walk_JP";
          sprite = (presenter->*kPropSprites[who])[n];
        }
        EXPECT_EQ(animator->currentState(), pose);
        EXPECT_EQ(standing->sprite, sprite);
        EXPECT_EQ(presenter->characterValue, static_cast<std::int32_t>(who));
        EXPECT_EQ(effects(), expectedEffects(kind, number, who));
        EXPECT_TRUE(shown(*presenter->tweeko.get()));
        EXPECT_FALSE(shown(*presenter->tweeko_New.get()));
        if (kind != "NONE") {
          // Only a pose change refreshes the mouths.
          const bool second = kind == "PROP" && number == 2;
          // A pose shows the character's first mouth, and prop 2 the second as well: Tobu as Astro
          // gives " Tobu0 Tobu1".
          EXPECT_EQ(shownMouths(), " " + code + "0" + (second ? " " + code + "1" : ""));
        } else {
          EXPECT_EQ(shownMouths(), " DL0 DL1 Tobu0 Tobu1 Mipa0 Mipa1 Kiv0 Kiv1");
        }
      }
    }
  }
  // A handle left unset or a state name put together wrongly would have left one of these lines in
  // the log.
  EXPECT_FALSE(support::logged("missing object"));
  EXPECT_FALSE(support::logged("animator has no state"));
}

TEST_F(PresenterTest, AnUnknownCharacterShowsDLWalkingWithTheOutfitsEffectsButNoOwnWings) {
  checker->setActive(true);
  // The code has to match exactly: "tobu" differs in case and "Kiv " in a trailing space. That is
  // why "tobu" with prop 2 gets one jet where "Tobu" gets three.
  struct Case {
    std::string_view code;
    std::string_view kind;
    int number;
    std::string_view effects;
  };
  const Case cases[] = {
      {"Zed", "PROP", 5, " wingsMain"}, {"tobu", "PROP", 2, " jet1"}, {"", "VECHICLE", 5, " fire"},
      {"Kiv ", "PROP", 6, " stick"},    {"", "NONE", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" " << c.kind << ' ' << c.number);
    showAllMouths();
    // Starts from an index other than the expected 0, so the check below proves that the refresh
    // resets it.
    presenter->characterValue = 3;
    wear(c.code, c.kind, c.number);
    presenter->getCharacter();
    EXPECT_EQ(animator->currentState(), "DL_Walk");
    EXPECT_EQ(standing->sprite, presenter->charSprite[0]);
    EXPECT_EQ(presenter->characterValue, 0);
    // Effects are not reset between cases, so each refresh must also hide what the case before it
    // showed.
    EXPECT_EQ(effects(), c.effects);
    EXPECT_EQ(shownMouths(), " DL0 DL1 Tobu0 Tobu1 Mipa0 Mipa1 Kiv0 Kiv1");
  }
}

TEST_F(PresenterTest, AnOutfitNumberOutsideOneToSixKeepsThePlainStandingSprite) {
  // A valid outfit first gives the animator a state that the invalid numbers below must leave in
  // place, and shows bubbles that they must clear.
  wear("Mipa", "VECHICLE", 4);
  checker->setActive(true);
  ASSERT_EQ(animator->currentState(), "Mipa_PCab_JP");
  for (std::string_view kind : {"VECHICLE", "PROP"}) {
    // 0 and 7 lie just outside the range; as indices they would be -1 and 6, either side of the
    // six sprites.
    for (int number : {0, 7, -2}) {
      SCOPED_TRACE(::testing::Message() << kind << ' ' << number);
      // Cleared so that the standing sprite can only be there because this refresh wrote it.
      standing->sprite = nullptr;
      wear("Mipa", kind, number);
      presenter->getCharacter();
      EXPECT_EQ(standing->sprite, presenter->charSprite[2]);
      EXPECT_EQ(animator->currentState(), "Mipa_PCab_JP");  // no pose state
      EXPECT_EQ(effects(), "");
      EXPECT_EQ(presenter->characterValue, 2);
    }
  }
}

TEST_F(PresenterTest, AnEmptySuffixLeavesTheStatesEndingInTheirSeparator) {
  presenter->whichCategory.clear();
  // The fixture's outfit states end in "JP", so the names without a suffix have to be added here;
  // the last underscore remains.
  addState("Kiv_BCab_");
  addState("Mipa_Chef_Walk_");
  checker->setActive(true);
  wear("Kiv", "VECHICLE", 3);
  presenter->getCharacter();
  EXPECT_EQ(animator->currentState(), "Kiv_BCab_");
  wear("Mipa", "PROP", 1);
  presenter->getCharacter();
  EXPECT_EQ(animator->currentState(), "Mipa_Chef_Walk_");
}

TEST_F(PresenterTest, TheRefreshRunsOnEveryActivationAndOnRequest) {
  wear("Tobu", "PROP", 2);
  checker->setActive(true);
  EXPECT_EQ(animator->currentState(), "Tobu_Astro_Walk_JP");

  checker->setActive(false);
  wear("Tobu", "VECHICLE", 6);
  checker->setActive(true);
  EXPECT_EQ(animator->currentState(), "Tobu_PFly_JP");

  // The 6 left in the store is ignored once the kind is "NONE", so the plain walk returns.
  wear("Tobu", "NONE", 6);
  presenter->characterFromCubby();
  EXPECT_EQ(animator->currentState(), "Tobu_Walk");
  EXPECT_EQ(standing->sprite, presenter->charSprite[1]);
}

TEST_F(PresenterTest, TheMouthSelectorRunsWhenItsObjectIsActivated) {
  GameObject& mouthsObject = mouths->gameObject();
  // The selector chooses on activation, so its object is off while the store and the mouths are
  // prepared.
  mouthsObject.setActive(false);
  wear("Kiv", "PROP", 2);
  showAllMouths();
  mouthsObject.setActive(true);
  EXPECT_EQ(shownMouths(), " Kiv0 Kiv1");

  // The mouths are not all shown again here: Kiv1 is still visible from prop 2, and this
  // activation has to hide it.
  mouthsObject.setActive(false);
  wear("Kiv", "VECHICLE", 2);  // the second mouth belongs to prop 2 only
  mouthsObject.setActive(true);
  EXPECT_EQ(shownMouths(), " Kiv0");
}

class WingsTest : public support::SceneFixture {};

TEST_F(WingsTest, PlacesItsObjectWhereKivsWingsGoWhoeverIsSelected) {
  store.setString(keys::SelectedCharacter, "Tobu");
  GameObject& parent = make("Body");
  // The offset parent tells world from local placement: Kiv's position set locally would end at
  // (11.5, 18, 5) instead of (1.5, -2, 0).
  parent.transform().setLocalPosition({10.0f, 20.0f, 5.0f});
  GameObject& wingsObject = make("Wings", &parent);
  auto& wings = wingsObject.addBehaviour<cubby::WingsRotationAngle>();
  wings.KivPosition = {1.5f, -2.0f};
  // Tobu is the selected character, so his far-off values would show up at once if the selection
  // counted.
  wings.TobuPosition = {100.0f, 100.0f};
  wings.KivScale = {0.5f, 0.75f};
  wings.TobuScale = {3.0f, 3.0f};
  // The fields have to be filled in before this, because the wings are placed once, when the
  // object joins the scene.
  settle();

  const engine::Vec3 at = wingsObject.transform().position();
  EXPECT_NEAR(at.x, 1.5f, 1e-4f);
  EXPECT_NEAR(at.y, -2.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  // Kiv's scale has just x and y; the z scale comes out as 0.
  EXPECT_EQ(wingsObject.transform().localScale(), (engine::Vec3{0.5f, 0.75f, 0.0f}));

  // Only when created: a later activation leaves the wings where they are.
  wingsObject.transform().setLocalPosition({});
  wingsObject.setActive(false);
  wingsObject.setActive(true);
  EXPECT_EQ(wingsObject.transform().localPosition(), (engine::Vec3{}));
}

}  // namespace
