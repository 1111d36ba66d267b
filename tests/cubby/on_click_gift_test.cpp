/*
 * Builds the cubby's dress-up scene and checks what it draws for the character, outfit kind and
 * number in the store, and what a tap on a gift writes back there. The fixture wires pictures,
 * panels, shadows and effects while the dress-up object is off; a test writes the store with
 * wear(), draws first with open() and then calls redraw() after each further change. Table tests
 * keep one scene for all their rows, so they first reset whatever a redraw may leave alone. Tap
 * tests call changeVehicle(), which stores the outfit of the tapped picture, redraws and starts a
 * panel's voice.
 */
#include "cubby/on_click_gift.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cubby/cubby_vocabulary.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "model/character_states.hpp"
#include "model/store_keys.hpp"
#include "shell/change_clips.hpp"
#include "tests/cubby/cubby_test_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using cubby::OnClickGift;
using cubby_test::describe;
using cubby_test::handleOf;
using cubby_test::shown;
using engine::Animator;
using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Quat;
using engine::SpriteRef;
using engine::Vec3;
namespace keys = model::keys;
namespace states = model::states;

// Neither transparent nor opaque, so a test can tell an opacity that was set to 1 from one that
// was left alone.
constexpr float kSceneAlpha = 0.25f;
// Differs from all the wing positions the tests expect, so wings still standing here were not
// moved.
constexpr Vec3 kWingsStart{5.0f, 6.0f, 0.0f};
// The start position, scale and turn of a jet all differ from the values a placed jet gets, so an
// untouched jet can be recognised by each of them.
constexpr Vec3 kJetStart{1.0f, 2.0f, 3.0f};
constexpr Vec3 kJetStartScale{1.0f, 1.0f, 1.0f};
constexpr float kJetStartTurn = 45.0f;

// The cubby's dress-up with every object, picture and panel item the scene gives it. The dress-up
// object starts switched off, so a test writes the store first and then opens the cubby.
class DressUpTest : public support::SceneFixture {
protected:
  // Three views of one gift in a panel: the image carries the picture and the worn mark, and the
  // button is what a tap hands to changeVehicle().
  struct PanelItem {
    GameObject* object;
    Image* image;
    Button* button;
  };

  DressUpTest() {
    dressUp = &make("DressUp");
    // Off before the behaviour is added, so that nothing is drawn until open(), when the wiring is
    // complete and the test has filled the store.
    dressUp->setActive(false);
    gift = &dressUp->addBehaviour<OnClickGift>();

    character = &make("Character");
    characterImage = &character->addBehaviour<Image>(engine::makeSprite("Standing", "standing"));
    gift->Character = character->handle();

    changer = &make("VehicleOrPropChanger");
    changerImage = &changer->addBehaviour<Image>();
    changerImage->setAlpha(kSceneAlpha);
    changerAnimator = &changer->addBehaviour<Animator>();
    // These are all the states the outfit animator knows. A redraw that asks for another name is
    // caught through the log line "animator has no state".
    for (std::string_view state : {states::Character_UpDown, states::FireFighter_Cubby_Stop,
                                   std::string_view("FireFighter_Cubby"), std::string_view("Tobu_FireFighter_Cubby")}) {
      changerAnimator->addState(std::string(state));
    }
    gift->VehicleOrPropChanger = changer->handle();

    GameObject& shadows = make("Shadows");
    shadowsAnimator = &shadows.addBehaviour<Animator>();
    for (std::string_view state : {states::Shadows_UpDown, states::Shadows_Stop, std::string_view("Idle")}) {
      shadowsAnimator->addState(std::string(state));
    }
    gift->shadowsAnimation = handleOf(*shadowsAnimator);

    fillPictureSets();
    // Item i stands for gift number i + 1, and its picture's name ends in that number:
    // propItems[4] shows "Prop5", which a tap stores as prop 5.
    for (std::size_t i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i + 1);
      vehicleItems[i] = panelItem("Vehicle" + n);  // eight characters, like every vehicle picture
      propItems[i] = panelItem("Prop" + n);
      gift->VehicleObjs[i] = handleOf(*vehicleItems[i].image);
      gift->PropObjs[i] = handleOf(*propItems[i].image);
    }
    // The order is DL, Tobu, Mipa, Kiv; the tests pick the expected plain picture by this index.
    for (std::size_t i = 0; i < 4; ++i) {
      charSprites[i] = engine::makeSprite("Plain" + std::to_string(i), "plain");
      gift->charSprite[i] = charSprites[i];
    }

    vehiclesPanel = voicedPanel("VehiclesPanel", vehiclesVoice, vehiclesClips);
    gift->vehiclesPanelObject = vehiclesPanel->handle();
    propsPanel = voicedPanel("PropsPanel", propsVoice, propsClips);
    gift->propPanelObject = propsPanel->handle();

