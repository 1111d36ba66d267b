// Checks every scene of the build list the way the game builds it: after the entry scene has left
// its kept objects behind, each scene is loaded and inspected. Every state a behaviour can play
// must exist in the animator it plays on, every tag and name looked up must resolve, the fields
// the behaviours need must be set, gift pictures must follow the naming rules and every asset
// named must exist under assets/.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "cubby/button_color.hpp"
#include "cubby/change_character.hpp"
#include "cubby/go_back.hpp"
#include "cubby/on_click_gift.hpp"
#include "cubby/panel_opener.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "gifts/gift_picking.hpp"
#include "gifts/gifts_on_click_animation.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/vehicles_received_or_not.hpp"
#include "home/activate_buttons.hpp"
#include "home/button_clicks.hpp"
#include "home/check_cubby_enable.hpp"
#include "home/home_page_controller.hpp"
#include "model/character_states.hpp"
#include "model/episodes.hpp"
#include "motion/move_up_down.hpp"
#include "scenes/art.hpp"
#include "scenes/build_list.hpp"
#include "scenes/sounds.hpp"
#include "shell/change_clips.hpp"
#include "shell/dont_destroy.hpp"
#include "shell/logoscript.hpp"
#include "shell/parents_zone_question.hpp"
#include "shell/quit.hpp"
#include "shell/scene_selection.hpp"
#include "shell/video_update.hpp"
#include "shell/wait_and_play.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Climbs from this source file through scenes and tests to the project root, one parent_path for
// each step, and then enters assets. Moving the file to another depth breaks the path, and if the
// compiler was given a relative path the result depends on the working directory.
fs::path assetsFolder() {
  return fs::path(std::source_location::current().file_name()).parent_path().parent_path().parent_path() / "assets";
}

// Lists going without a gift first, then a vehicle and a prop for each gift number, so n numbers
// give 1 + 2n outfits: 13 for six.
std::vector<model::Outfit> everyOutfit() {
  std::vector<model::Outfit> outfits{model::Outfit::none()};
  for (const model::GiftNumber number : model::kGiftNumbers) {
    outfits.push_back(model::Outfit::vehicle(number));
    outfits.push_back(model::Outfit::prop(number));
  }
  return outfits;
}

// Gathers the behaviours of one type in the loaded scene. The checks loop over the result, so a
// scene without that type passes the check with nothing inspected. What must exist in every scene
// is therefore asserted separately, in the checks of the kept objects and of the camera and
// canvas.
template <class T>
std::vector<T*> all(const engine::World& world) {
  std::vector<T*> found;
  world.findBehaviours(found, true);
  return found;
}

// Walks the full object list instead of using the world's lookup, which finds active objects. The
// cubby canvas is hidden until it is opened and would be missed.
bool existsByName(const engine::World& world, std::string_view name) {
  for (const auto& object : world.objects()) {
    if (object->name() == name) return true;
  }
  return false;
}

// ---- The check, for one loaded scene ----

class SceneCheck {
 public:
  explicit SceneCheck(engine::World& world) : world_(world) {}

  // Runs the checks one after another on the same world. An ASSERT that fails leaves just the
  // check it stands in, so the ones after it still run and one pass can report faults of several
  // kinds.
  void run() {
    checkKeptObjects();
    checkCameraAndCanvas();
    checkAnimatorStates();
    checkFields();
    checkGiftPictures();
    checkAssets();
  }

 private:
  void checkKeptObjects() {
    EXPECT_NE(world_.findWithTag("Gifts"), nullptr) << "the gift receiver";
    EXPECT_NE(world_.findWithTag("BGM"), nullptr) << "the music object";
    EXPECT_TRUE(existsByName(world_, "MainCanvas")) << "the cubby canvas";
    // The guard is reached through a static handle and not through the world, so this also shows
    // that the entry scene's object has survived the load.
    ASSERT_NE(shell::DontDestroy::instance.get(), nullptr) << "the back-key guard";
  }