    gift->vehicleTweeko = object("vehicleTweeko", vehicleTweeko);
    gift->propTweeko = object("propTweeko", propTweeko);
    gift->bigShadow = object("bigShadow", bigShadow);
    gift->smallShadow = object("smallShadow", smallShadow);
    gift->smallShadow_Tobu = object("smallShadow_Tobu", smallShadowTobu);
    gift->smallShadowOfVehicles = object("smallShadowOfVehicles", smallShadowOfVehicles);
    gift->fireWings = object("fireWings", fireWings);
    fireWings->transform().setLocalPosition(kWingsStart);
    gift->bubbles = object("bubbles", bubbles);
    gift->rocketFire = object("rocketFire", rocketFire);
    gift->backBtn = object("backBtn", backBtn);
    gift->shadowsAll = object("shadowsAll", shadowsAll);
    // Both start hidden, so that seeing them after open() proves the activation switched them on.
    backBtn->setActive(false);
    shadowsAll->setActive(false);
    gift->planeFire = object("planeFire", planeFire);
    for (std::size_t i = 0; i < 3; ++i) {
      gift->Astro_Thrust[i] = object("Astro_Thrust" + std::to_string(i), astroThrust[i]);
      resetJet(i);
    }
    gift->WandEffect = object("WandEffect", wandEffect);
    settle();
  }

  void fillPictureSets() {
    // Gives all 48 outfit pictures different names, so a match proves both the set and the place
    // in it. Tobu's props are set 3, for example, so his prop 5 is "Outfit3_4".
    const std::array<OnClickGift::PictureSet OnClickGift::*, 8> sets{
        &OnClickGift::KivVehicles,  &OnClickGift::KivProps,  &OnClickGift::TobuVehicles,   &OnClickGift::TobuProps,
        &OnClickGift::MipaVehicles, &OnClickGift::MpiaProps, &OnClickGift::DrumloVehicles, &OnClickGift::DrumloProps};
    int set = 0;
    for (auto member : sets) {
      for (std::size_t i = 0; i < 6; ++i) {
        (gift->*member)[i] = engine::makeSprite("Outfit" + std::to_string(set) + "_" + std::to_string(i), "outfit");
      }
      ++set;
    }
  }

  // Makes a panel with a voice and its lines, returns the panel and hands the other two back
  // through the reference parameters.
  GameObject* voicedPanel(const std::string& name, engine::AudioSource*& voice, shell::ChangeClips*& clips) {
    GameObject& panel = make(name);
    voice = &panel.addBehaviour<engine::AudioSource>();
    clips = &panel.addBehaviour<shell::ChangeClips>();
    // More than one line is needed, or moving on to the next could not be told from staying on the
    // same one.
    for (int line = 0; line < 3; ++line) {
      clips->clips.push_back(engine::makeAudioClip(name + " line " + std::to_string(line), 1.0f));
    }
    return &panel;
  }

  PanelItem panelItem(const std::string& pictureName) {
    GameObject& item = make(pictureName + " item");
    Image& image = item.addBehaviour<Image>(engine::makeSprite(pictureName, "gift"));
    Button& button = item.addBehaviour<Button>();
    return {&item, &image, &button};
  }

  // Stores the pointer for the test and returns the handle for the behaviour's field, so one
  // statement wires both to the same object.
  engine::Handle<GameObject> object(const std::string& name, GameObject*& out) {
    out = &make(name);
    return out->handle();
  }

  // Puts back the place, turn and size but not whether the jet is shown. The jet object must have
  // been made already.
  void resetJet(std::size_t i) {
    engine::Transform& jet = astroThrust[i]->transform();
    jet.setLocalPosition(kJetStart);
    jet.setLocalRotation(Quat::aroundZ(kJetStartTurn));
    jet.setLocalScale(kJetStartScale);
  }

  // Leaves "CHARRESET" alone. When that is not "YES" and the dress-up remembers a picture, the
  // next redraw replaces the kind and number written here with those of the picture.
  void wear(std::string_view code, std::string_view kind, std::int32_t number) {
    store.setString(keys::SelectedCharacter, code);
    store.setString(keys::VORPNAME, kind);
    store.setInt(keys::VechicleOrPropNumber, number);
  }
  // Draws only when the object goes from off to on. Once it is open, a test has to call redraw()
  // to see a change of the store.
  void open() { dressUp->setActive(true); }
  void redraw() { gift->ChangeCharacterSprite(); }

  // A redraw with an outfit adds its own mark without clearing older ones, so a test that expects
  // a single mark calls this before each row.
  void whitenAllItems() {
    for (std::size_t i = 0; i < 6; ++i) {
      vehicleItems[i].image->color = Color::white();
      propItems[i].image->color = Color::white();
    }
  }
  // Shows every object a redraw switches, so that a test sees the ones it hides.
  void showEverything() {
    // Leaves out the wings, the back button and the common shadow object, which the tests check in
    // other ways.
    for (GameObject* o : {vehicleTweeko, propTweeko, bigShadow, smallShadow, smallShadowTobu, smallShadowOfVehicles,
                          bubbles, rocketFire, planeFire, wandEffect, astroThrust[0], astroThrust[1], astroThrust[2]}) {
      o->setActive(true);
    }
  }
  // The items carrying the worn mark, as "V3 P5".
  std::string wornItems() const {
    // Goes by number, with the vehicle before the prop of the same number, and puts a space before
    // each entry: vehicle 4 and prop 5 read " V4 P5".
    std::string worn;
    for (std::size_t i = 0; i < 6; ++i) {
      if (vehicleItems[i].image->color == cubby::kWornMark) worn += " V" + std::to_string(i + 1);
      if (propItems[i].image->color == cubby::kWornMark) worn += " P" + std::to_string(i + 1);
    }
    return worn;
  }
  // Stricter than an empty wornItems(), since any other tint fails too.
  bool allItemsWhite() const {
    for (std::size_t i = 0; i < 6; ++i) {
      if (vehicleItems[i].image->color != Color::white() || propItems[i].image->color != Color::white()) return false;
    }
    return true;
  }

  // The pointers below are set by the constructor and own nothing. They let a test look at the
  // scene directly instead of going through the fields of the behaviour under test.
  GameObject* dressUp = nullptr;
  OnClickGift* gift = nullptr;
  GameObject* character = nullptr;
  Image* characterImage = nullptr;
  GameObject* changer = nullptr;
  Image* changerImage = nullptr;
  Animator* changerAnimator = nullptr;
  Animator* shadowsAnimator = nullptr;
  std::array<PanelItem, 6> vehicleItems{};
  std::array<PanelItem, 6> propItems{};
  // Kept apart from the behaviour's own array, so the expected picture does not come from the
  // object being tested.
  std::array<SpriteRef, 4> charSprites;
  GameObject* vehiclesPanel = nullptr;
  GameObject* propsPanel = nullptr;
  engine::AudioSource* vehiclesVoice = nullptr;
  engine::AudioSource* propsVoice = nullptr;
  shell::ChangeClips* vehiclesClips = nullptr;
  shell::ChangeClips* propsClips = nullptr;
  GameObject* vehicleTweeko = nullptr;
  GameObject* propTweeko = nullptr;
  GameObject* bigShadow = nullptr;
  GameObject* smallShadow = nullptr;
  GameObject* smallShadowTobu = nullptr;
  GameObject* smallShadowOfVehicles = nullptr;
  GameObject* fireWings = nullptr;
  GameObject* bubbles = nullptr;
  GameObject* rocketFire = nullptr;
  GameObject* backBtn = nullptr;
  GameObject* shadowsAll = nullptr;
  GameObject* planeFire = nullptr;
  std::array<GameObject*, 3> astroThrust{};
  GameObject* wandEffect = nullptr;
};

TEST_F(DressUpTest, AFreshStoreShowsThePlainCharacterWithEveryWornMarkCleared) {
  store.setString(keys::SelectedCharacter, "Mipa");
  // Prop 3 and vehicle 6 are updated before the opening, to give it marks to clear. On untouched
  // items the check for white would prove little.
  gift->PropUpdateInPanel(*propItems[2].image);
  gift->PropUpdateInPanel(*vehicleItems[5].image);
  open();

  EXPECT_TRUE(shown(*backBtn));
  EXPECT_TRUE(shown(*shadowsAll));
  EXPECT_TRUE(shown(*character));
  EXPECT_FALSE(shown(*changer));
  EXPECT_EQ(characterImage->sprite, charSprites[2]);
  EXPECT_TRUE(allItemsWhite());
  // With no kind stored, the prop side's voice and the small shadow are the default.
  EXPECT_TRUE(shown(*propTweeko));
  EXPECT_FALSE(shown(*vehicleTweeko));
  EXPECT_TRUE(shown(*smallShadow));
  EXPECT_FALSE(shown(*bigShadow));
  // Drawing a fresh store must not write an outfit kind into it.
  EXPECT_FALSE(store.hasKey(keys::VORPNAME));
  EXPECT_FALSE(support::logged("missing object"));
}