  // The back key hangs the confirmation under the scene's first canvas, tagged "Alert".
  void checkCameraAndCanvas() {
    EXPECT_NE(engine::Camera::main(world_), nullptr);
    // Takes whichever canvas the world finds first, as the copy made below needs a parent. Without
    // one the rest of this check has no meaning, hence the ASSERT.
    engine::Canvas* canvas = world_.findBehaviour<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << "no canvas: the back key could not ask to leave";
    // Makes a real copy of the confirmation to inspect. The "(Clone)" ending and the Alert tag are
    // what the hub tests find it by.
    engine::GameObject* copy = world_.instantiate("ConfirmScreen", &canvas->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "ConfirmScreen(Clone)");
    EXPECT_EQ(copy->tag(), "Alert");
    EXPECT_NE(copy->getBehaviour<shell::quit>(), nullptr);
    const auto* voices = copy->getBehaviour<shell::ChangeClips>();
    ASSERT_NE(voices, nullptr);
    EXPECT_FALSE(voices->clips.empty());
    EXPECT_NE(copy->findChild("YesButton"), nullptr);
    EXPECT_NE(copy->findChild("NoButton"), nullptr);
    // The copy has to be gone before the later checks gather their behaviours, or its own voice
    // and pictures would be inspected as part of the scene. Settling completes the removal without
    // stepping a frame.
    world_.destroy(*copy);
    world_.settle();
  }

  // An unset animator ends the check at once, while missing states are reported one by one, so a
  // single run lists them all.
  static void expectStates(const engine::Handle<engine::Animator>& handle, const std::vector<std::string>& states,
                           std::string_view what) {
    const engine::Animator* animator = handle.get();
    ASSERT_NE(animator, nullptr) << what;
    for (const std::string& state : states) EXPECT_TRUE(animator->hasState(state)) << what << " lacks " << state;
  }

  // For fields that hold an object where the animator is what matters. A missing object or one
  // without an animator gives an empty handle, which expectStates then reports as a failure.
  static engine::Handle<engine::Animator> animatorOn(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* target = object.get();
    const engine::Animator* animator = target ? target->getBehaviour<engine::Animator>() : nullptr;
    // The typed handle is built anew from the id of the animator's own handle, as expectStates
    // takes handles to Animator.
    return animator ? engine::Handle<engine::Animator>(animator->handle().id()) : engine::Handle<engine::Animator>();
  }

  void checkAnimatorStates() {
    std::vector<std::string> selected, trails, homeArrivals, cubbyOut, episodeStates;
    for (const model::CharacterInfo& info : model::kCharacters) {
      selected.emplace_back(model::selectedState(info.character));
      trails.emplace_back(model::trailState(info.character));
      // Goes through every character with every outfit, so a state missing for one rare pairing is
      // found without playing it. The dereferences rely on the model naming a state for each pair.
      for (const model::Outfit& outfit : everyOutfit()) {
        homeArrivals.emplace_back(*model::homeArrivalState(info.character, outfit));
        // The walk-out states join the arrivals in one list because both are expected on the same
        // home page animator.
        homeArrivals.emplace_back(*model::homeWalkOutState(info.character, outfit));
        cubbyOut.emplace_back(*model::cubbyWalkOutState(info.character, outfit));
      }
    }
    for (const model::EpisodeInfo& info : model::kEpisodes) episodeStates.emplace_back(info.homePageState);

    for (const shell::SceneSelection* selection : all<shell::SceneSelection>(world_)) {
      // Skipped only if both animators are unset. A selection with just one of them goes on to
      // both checks and fails on the missing one.
      if (!selection->Ani && !selection->Tweek) continue;  // a navigation-only loader
      expectStates(selection->Ani, selected, "SceneSelection.Ani");
      expectStates(selection->Tweek, trails, "SceneSelection.Tweek");
    }
    for (const home::HomePageController* page : all<home::HomePageController>(world_)) {
      expectStates(page->DLAnim, homeArrivals, "HomePageController.DLAnim");
      expectStates(page->Ani, episodeStates, "HomePageController.Ani");
    }
    for (const cubby::OnClickGift* dressUp : all<cubby::OnClickGift>(world_)) {
      // These two states are shared by all characters. The firefighter state of each character is
      // added to them below.
      std::vector<std::string> outfitStates{"Character_UpDown", "FireFighter_Cubby_Stop"};
      for (const model::CharacterInfo& info : model::kCharacters) {
        outfitStates.emplace_back(model::fireFighterCubbyState(info.character));
      }
      expectStates(animatorOn(dressUp->VehicleOrPropChanger), outfitStates, "OnClickGift.VehicleOrPropChanger");
      expectStates(dressUp->shadowsAnimation, {"Shadows_UpDown", "Shadows_Stop"}, "OnClickGift.shadowsAnimation");
    }
    for (const cubby::GoBack* walkOut : all<cubby::GoBack>(world_)) {
      expectStates(walkOut->GoOutAnimations, cubbyOut, "GoBack.GoOutAnimations");
    }
    for (const cubby::ChangeCharacter* presenter : all<cubby::ChangeCharacter>(world_)) {
      // The list is built afresh for each presenter, because the pose depends on the presenter's
      // category as well as on character and outfit.
      std::vector<std::string> poses;
      for (const model::CharacterInfo& info : model::kCharacters) {
        for (const model::Outfit& outfit : everyOutfit()) {
          poses.push_back(*model::presenterPoseState(info.character, outfit, presenter->whichCategory));
        }
      }
      expectStates(presenter->characterAnimation, poses, "ChangeCharacter.characterAnimation");
    }
    for (const motion::MoveUpDown* hover : all<motion::MoveUpDown>(world_)) {
      expectStates(hover->Shadow, {"ChatShadow_Anim", "Char_GShadow_Big"}, "MoveUpDown.Shadow");
    }
  }