TEST_F(DressUpTest, WithoutAnOutfitEachCharacterShowsItsPlainPicture) {
  struct Case {
    std::string_view code;
    std::string_view kind;
    int plainPicture;  // -1: the character image keeps the scene's picture
    bool tobuShadow;
  };
  // The codes are matched with their case: "kiv" finds neither a plain picture nor an outfit,
  // although its kind and number would be valid for "Kiv".
  const Case cases[] = {
      {"DL", "NONE", 0, false},    {"Tobu", "NONE", 1, true}, {"Mipa", "", 2, false},
      {"Kiv", "VEHICLE", 3, false},  // the gift kind's word is no outfit
      {"kiv", "PROP", -1, false},    // no character: no outfit row either
      {"", "VECHICLE", -1, false},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" \"" << c.kind << '"');
    // Emptied for each row, so that an image still empty afterwards shows that the redraw set no
    // picture.
    characterImage->sprite = nullptr;
    // Number 3 is a valid gift, so it is the kind or the code that keeps the outfit away, not the
    // number.
    wear(c.code, c.kind, 3);
    redraw();
    EXPECT_TRUE(shown(*character));
    EXPECT_FALSE(shown(*changer));
    EXPECT_EQ(characterImage->sprite, c.plainPicture < 0 ? nullptr : charSprites[static_cast<std::size_t>(c.plainPicture)]);
    EXPECT_EQ(shown(*smallShadowTobu), c.tobuShadow);
    // The stored kind counts even without a character: an empty code with "VECHICLE" draws no
    // outfit, yet the small shadow stays hidden.
    EXPECT_EQ(shown(*smallShadow), !c.tobuShadow && c.kind != "VECHICLE");
  }
}

TEST_F(DressUpTest, EveryCharacterKindAndNumberDrawsItsOutfitPicture) {
  struct Row {
    std::string_view code;
    std::string_view kind;
    OnClickGift::PictureSet OnClickGift::*pictures;
    // False only for Mipa's props, where a redraw keeps the opacity the scene gave the image.
    bool opaque;
    // Where the wings must stand after the redraw; empty for vehicles, which leave them where they
    // were.
    std::optional<Vec3> wings;
  };
  const Row rows[] = {
      {"Kiv", "VECHICLE", &OnClickGift::KivVehicles, true, std::nullopt},
      {"Kiv", "PROP", &OnClickGift::KivProps, true, Vec3{-70.0f, 240.0f, 0.0f}},
      {"Tobu", "VECHICLE", &OnClickGift::TobuVehicles, true, std::nullopt},
      {"Tobu", "PROP", &OnClickGift::TobuProps, true, Vec3{-90.0f, 285.0f, 0.0f}},
      {"Mipa", "VECHICLE", &OnClickGift::MipaVehicles, true, std::nullopt},
      {"Mipa", "PROP", &OnClickGift::MpiaProps, false, Vec3{-30.0f, 220.0f, 0.0f}},
      {"DL", "VECHICLE", &OnClickGift::DrumloVehicles, true, std::nullopt},
      {"DL", "PROP", &OnClickGift::DrumloProps, true, Vec3{-70.0f, 210.0f, 0.0f}},
  };
  open();
  for (const Row& row : rows) {
    for (int number = 1; number <= 6; ++number) {
      SCOPED_TRACE(::testing::Message() << row.code << ' ' << row.kind << ' ' << number);
      // These three resets make each of the 48 draws stand alone. Without them the opacity, wing
      // position or mark of an earlier row could pass for this one's.
      changerImage->setAlpha(kSceneAlpha);
      fireWings->transform().setLocalPosition(kWingsStart);
      whitenAllItems();
      wear(row.code, row.kind, number);
      redraw();

      EXPECT_FALSE(shown(*character));
      EXPECT_TRUE(shown(*changer));
      EXPECT_EQ(changerImage->sprite, (gift->*row.pictures)[static_cast<std::size_t>(number - 1)]);
      EXPECT_EQ(changerImage->color.a, row.opaque ? 1.0f : kSceneAlpha);
      const bool riding = row.kind == "VECHICLE";
      // Exactly one item may carry the mark, and it must be in the panel of the worn kind.
      EXPECT_EQ(wornItems(), (riding ? " V" : " P") + std::to_string(number));
      const Vec3 wings = fireWings->transform().localPosition();
      EXPECT_EQ(wings, row.wings.value_or(kWingsStart)) << describe(wings);
    }
  }
  EXPECT_FALSE(support::logged("missing object"));
}