  // Three small helpers share the work: this one for a single handle, its overload for arrays,
  // which names the index of the empty slot, and expectSprites for arrays of pictures. They use
  // EXPECT, so the caller carries on and lists further gaps.
  template <class T>
  static void expectSet(const engine::Handle<T>& handle, std::string_view what) {
    EXPECT_TRUE(handle) << what << " is not set";
  }
  template <class T, std::size_t N>
  static void expectSet(const std::array<engine::Handle<T>, N>& handles, std::string_view what) {
    for (std::size_t i = 0; i < N; ++i) EXPECT_TRUE(handles[i]) << what << "[" << i << "] is not set";
  }
  template <std::size_t N>
  static void expectSprites(const std::array<engine::SpriteRef, N>& sprites, std::string_view what) {
    for (std::size_t i = 0; i < N; ++i) EXPECT_TRUE(sprites[i]) << what << "[" << i << "] has no picture";
  }

  // Visits each kind of behaviour in turn. A failed ASSERT in the body ends the whole method, and
  // the kinds after it then go unchecked. The dress-up and home page checks have methods of their
  // own, so an ASSERT in those ends just that call.
  void checkFields() {
    for (const gifts::GiftsReceiverBox* box : all<gifts::GiftsReceiverBox>(world_)) {
      expectSet(box->mainCanvas, "GiftsReceiverBox.mainCanvas");
      expectSet(box->gifts, "GiftsReceiverBox.gifts");
    }
    for (const gifts::GiftPicking* picking : all<gifts::GiftPicking>(world_)) {
      expectSet(picking->gifts, "GiftPicking.gifts");
      // Each box needs its picture, its sound source and its opening behaviour on the same object,
      // and the opening must lead to a panel that carries the tabs.
      for (const auto& box : picking->gifts) {
        const engine::GameObject* object = box.get();
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->getBehaviour<engine::Image>(), nullptr) << object->name();
        EXPECT_NE(object->getBehaviour<engine::AudioSource>(), nullptr) << object->name();
        const auto* opening = object->getBehaviour<gifts::GiftsOnClickAnimation>();
        ASSERT_NE(opening, nullptr) << object->name();
        ASSERT_TRUE(opening->Panel) << object->name();
        EXPECT_NE(opening->Panel.get()->getBehaviour<cubby::ButtonColor>(), nullptr);
      }
    }
    for (const gifts::VehiclesReceivedOrNot* display : all<gifts::VehiclesReceivedOrNot>(world_)) {
      expectSet(display->vehicles, "VehiclesReceivedOrNot.vehicles");
      expectSet(display->props, "VehiclesReceivedOrNot.props");
      expectSet(display->VehiclesPanel, "VehiclesReceivedOrNot.VehiclesPanel");
      expectSet(display->PropsPanel, "VehiclesReceivedOrNot.PropsPanel");
      expectSet(display->VehiclesObj, "VehiclesReceivedOrNot.VehiclesObj");
      expectSet(display->PropsObj, "VehiclesReceivedOrNot.PropsObj");
      // Owned gifts show only if their items start hidden.
      for (const auto& item : display->vehicles) EXPECT_FALSE(item.get()->activeSelf()) << item.get()->name();
      for (const auto& item : display->props) EXPECT_FALSE(item.get()->activeSelf()) << item.get()->name();
      // The voice is looked for on the display's own object, so the clips must sit on that object
      // and not on a child.
      const auto* clips = display->gameObject().getBehaviour<shell::ChangeClips>();
      ASSERT_NE(clips, nullptr) << "the cubby canvas's voice";
    }
    for (const cubby::ButtonColor* tabs : all<cubby::ButtonColor>(world_)) {
      expectSet(tabs->vehicle, "ButtonColor.vehicle");
      expectSet(tabs->prop, "ButtonColor.prop");
      expectSet(tabs->vehiclePanel, "ButtonColor.vehiclePanel");
      expectSet(tabs->propPanel, "ButtonColor.propPanel");
    }
    for (const cubby::OnClickGift* d : all<cubby::OnClickGift>(world_)) checkDressUp(*d);
    for (const cubby::GoBack* walkOut : all<cubby::GoBack>(world_)) {
      expectSet(walkOut->gftRecvrBx, "GoBack.gftRecvrBx");
      expectSet(walkOut->dummyCanvas, "GoBack.dummyCanvas");
      // The list holds addresses of the handles, so the fields themselves are checked and one
      // message serves all four.
      for (const auto* shadow :
           {&walkOut->BigShadow, &walkOut->smallShadow, &walkOut->propShadowTobu, &walkOut->smallShadowForVehicles}) {
        expectSet(*shadow, "GoBack shadow");
      }
      expectSet(walkOut->wings, "GoBack.wings");
      expectSet(walkOut->planeFire, "GoBack.planeFire");
      expectSet(walkOut->Astro_Thrust, "GoBack.Astro_Thrust");
      expectSet(walkOut->bubbles, "GoBack.bubbles");
      expectSet(walkOut->magicWandEffect, "GoBack.magicWandEffect");
      for (const auto& hidden : walkOut->gameObjs) EXPECT_TRUE(hidden) << "GoBack.gameObjs";
    }
    for (const cubby::PanelOpener* picker : all<cubby::PanelOpener>(world_)) {
      for (const auto* object : {&picker->GogglesPanel, &picker->HelmatesPanel, &picker->Goggle1, &picker->Goggle6,
                                 &picker->PanelImage, &picker->GoggleChanger, &picker->HelmateChanger4,
                                 &picker->Drumlo1, &picker->CarChanger1, &picker->CarChanger6, &picker->Vehicle1Dummy,
                                 &picker->Vehicle6Dummy, &picker->PGoggle, &picker->PVechicle}) {
        expectSet(*object, "PanelOpener");
      }
    }
    for (const shell::VideoUpdate* firstLaunch : all<shell::VideoUpdate>(world_)) {
      expectSet(firstLaunch->TermsAndConditions, "VideoUpdate.TermsAndConditions");
      expectSet(firstLaunch->vertical, "VideoUpdate.vertical");
      expectSet(firstLaunch->acceptBtn, "VideoUpdate.acceptBtn");
      // The starting state counts here, not just the wiring: the terms begin hidden and the accept
      // button locked, which is what makes an early tap on it do nothing.
      EXPECT_FALSE(firstLaunch->TermsAndConditions.get()->activeSelf());
      EXPECT_FALSE(firstLaunch->acceptBtn.get()->interactable);
    }
    for (const shell::ParentsZoneQuestion* gate : all<shell::ParentsZoneQuestion>(world_)) {
      expectSet(gate->questiontex, "ParentsZoneQuestion.questiontex");
      expectSet(gate->wronganimationtex, "ParentsZoneQuestion.wronganimationtex");
      expectSet(gate->answer1, "answer1");
      expectSet(gate->answer2, "answer2");
      expectSet(gate->answer3, "answer3");
      expectSet(gate->answer1Btn, "answer1Btn");
      expectSet(gate->answer2Btn, "answer2Btn");
      expectSet(gate->answer3Btn, "answer3Btn");
      expectSet(gate->retryBtn, "retryBtn");
      // The same gate also guards the parents' area, where the right answer opens links. A loader
      // for the next scene is therefore required in MainScene alone.
      if (world_.activeSceneName() == "MainScene") expectSet(gate->LoadNext, "ParentsZoneQuestion.LoadNext");
    }
    for (const shell::logoscript* intro : all<shell::logoscript>(world_)) {
      expectSet(intro->logovideo, "logoscript.logovideo");
      expectSet(intro->Unleas, "logoscript.Unleas");
      expectSet(intro->Adu, "logoscript.Adu");
      // The clip is asserted before its length is read through it. A length of zero would leave
      // the intro with nothing to wait for.
      ASSERT_TRUE(intro->V_Clip);
      EXPECT_GT(intro->V_Clip->length, 0.0f);
      expectSprites(intro->playStop, "logoscript.playStop");
      ASSERT_TRUE(intro->logovideo.get()->clip());
    }
    for (const shell::SceneSelection* loader : all<shell::SceneSelection>(world_)) {
      expectSet(loader->loadingScene, "SceneSelection.loadingScene");
    }
    for (const home::HomePageController* page : all<home::HomePageController>(world_)) checkHomePage(*page);
    for (const home::ActivateButtons* slide : all<home::ActivateButtons>(world_)) {
      // The slide must carry exactly one button for each episode in the model, so a new episode
      // without a button fails here.
      EXPECT_EQ(slide->homeCategories.size(), model::kEpisodes.size());
      // The comparison is strict: a start at -3.05 itself fails, and one at -8 passes.
      EXPECT_LT(slide->transform().position().x, -3.05f) << "the buttons must slide in from the left";
    }
    for (const home::ButtonClicks* hint : all<home::ButtonClicks>(world_)) {
      expectSet(hint->DL, "ButtonClicks.DL");
      EXPECT_NE(hint->gameObject().getBehaviour<engine::Collider2D>(), nullptr) << "the hint must catch taps";
    }
    for (const home::CheckCubbyEnable* quiet : all<home::CheckCubbyEnable>(world_)) {
      EXPECT_NE(quiet->gameObject().getBehaviour<engine::AudioSource>(), nullptr);
    }
    for (const shell::WaitAndPlay* prompt : all<shell::WaitAndPlay>(world_)) {
      // A prompt with no wait, or with a source that has no clip, would load without complaint and
      // simply not do its job, so both are checked.
      EXPECT_GT(prompt->waitingTime, 0.0f);
      const auto* voice = prompt->gameObject().getBehaviour<engine::AudioSource>();
      ASSERT_NE(voice, nullptr);
      EXPECT_TRUE(voice->clip());
    }
    for (const shell::ChangeClips* voices : all<shell::ChangeClips>(world_)) {
      EXPECT_FALSE(voices->clips.empty()) << voices->gameObject().name();
      // The clips and the source that plays them must share one object, and the message names the
      // object that lacks either.
      EXPECT_NE(voices->gameObject().getBehaviour<engine::AudioSource>(), nullptr) << voices->gameObject().name();
    }
  }

  // Checks one dress-up behaviour: first the objects it switches, then the arrays and picture
  // sets, and last the components those objects must carry. It is kept apart from checkFields so
  // that a missing panel does not stop the checks of other behaviours.
  static void checkDressUp(const cubby::OnClickGift& d) {
    for (const auto* object :
         {&d.Character, &d.VehicleOrPropChanger, &d.vehiclesPanelObject, &d.propPanelObject, &d.vehicleTweeko,
          &d.propTweeko, &d.bigShadow, &d.smallShadow, &d.smallShadow_Tobu, &d.smallShadowOfVehicles, &d.fireWings,
          &d.bubbles, &d.rocketFire, &d.backBtn, &d.shadowsAll, &d.planeFire, &d.WandEffect}) {
      expectSet(*object, "OnClickGift");
    }
    expectSet(d.Astro_Thrust, "OnClickGift.Astro_Thrust");
    expectSet(d.VehicleObjs, "OnClickGift.VehicleObjs");
    expectSet(d.PropObjs, "OnClickGift.PropObjs");
    expectSet(d.shadowsAnimation, "OnClickGift.shadowsAnimation");
    // Each character has a set for vehicles and a set for props, and an empty slot in any of the
    // eight would leave that gift without a picture when it is put on.
    for (const auto* set : {&d.KivVehicles, &d.KivProps, &d.TobuVehicles, &d.TobuProps, &d.MipaVehicles, &d.MpiaProps,
                            &d.DrumloVehicles, &d.DrumloProps}) {
      expectSprites(*set, "OnClickGift picture set");
    }
    expectSprites(d.charSprite, "OnClickGift.charSprite");
    // Both panels speak for themselves, so each needs the clips and a source to play them on.
    for (const auto* panel : {&d.vehiclesPanelObject, &d.propPanelObject}) {
      const engine::GameObject* object = panel->get();
      ASSERT_NE(object, nullptr);
      EXPECT_NE(object->getBehaviour<shell::ChangeClips>(), nullptr) << object->name();
      EXPECT_NE(object->getBehaviour<engine::AudioSource>(), nullptr) << object->name();
    }
    EXPECT_NE(d.Character.get()->getBehaviour<engine::Image>(), nullptr);
    EXPECT_NE(d.VehicleOrPropChanger.get()->getBehaviour<engine::Image>(), nullptr);
  }

  void checkHomePage(const home::HomePageController& page) {
    EXPECT_EQ(page.gameObject().tag(), "CANVAS");
    for (const auto* object :
         {&page.CubbyPanel, &page.DL, &page.Tobu, &page.Mipa, &page.Kiv, &page.pBtn, &page.Tweek, &page.ParentPanel,
          &page.fire, &page.jetFire, &page.jetFire2, &page.jetFire3, &page.magicStick, &page.bubbleEffect}) {
      expectSet(*object, "HomePageController");
    }
    EXPECT_EQ(page.homeCategories.size(), model::kEpisodes.size());
    // Found by name just as the game does it, so an object that exists but is switched off counts
    // as missing.
    engine::GameObject* wings = world_.find("FF");
    ASSERT_NE(wings, nullptr) << "the FF object must be active to be found";
    EXPECT_NE(wings->getBehaviour<engine::Animator>(), nullptr);
    EXPECT_NE(wings->getBehaviour<engine::SpriteRenderer>(), nullptr);
    // The six episode buttons go by their episode codes.
    for (const model::EpisodeInfo& info : model::kEpisodes) {
      // The code in the model is the button's object name and, as the build list test shows, the
      // scene's name too, so the three must stay in step.
      EXPECT_NE(world_.find(info.code), nullptr) << "episode button " << info.code;
    }
  }

  // Checks the pictures a box can offer and the pictures on the cubby's items with the same rules,
  // because the gift's number is read back from the picture name.
  void checkGiftPictures() {
    for (const gifts::GiftPicking* picking : all<gifts::GiftPicking>(world_)) {
      expectGiftSet(picking->vechicles, true, "GiftPicking.vechicles");
      expectGiftSet(picking->NotDLvechicles, true, "GiftPicking.NotDLvechicles");
      expectGiftSet(picking->Props, false, "GiftPicking.Props");
    }
    for (const gifts::VehiclesReceivedOrNot* display : all<gifts::VehiclesReceivedOrNot>(world_)) {
      for (std::size_t i = 0; i < display->vehicles.size(); ++i) {
        // The vehicle items may hold several runs of the gift numbers one after another, so the
        // position wraps round: with six numbers, item 6 must again show the picture of index 0.
        // The props are a single run and are compared without wrapping.
        expectGiftPicture(itemPicture(display->vehicles[i]), true, i % model::GiftNumber::kCount, "vehicle item");
      }
      for (std::size_t i = 0; i < display->props.size(); ++i) {
        expectGiftPicture(itemPicture(display->props[i]), false, i, "prop item");
      }
    }
  }

  // Gives an empty picture when the item is unset or has no Image. The ASSERT in expectGiftPicture
  // turns that into a failure at the item's position.
  static engine::SpriteRef itemPicture(const engine::Handle<engine::GameObject>& item) {
    const engine::Image* image = item.get() ? item.get()->getBehaviour<engine::Image>() : nullptr;
    return image ? image->sprite : nullptr;
  }

  static void expectGiftPicture(const engine::SpriteRef& sprite, bool vehicle, std::size_t position,
                                std::string_view what) {
    ASSERT_TRUE(sprite) << what << " " << position;
    const std::string& name = sprite->name;
    if (vehicle) {
      // Length alone tells the two kinds apart: a vehicle name has exactly 8 characters and a prop
      // name at most 7. A name with the wrong length would be taken for the other kind.
      EXPECT_EQ(name.size(), 8u) << what << " " << name;
    } else {
      EXPECT_LE(name.size(), 7u) << what << " " << name;
    }
    // A name from which no number can be read ends the check here, before the number is used.
    const auto number = model::giftNumberFromPictureName(name);
    ASSERT_TRUE(number) << what << " " << name;
    // The picture in slot 2 must carry the number whose index is 2. Swapping two pictures in a set
    // would otherwise hand out one gift and show another.
    EXPECT_EQ(number->index(), position) << what << " " << name;
  }

  // Checks each picture in its place and then the set as a whole. Names go into a std::set, where
  // duplicates merge: six pictures with one name repeated leave five names, and 5 is not 6. An
  // empty slot adds no name and so fails here as well.
  static void expectGiftSet(const gifts::PictureSet& set, bool vehicle, std::string_view what) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < set.size(); ++i) {
      expectGiftPicture(set[i], vehicle, i, what);
      if (set[i]) names.insert(set[i]->name);
    }
    EXPECT_EQ(names.size(), set.size()) << what << ": names must be distinct";
  }

  // Collects the file names first and looks at the disk afterwards, so a file used by many objects
  // is tested once. Empty references are passed over here, as the field checks report the ones
  // that are required.
  void checkAssets() {
    std::set<std::string> files;
    const auto addSprite = [&files](const engine::SpriteRef& sprite) {
      // A sprite has two strings: picture is the path under assets, while name is what the gift
      // rules read. The path is the one needed here. Clips have their path in name.
      if (sprite) files.insert(sprite->picture);
    };
    const auto addClip = [&files](const engine::AudioClipRef& clip) {
      if (clip) files.insert(clip->name);
    };
    for (const auto* renderer : all<engine::SpriteRenderer>(world_)) addSprite(renderer->sprite);
    for (const auto* image : all<engine::Image>(world_)) addSprite(image->sprite);
    for (const auto* source : all<engine::AudioSource>(world_)) addClip(source->clip());
    for (const auto* voices : all<shell::ChangeClips>(world_)) {
      for (const auto& clip : voices->clips) addClip(clip);
    }
    for (const auto* video : all<engine::VideoPlayer>(world_)) {
      if (video->clip()) files.insert(video->clip()->name);
    }
    // The intro's button pictures, like the gift and presenter pictures below, are held in fields
    // and swapped in during play, so going through the renderers alone would miss those not on
    // show.
    for (const auto* intro : all<shell::logoscript>(world_)) {
      addClip(intro->V_Clip);
      for (const auto& sprite : intro->playStop) addSprite(sprite);
    }
    for (const auto* picking : all<gifts::GiftPicking>(world_)) {
      for (const auto* set : {&picking->vechicles, &picking->Props, &picking->NotDLvechicles}) {
        for (const auto& sprite : *set) addSprite(sprite);
      }
    }
    for (const auto* presenter : all<cubby::ChangeCharacter>(world_)) {
      for (const auto& sprite : presenter->charSprite) addSprite(sprite);
    }
    const fs::path assets = assetsFolder();
    for (const std::string& file : files) {
      EXPECT_FALSE(file.empty());
      // A folder of the same name does not count as the asset, since the test asks for a regular
      // file.
      EXPECT_TRUE(fs::is_regular_file(assets / file)) << "missing asset " << file;
    }
  }

  // Borrowed from the fixture, which must outlive the check.
  engine::World& world_;
};

// One parameter of the scene test. The name is held as a string of its own because the build list
// it comes from is a temporary.
struct SceneCase {
  int buildIndex;
  std::string name;
};

// GoogleTest finds this by argument lookup in the namespace of SceneCase and prints the index and
// name in place of raw bytes.
void PrintTo(const SceneCase& scene, std::ostream* out) { *out << scene.buildIndex << " " << scene.name; }

// Called while the tests are being registered, before any fixture or world exists, so it can rely
// on the build list alone. A scene added to that list is checked without a change here.
std::vector<SceneCase> everyScene() {
  std::vector<SceneCase> cases;
  for (const engine::SceneEntry& entry : scenes::gameBuildList()) cases.push_back({entry.buildIndex, entry.name});
  return cases;
}

class SceneCheckTest : public support::SceneFixture, public ::testing::WithParamInterface<SceneCase> {
 protected:
  // As in a run: the entry scene first, then the scene under test in its place.
  void loadAfterEntry(int buildIndex) {
    // A chosen character is stored up front, because the scenes are entered here without passing
    // through the menu that would set it.
    store.setString("DL", "Mipa");
    world.setBuildList(scenes::gameBuildList());
    // The entry scene leaves behind the gift receiver, the music and the cubby canvas that run()
    // looks for, so it must be loaded and stepped first. For index 0 it is loaded twice, and the
    // check then covers that case too.
    world.loadScene(0);
    step();
    world.loadScene(buildIndex);
    step();
  }
};