// The outfit and its shadow move or rest together: vehicles 1, 4 and 5 and props 2, 4 and 6 go up
// and down, the others stand still. Prop 5 is the exception, with a state of its own over a
// resting shadow, and Tobu has his own version of that state.
TEST_F(DressUpTest, OutfitAndShadowStatesFollowTheNumber) {
  struct Case {
    std::string_view code;
    std::string_view kind;
    int number;
    std::string_view outfitState;
    std::string_view shadowState;
  };
  const std::string_view upDown = states::Character_UpDown;
  const std::string_view stop = states::FireFighter_Cubby_Stop;
  const Case cases[] = {
      {"Kiv", "VECHICLE", 1, upDown, states::Shadows_UpDown},
      {"Kiv", "VECHICLE", 2, stop, states::Shadows_Stop},
      {"Kiv", "VECHICLE", 3, stop, states::Shadows_Stop},
      {"Kiv", "VECHICLE", 4, upDown, states::Shadows_UpDown},
      {"Kiv", "VECHICLE", 5, upDown, states::Shadows_UpDown},
      {"Kiv", "VECHICLE", 6, stop, states::Shadows_Stop},
      {"Kiv", "PROP", 1, stop, states::Shadows_Stop},
      {"Kiv", "PROP", 2, upDown, states::Shadows_UpDown},
      {"Kiv", "PROP", 3, stop, states::Shadows_Stop},
      {"Kiv", "PROP", 4, upDown, states::Shadows_UpDown},
      {"Kiv", "PROP", 5, "FireFighter_Cubby", states::Shadows_Stop},
      {"Kiv", "PROP", 6, upDown, states::Shadows_UpDown},
      {"Tobu", "PROP", 5, "Tobu_FireFighter_Cubby", states::Shadows_Stop},
      {"Tobu", "VECHICLE", 5, upDown, states::Shadows_UpDown},
      {"DL", "PROP", 5, "FireFighter_Cubby", states::Shadows_Stop},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << ' ' << c.kind << ' ' << c.number);
    wear(c.code, c.kind, c.number);
    redraw();
    EXPECT_EQ(changerAnimator->currentState(), c.outfitState);
    EXPECT_EQ(shadowsAnimator->currentState(), c.shadowState);
  }
  // One check after the loop covers every row: no state was asked for that the two animators lack.
  EXPECT_FALSE(support::logged("animator has no state"));
}

TEST_F(DressUpTest, ShadowsVoicesAndEffectsSuitTheOutfit) {
  struct Case {
    std::string_view code;
    std::string_view kind;
    int number;
    // There is no column for the prop voice, because it must be the opposite of the vehicle voice.
    bool vehicleVoice, bigShadow, smallShadow, smallVehicleShadow, tobuShadow;
    // Follows only the first jet; the test of prop 2 covers all three. Vehicle 5 is the one row
    // here with two effects, rocket fire and plane fire.
    bool bubbles, rocketFire, planeFire, wand, firstJet;
  };
  const Case cases[] = {
      // code  kind       n  voiceV big    small  smallV tobu   bubbl  rocket plane  wand   jet
      {"Kiv", "VECHICLE", 1, true, false, false, true, false, false, false, false, false, false},
      {"Kiv", "VECHICLE", 2, true, true, false, false, false, false, false, false, false, false},
      {"Kiv", "VECHICLE", 4, true, true, false, false, false, true, false, false, false, false},
      {"Kiv", "VECHICLE", 5, true, true, false, false, false, false, true, true, false, false},
      {"Tobu", "VECHICLE", 1, true, false, false, true, false, false, false, false, false, false},
      {"Kiv", "PROP", 1, false, false, true, false, false, false, false, false, false, false},
      {"Kiv", "PROP", 2, false, false, true, false, false, false, false, false, false, true},
      {"Kiv", "PROP", 5, false, false, true, false, false, false, false, false, false, false},
      {"Kiv", "PROP", 6, false, false, true, false, false, false, false, false, true, false},
      {"Tobu", "PROP", 5, false, false, false, false, true, false, false, false, false, false},
      {"Tobu", "PROP", 6, false, false, false, false, true, false, false, false, true, false},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << ' ' << c.kind << ' ' << c.number);
    // Everything is on before the redraw, so a false column proves that the redraw hid the object,
    // and a true one that it kept it shown.
    showEverything();
    wear(c.code, c.kind, c.number);
    redraw();
    EXPECT_EQ(shown(*vehicleTweeko), c.vehicleVoice);
    EXPECT_EQ(shown(*propTweeko), !c.vehicleVoice);
    EXPECT_EQ(shown(*bigShadow), c.bigShadow);
    EXPECT_EQ(shown(*smallShadow), c.smallShadow);
    EXPECT_EQ(shown(*smallShadowOfVehicles), c.smallVehicleShadow);
    EXPECT_EQ(shown(*smallShadowTobu), c.tobuShadow);
    EXPECT_EQ(shown(*bubbles), c.bubbles);
    EXPECT_EQ(shown(*rocketFire), c.rocketFire);
    EXPECT_EQ(shown(*planeFire), c.planeFire);
    EXPECT_EQ(shown(*wandEffect), c.wand);
    EXPECT_EQ(shown(*astroThrust[0]), c.firstJet);
  }
}

TEST_F(DressUpTest, TheWandStandsBesideTheCharacter) {
  struct Case {
    std::string_view code;
    Vec3 at;
  };
  // Only Tobu has a place of his own. The unknown "Zed" shows that the other place is the fallback
  // and does not need a known character.
  const Case cases[] = {{"Tobu", {220.0f, 0.0f, 0.0f}},
                        {"Kiv", {260.0f, 50.0f, 0.0f}},
                        {"DL", {260.0f, 50.0f, 0.0f}},
                        {"Zed", {260.0f, 50.0f, 0.0f}}};
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Back to the origin each time, or the last three rows, which share one position, could pass
    // on what the row before them left.
    wandEffect->transform().setLocalPosition({});
    wear(c.code, "PROP", 6);
    redraw();
    EXPECT_TRUE(shown(*wandEffect));
    EXPECT_EQ(wandEffect->transform().localPosition(), c.at) << describe(wandEffect->transform().localPosition());
  }
}

TEST_F(DressUpTest, Prop2PlacesTheJetFireForEachCharacter) {
  struct Jet {
    bool shown;
    std::optional<Vec3> at;  // nullopt: left where the scene put it
    float turn;
  };
  struct Case {
    std::string_view code;
    std::array<Jet, 3> jets;
  };
  // A hidden jet has no position either, so the loop also checks that the redraw did not move it.
  const Jet hidden{false, std::nullopt, 0.0f};
  // Shown, but left where the scene put it: Tobu's third jet, and the first jet of an unknown
  // character.
  const Jet unmoved{true, std::nullopt, 0.0f};
  const Case cases[] = {
      {"Kiv", {{{true, Vec3{-110.0f, -223.0f, 0.0f}, -16.0f}, hidden, hidden}}},
      {"Tobu",
       {{{true, Vec3{-204.0f, -447.0f, 0.0f}, 0.0f}, {true, Vec3{-42.0f, -456.0f, 0.0f}, 0.0f}, unmoved}}},
      {"Mipa", {{{true, Vec3{-106.0f, -223.0f, 0.0f}, -22.0f}, hidden, hidden}}},
      {"DL", {{{true, Vec3{-130.0f, -218.0f, 0.0f}, -22.0f}, hidden, hidden}}},
      {"Zed", {{unmoved, hidden, hidden}}},
  };
  open();
  for (const Case& c : cases) {
    // Only the transforms are reset. Tobu's row leaves three jets showing, so Mipa's row after it
    // also proves that the other two are hidden again.
    for (std::size_t i = 0; i < 3; ++i) resetJet(i);
    wear(c.code, "PROP", 2);
    redraw();
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << c.code << " jet " << i);
      const Jet& jet = c.jets[i];
      const engine::Transform& fire = astroThrust[i]->transform();
      EXPECT_EQ(shown(*astroThrust[i]), jet.shown);
      if (jet.at) {
        EXPECT_EQ(fire.localPosition(), *jet.at) << describe(fire.localPosition());
        // Both sides come from aroundZ() with the same angle, so an exact comparison is in order.
        EXPECT_EQ(fire.localRotation(), Quat::aroundZ(jet.turn));
        EXPECT_EQ(fire.localScale(), (Vec3{0.8f, 0.8f, 0.0f}));
      } else {
        EXPECT_EQ(fire.localPosition(), kJetStart);
        EXPECT_EQ(fire.localRotation(), Quat::aroundZ(kJetStartTurn));
        EXPECT_EQ(fire.localScale(), kJetStartScale);
      }
    }
  }
}