TEST_P(SceneCheckTest, EverythingTheBehavioursNeedIsThere) {
  loadAfterEntry(GetParam().buildIndex);
  // Shows that the index led to the intended scene before its contents are judged.
  EXPECT_EQ(world.activeSceneName(), GetParam().name);
  SceneCheck(world).run();
}

// The scene name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(BuildList, SceneCheckTest, ::testing::ValuesIn(everyScene()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST(BuildList, HoldsTheScenesAtTheirIndices) {
  const std::vector<engine::SceneEntry> list = scenes::gameBuildList();
  std::vector<std::pair<int, std::string>> expected{
      {0, "Entry"}, {1, "MainScene"}, {2, "IntroVideo"}, {3, "menuselect"}, {4, "Home"}};
  // The episodes are appended in the model's order and compared by position, so the build list
  // must keep that same order as well as the right numbers.
  for (const model::EpisodeInfo& info : model::kEpisodes) expected.emplace_back(info.categoryNumber, info.code);
  // The sizes are asserted first because the loop indexes both lists with one counter.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].buildIndex, expected[i].first);
    EXPECT_EQ(list[i].name, expected[i].second);
    // An entry without a build function would have the right index and name yet nothing to load.
    EXPECT_TRUE(list[i].build);
  }
}

// Every picture and sound the families can hand out exists, whether or not a scene shows it now.
TEST(Assets, EveryFamilyPictureAndSoundExists) {
  // Covers what the scene checks cannot: pictures and sounds picked at run time that no freshly
  // loaded scene refers to.
  const fs::path assets = assetsFolder();
  for (const engine::SpriteRef& sprite : scenes::everyFamilySprite()) {
    EXPECT_TRUE(fs::is_regular_file(assets / sprite->picture)) << sprite->picture;
  }
  for (const engine::AudioClipRef& clip : scenes::everySound()) {
    EXPECT_TRUE(fs::is_regular_file(assets / clip->name)) << clip->name;
  }
  EXPECT_TRUE(fs::is_regular_file(assets / scenes::themeSongVideo()->name));
  // The limit is 5 MiB, that is 5,242,880 bytes, and the file must stay below it. If the file is
  // missing, file_size throws, and the line above has already reported the path check as failed.
  EXPECT_LT(fs::file_size(assets / scenes::themeSongVideo()->name), 5u * 1024u * 1024u);
}

// Tests the picture sets at their source, without loading a scene. Both vehicle sets, the one for
// DL and the other, go through the same rule.
TEST(Assets, GiftPictureNamesFollowTheRules) {
  for (const bool forDL : {true, false}) {
    for (const engine::SpriteRef& sprite : scenes::vehiclePictureSet(forDL)) {
      EXPECT_TRUE(scenes::isVehiclePictureName(sprite->name)) << sprite->name;
    }
  }
  for (const engine::SpriteRef& sprite : scenes::propPictureSet()) {
    EXPECT_TRUE(scenes::isPropPictureName(sprite->name)) << sprite->name;
    // A prop name must also fail the vehicle rule, because a name that passed both would leave the
    // kind of gift undecided.
    EXPECT_FALSE(scenes::isVehiclePictureName(sprite->name)) << sprite->name;
  }
}

}  // namespace