TEST_F(DressUpTest, TheRememberedPictureIsStoredOnlyOnceTheChildHasTappedSinceTheCharacterPick) {
  wear("DL", "NONE", 0);
  // A picture is remembered before the opening, yet the outfit in the store has to stay "NONE".
  gift->vechOrPropSprite = engine::makeSprite("Prop3", "gift");
  open();  // "CHARRESET" absent reads as "YES"
  EXPECT_EQ(store.getString(keys::VORPNAME), "NONE");
  EXPECT_EQ(store.getInt(keys::VechicleOrPropNumber), 0);
  EXPECT_TRUE(shown(*character));

  struct Case {
    std::string_view charReset;
    std::string_view picture;
    std::string_view storedKind;
    std::int32_t storedNumber;
  };
  // With "NO", the picture "Prop3" turns the stored "NONE", 0 into "PROP", 3, while "Vehicle5"
  // gives "VECHICLE", 5. With "YES" the same pictures change nothing.
  const Case cases[] = {
      {"YES", "Prop3", "NONE", 0},
      {"YES", "Vehicle5", "NONE", 0},
      {"NO", "Prop3", "PROP", 3},
      {"NO", "Vehicle5", "VECHICLE", 5},
      {"NO", "LongVehicle2", "VECHICLE", 2},  // eight characters or more count as a vehicle here
      {"maybe", "Prop6", "PROP", 6},           // only "YES" holds the outfit back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.charReset << ' ' << c.picture);
    store.setString(keys::CHARRESET, c.charReset);
    // Written anew for each row, since a row that stores an outfit would otherwise leave it to the
    // next one.
    wear("DL", "NONE", 0);
    gift->vechOrPropSprite = engine::makeSprite(std::string(c.picture), "gift");
    redraw();
    EXPECT_EQ(store.getString(keys::VORPNAME), c.storedKind);
    EXPECT_EQ(store.getInt(keys::VechicleOrPropNumber), c.storedNumber);
    // The redraw that stores the outfit also draws it: the plain character disappears in the same
    // call.
    EXPECT_EQ(shown(*character), c.storedKind == "NONE");
  }
}

TEST_F(DressUpTest, AnOutfitNumberOutsideOneToSixDrawsNoOutfitPictureMarkOrState) {
  struct Case {
    std::string_view kind;
    std::int32_t number;
    bool bigShadow;
    bool smallVehicleShadow;
  };
  // Among vehicles 7 takes the big shadow, while 0 and -1 take the small one that belongs to
  // vehicle 1. The last row tries the largest 32-bit number.
  const Case cases[] = {
      {"VECHICLE", 7, true, false}, {"VECHICLE", 0, false, true}, {"VECHICLE", -1, false, true},
      {"PROP", 0, false, false},    {"PROP", 7, false, false},    {"PROP", 2147483647, false, false},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << ' ' << c.number);
    // Emptied here, so that the "no gift number" line has to come from this row.
    support::clearLoggedLines();
    wear("DL", "VECHICLE", 1);  // a floating outfit first, so a stray state would show
    redraw();
    // The picture of DL's vehicle 1, which the invalid number must leave in place.
    const SpriteRef before = changerImage->sprite;
    fireWings->transform().setLocalPosition(kWingsStart);
    whitenAllItems();

    wear("DL", c.kind, c.number);
    redraw();
    EXPECT_EQ(changerImage->sprite, before);
    EXPECT_TRUE(allItemsWhite());
    // Both animators stay in the states that vehicle 1 started; an invalid number must not even
    // stop them.
    EXPECT_EQ(changerAnimator->currentState(), states::Character_UpDown);
    EXPECT_EQ(shadowsAnimator->currentState(), states::Shadows_UpDown);
    EXPECT_TRUE(support::logged("no gift number"));
    // The rest of the redraw still happens.
    const bool riding = c.kind == "VECHICLE";
    EXPECT_FALSE(shown(*character));
    EXPECT_EQ(shown(*vehicleTweeko), riding);
    EXPECT_EQ(shown(*bigShadow), c.bigShadow);
    EXPECT_EQ(shown(*smallShadowOfVehicles), c.smallVehicleShadow);
    EXPECT_EQ(shown(*smallShadow), !riding);
    const Vec3 dlPropWings{-70.0f, 210.0f, 0.0f};
    // The wings' place depends on the character and the kind but not on the number, so an invalid
    // prop still moves them.
    EXPECT_EQ(fireWings->transform().localPosition(), riding ? kWingsStart : dlPropWings);
  }
}

TEST_F(DressUpTest, ATapDressesTheCharacterStoresTheOutfitAndSpeaks) {
  store.setString(keys::CHARRESET, "YES");
  wear("Tobu", "NONE", 0);
  open();

  // Kept to show that the tap moved on to another line before speaking.
  const engine::AudioClipRef lineBefore = propsClips->selectedClip;
  gift->changeVehicle(*propItems[4].button);

  EXPECT_EQ(store.getString(keys::SomeThingHappend), "YES");
  // The tap itself lifts the hold set by "YES" above. While that held, a redraw would not store
  // the tapped picture.
  EXPECT_EQ(store.getString(keys::CHARRESET), "NO");
  EXPECT_EQ(store.getString(keys::VORPNAME), "PROP");
  EXPECT_EQ(store.getInt(keys::VechicleOrPropNumber), 5);
  // The dress-up remembers the panel's gift picture, while the changer shows the character's own
  // outfit picture for the same number.
  EXPECT_EQ(gift->vechOrPropSprite, propItems[4].image->sprite);
  EXPECT_EQ(gift->vechicleOrPropName, "PROP");
  EXPECT_EQ(gift->number, 5);
  EXPECT_EQ(changerImage->sprite, gift->TobuProps[4]);
  EXPECT_EQ(changerAnimator->currentState(), "Tobu_FireFighter_Cubby");
  EXPECT_EQ(shadowsAnimator->currentState(), states::Shadows_Stop);
  EXPECT_EQ(fireWings->transform().localPosition(), (Vec3{-90.0f, 285.0f, 0.0f}));
  EXPECT_EQ(wornItems(), " P5");
  // The prop panel's voice moves on to its next line and says it.
  EXPECT_NE(propsClips->selectedClip, lineBefore);
  EXPECT_EQ(propsVoice->clip(), propsClips->selectedClip);
  EXPECT_TRUE(propsVoice->isPlaying());
  EXPECT_FALSE(vehiclesVoice->isPlaying());

  // Stopped by hand, so that its silence after the next tap shows that a vehicle tap leaves the
  // prop voice alone.
  propsVoice->stop();
  gift->changeVehicle(*vehicleItems[3].button);
  EXPECT_EQ(store.getString(keys::VORPNAME), "VECHICLE");
  EXPECT_EQ(store.getInt(keys::VechicleOrPropNumber), 4);
  EXPECT_EQ(gift->vechicleOrPropName, "VECHICLE");
  EXPECT_EQ(changerImage->sprite, gift->TobuVehicles[3]);
  EXPECT_TRUE(vehiclesVoice->isPlaying());
  EXPECT_FALSE(propsVoice->isPlaying());
  // A redraw with an outfit only adds its own mark; the panel's fade operation clears the others.
  EXPECT_EQ(wornItems(), " V4 P5");
}

TEST_F(DressUpTest, ATapMakesTheOutfitOpaqueEvenForMipasProps) {
  // The tap sets the opacity itself, whatever the character, whereas a plain redraw leaves it
  // alone for this one set of pictures.
  wear("Mipa", "PROP", 3);
  open();
  EXPECT_EQ(changerImage->color.a, kSceneAlpha);  // opening keeps the scene's opacity for her props

  changerImage->setAlpha(kSceneAlpha);
  gift->changeVehicle(*propItems[0].button);
  EXPECT_EQ(changerImage->color.a, 1.0f);
  EXPECT_EQ(changerImage->sprite, gift->MpiaProps[0]);
}

TEST_F(DressUpTest, ATapOnAPictureThatNamesNoGiftDressesNothing) {
  store.setString(keys::CHARRESET, "YES");
  wear("Kiv", "NONE", 0);
  // A valid picture remembered from before. It must survive each refused tap, and "YES" keeps it
  // from being stored when the cubby opens.
  const SpriteRef earlier = engine::makeSprite("Prop2", "gift");
  gift->vechOrPropSprite = earlier;
  open();

  // No picture at all, an empty name, a name without a number, and numbers just above and just
  // below the range of one to six.
  const std::optional<std::string> names[] = {std::nullopt, "", "Vehicle", "Prop7", "Vehicle0"};
  for (const auto& name : names) {
    SCOPED_TRACE(name ? '"' + *name + '"' : std::string("no picture"));
    support::clearLoggedLines();
    propItems[0].image->sprite = name ? engine::makeSprite(*name, "gift") : nullptr;
    gift->changeVehicle(*propItems[0].button);

    EXPECT_TRUE(support::logged("names no gift"));
    // A refused tap must stop before its first write. Were the hold lifted to "NO" here, the next
    // redraw would dress the character in the picture remembered earlier.
    EXPECT_EQ(store.getString(keys::CHARRESET), "YES");
    EXPECT_EQ(store.getString(keys::VORPNAME), "NONE");
    EXPECT_EQ(gift->vechOrPropSprite, earlier);
    EXPECT_TRUE(shown(*character));
    EXPECT_FALSE(propsVoice->isPlaying());
  }
}

TEST_F(DressUpTest, EveryActivationRedrawsFromTheStore) {
  wear("DL", "VECHICLE", 6);
  open();
  EXPECT_EQ(changerImage->sprite, gift->DrumloVehicles[5]);

  dressUp->setActive(false);
  // Hidden by hand, so that finding it shown again must come from the second activation.
  backBtn->setActive(false);
  // The number stays at 6 on purpose: the kind alone decides that no outfit is worn.
  wear("DL", "NONE", 6);
  dressUp->setActive(true);
  EXPECT_TRUE(shown(*backBtn));
  EXPECT_TRUE(shown(*character));
  EXPECT_EQ(characterImage->sprite, charSprites[0]);
  // Vehicle 6 was marked by the first opening. Drawing without an outfit clears all marks, unlike
  // drawing with one.
  EXPECT_TRUE(allItemsWhite());
}

}  // namespace
