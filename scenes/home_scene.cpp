/*
 * Builds the home page in code and wires it to its controller. buildHomeScene makes the canvas and
 * a HomePageController, then hands the controller by reference to the builders of the characters,
 * the episode buttons, the cubby door and the parents' area. These store handles in it and capture
 * it in their click listeners, so a tap runs from the button through the listener to the
 * controller. The characters' animator and the episode row's animator get their states here by
 * name. The order of the builders counts: the tap prompt at the end reads the button list that
 * buildEpisodeButtons fills.
 */
#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/collider.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "home/activate_buttons.hpp"
#include "home/button_clicks.hpp"
#include "home/check_cubby_enable.hpp"
#include "home/home_page_controller.hpp"
#include "home/scene_names.hpp"
#include "model/character_states.hpp"
#include "model/episodes.hpp"
#include "motion/camera_facing.hpp"
#include "motion/move_background.hpp"
#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/link_list.hpp"
#include "shell/open_links.hpp"
#include "shell/scene_selection.hpp"

namespace scenes {
namespace {

using engine::Vec3;

constexpr float kIdleSeconds = 14.0f;
constexpr float kArriveSeconds = 1.6f;
constexpr float kLeaveSeconds = 2.4f;
constexpr float kSlideInSeconds = 1.2f;
// Place of the character group on the canvas at rest. Arriving ends here and leaving starts here,
// so both clips must share this value or the group would jump between them. kEnterFrom has the
// same y, which keeps the slide in level.
constexpr Vec3 kStandAt{0.0f, -60.0f, 0.0f};
constexpr Vec3 kEnterFrom{-1300.0f, -60.0f, 0.0f};
// The wings of prop 5 are a world sprite behind the character (world units).
constexpr Vec3 kWingsAt{0.0f, 1.45f, 0.0f};
constexpr Vec3 kDLWingsAt{0.27f, 1.72f, 0.0f};
// The wings cross in world units while the group crosses in canvas units (1300 in, 1400 out), so
// this distance is separate from the group's and has to be tuned with it.
constexpr float kWingsTravel = 14.0f;
// The cubby panel and the parents' area lie over the rest of the page while they are open.
constexpr int kPanelSortingOrder = 10;

// The parents' area's link buttons stand in a row, each with its label under it; the links, their
// pictures and labels are the publisher's (assets/links.txt).
constexpr engine::Vec2 kLinkButtonSize{200.0f, 200.0f};
constexpr float kLinkSpacing = 340.0f;
constexpr float kLinkLabelDrop = 150.0f;
constexpr engine::Color kLinkInk{0.15f, 0.2f, 0.45f, 1.0f};

// Lists the bare character first, then a vehicle and a prop for each gift number, so n numbers
// give 1 + 2n outfits. Combinations without a state are dropped later, in addCharacterStates.
std::vector<model::Outfit> everyOutfit() {
  std::vector<model::Outfit> outfits{model::Outfit::none()};
  for (const model::GiftNumber number : model::kGiftNumbers) {
    outfits.push_back(model::Outfit::vehicle(number));
    outfits.push_back(model::Outfit::prop(number));
  }
  return outfits;
}

// End point of the walk out. Floating outfits rise from y -60 to 420 on the way, 480 units up; the
// others keep the y of kStandAt and leave level.
Vec3 exitFor(const model::Outfit& outfit) {
  return model::isFloating(outfit) ? Vec3{1400.0f, 420.0f, 0.0f} : Vec3{1400.0f, -60.0f, 0.0f};
}

// Raw pointers passed from buildCharacters to the clip builders, used only while the scene is
// being built. The figures and the wings must be set before addCharacterStates runs, because
// characterClip dereferences them without a check.
struct HomeParts {
  engine::GameObject* characters = nullptr;
  // Indexed by CharacterInfo::index, so that index must stay below 4.
  std::array<engine::Image*, 4> figures{};
  engine::GameObject* wings = nullptr;
};

// Arriving slides the group (character, tweeko and effects) in from the left; leaving carries it
// off to the right, and up into the sky for the floating outfits. Kiv's object is shown for every
// character, so each state says whether Kiv's own figure is there.
engine::AnimationClipRef characterClip(const HomeParts& parts, const model::CharacterInfo& info,
                                       const model::Outfit& outfit, bool leaving) {
  const float seconds = leaving ? kLeaveSeconds : kArriveSeconds;
  auto clip = std::make_shared<engine::AnimationClip>(seconds, false);
  if (leaving) {
    // The empty path stands for the object that holds the animator, here the whole group, so the
    // effects and the tweeko travel with the character.
    clip->position({}, {{0.0f, kStandAt}, {seconds, exitFor(outfit)}});
  } else {
    clip->position({}, {{0.0f, kEnterFrom}, {seconds, kStandAt}});
  }
  // A character has one figure for all its outfits, so each state sets its own picture, with a
  // single key at time 0, and does not depend on the state before it.
  clip->sprite(showPicture(*parts.figures[info.index], characterSprite(info.character, outfit)), {{0.0f, 0}});
  // The path is spelled from the names buildCharacters gives: the holder's code, then "Figure".
  // Renaming either one there breaks this track.
  clip->active("Kiv/Figure", {{0.0f, info.character == model::Character::Kiv}});
  // The wings are not a child of the group, so its slide does not carry them; they need a track of
  // their own, aimed by handle instead of by path. With kWingsAt they come in from x -14 to 0 and
  // go out from 0 to 14, over the same seconds as the group.
  if (outfit.prop() == model::GiftNumber::of(5)) {
    const Vec3 wingsAt = info.character == model::Character::DL ? kDLWingsAt : kWingsAt;
    const engine::TrackTarget wings(parts.wings->handle());
    if (leaving) {
      clip->position(wings, {{0.0f, wingsAt}, {seconds, wingsAt + Vec3{kWingsTravel, 0.0f, 0.0f}}});
    } else {
      clip->position(wings, {{0.0f, wingsAt - Vec3{kWingsTravel, 0.0f, 0.0f}}, {seconds, wingsAt}});
    }
  }
  return clip;
}

// Tries every character with every outfit. The model returns an empty result where a pair has no
// such state, and arrival and walk out are asked separately, so a pair may get both, one or
// neither.
void addCharacterStates(engine::Animator& animator, const HomeParts& parts) {
  for (const model::CharacterInfo& info : model::kCharacters) {
    for (const model::Outfit& outfit : everyOutfit()) {
      if (const auto state = model::homeArrivalState(info.character, outfit)) {
        addState(animator, *state, characterClip(parts, info, outfit, false));
      }
      if (const auto state = model::homeWalkOutState(info.character, outfit)) {
        addState(animator, *state, characterClip(parts, info, outfit, true));
      }
    }
  }
}

// Makes an effect picture that starts hidden. The caller keeps the handle, through which it can be
// shown later.
engine::GameObject& effect(engine::GameObject& parent, std::string name, Effect look, Vec3 at, engine::Vec2 size) {
  engine::GameObject& object = makeImage(parent, std::move(name), effectSprite(look), at, size, false).gameObject();
  object.setActive(false);
  return object;
}

// Builds the group with its effects, the four characters and the wings, and gives the controller
// their handles. The animator's states come last, since their clips need the figures and the wings
// to exist.
void buildCharacters(engine::World& world, engine::GameObject& canvas, home::HomePageController& controller,
                     HomeParts& parts) {
  engine::GameObject& group = makeObject(world, "Characters", &canvas, kStandAt);
  parts.characters = &group;
  controller.fire = effect(group, "Fire", Effect::Fire, {-230.0f, -120.0f, 0.0f}, {220.0f, 160.0f}).handle();
  controller.bubbleEffect = effect(group, "Bubbles", Effect::Bubbles, {}, {560.0f, 560.0f}).handle();
  controller.jetFire = effect(group, "JetFire", Effect::JetFire, {-110.0f, -260.0f, 0.0f}, {80.0f, 180.0f}).handle();
  controller.jetFire2 = effect(group, "JetFire2", Effect::JetFire, {-30.0f, -280.0f, 0.0f}, {80.0f, 180.0f}).handle();
  controller.jetFire3 = effect(group, "JetFire3", Effect::JetFire, {50.0f, -280.0f, 0.0f}, {80.0f, 180.0f}).handle();
  controller.magicStick = effect(group, "MagicStick", Effect::Wand, {210.0f, 20.0f, 0.0f}, {120.0f, 200.0f}).handle();

  // The order must match CharacterInfo::index: the holder of the character with index 1 goes into
  // controller.Tobu. A change of order in the model has to be made here too, or the controller
  // would show the wrong character.
  std::array<engine::Handle<engine::GameObject>*, 4> slots{&controller.DL, &controller.Tobu, &controller.Mipa,
                                                           &controller.Kiv};
  for (const model::CharacterInfo& info : model::kCharacters) {
    engine::GameObject& holder = makeObject(world, std::string(info.code), &group);
    parts.figures[info.index] =
        &makeImage(holder, "Figure", characterSprite(info.character), {}, {420.0f, 480.0f}, false);
    // Hides the holder and not the figure in it. The two switches are separate, which lets a clip
    // hide Kiv's figure while Kiv's holder stays active.
    holder.setActive(false);
    *slots[info.index] = holder.handle();
  }
  controller.Tweek =
      makeImage(group, "Tweeko", effectSprite(Effect::Tweeko), {260.0f, 200.0f, 0.0f}, {140.0f, 140.0f}, false)
          .gameObject()
          .handle();

  engine::GameObject& wings =
      makeWorldSprite(world, std::string(home::names::FF), effectSprite(Effect::Wings), kWingsAt, 5);
  engine::Animator& flap = makeAnimator(wings);
  addState(flap, "Flap", pulseClip(1.12f, 0.6f));
  flap.setDefaultState("Flap");
  // Hidden until a character arrives wearing them: with nobody picked yet, no character arrives
  // and the wings must not float on their own. The object stays active, to be found by name.
  flap.setEnabled(false);
  wings.getBehaviour<engine::SpriteRenderer>()->setEnabled(false);
  parts.wings = &wings;

  // The animator sits on the group, so the paths in the character clips start from the group's
  // children.
  engine::Animator& animator = makeAnimator(group);
  addCharacterStates(animator, parts);
  controller.DLAnim = handleOf(animator);
}

// Two columns of three, filled from the top: indices 0 to 2 on the left, the rest on the right.
// Index 4 gives x 640 and y 220 - 260 * 1 = -40. A seventh button, index 6, would land on top of
// index 3.
Vec3 episodeButtonPlace(std::size_t index) {
  const float x = index < 3 ? -640.0f : 640.0f;
  return {x, 220.0f - 260.0f * static_cast<float>(index % 3), 0.0f};
}

void buildEpisodeButtons(engine::World& world, engine::GameObject& canvas, home::HomePageController& controller) {
  // The row starts off to the left, at the first key of SlideIn, so the buttons are not seen in
  // place before the slide. Their own positions are relative to the row.
  engine::GameObject& row = makeObject(world, "EpisodeButtons", &canvas, {-1500.0f, 0.0f, 0.0f});
  engine::Animator& animator = makeAnimator(row);
  addState(animator, "SlideIn", walkClip({-1500.0f, 0.0f, 0.0f}, {}, kSlideInSeconds));
  animator.setDefaultState("SlideIn");
  auto& activate = row.addBehaviour<home::ActivateButtons>();
  for (std::size_t i = 0; i < model::kEpisodes.size(); ++i) {
    const model::EpisodeInfo& info = model::kEpisodes[i];
    const int category = info.categoryNumber;
    // An episode's scene sits at the build index of its category number.
    const int buildIndex = info.categoryNumber;
    engine::Button& button =
        makeButton(row, std::string(info.code), episodeButtonSprite(i), episodeButtonPlace(i), {240.0f, 240.0f});
    engine::AudioSource& pop = addAudio(button.gameObject(), sound("pop"));
    // The number and the build index are captured by value because they are locals of the loop.
    // The controller is told the category before it is asked to open the scene.
    button.onClick.addListener([&controller, &pop, category, buildIndex] {
      pop.play();
      controller.SelectedChar(category);
      controller.CategorySelect(buildIndex);
    });
    // The button starts out untappable, so a tap during the slide does nothing. ActivateButtons
    // and the controller both get its handle, in episode order.
    button.interactable = false;
    activate.homeCategories.push_back(handleOf(button));
    controller.homeCategories.push_back(handleOf(button));

    // The chosen button swells to 1.35 and settles at 1.2, wobbling 8 degrees each way until 0.45
    // seconds. The path is the episode's code, which is also the button's name under the row; the
    // two must stay equal.
    auto chosen = std::make_shared<engine::AnimationClip>(1.0f, false);
    const std::string path(info.code);
    chosen->scale(path, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.3f, {1.35f, 1.35f, 1.0f}}, {1.0f, {1.2f, 1.2f, 1.0f}}});
    chosen->rotation(path, {{0.0f, 0.0f}, {0.15f, 8.0f}, {0.3f, -8.0f}, {0.45f, 0.0f}});
    addState(animator, info.homePageState, chosen);
  }
  controller.Ani = handleOf(animator);
}

// The door button opens a hidden panel through the controller. Both buttons of the panel call
// onClickOkay, and the one with the cubby picture then also opens the cubby on the gift receiver.
void buildCubbyDoor(engine::World& world, engine::GameObject& canvas, home::HomePageController& controller) {
  engine::GameObject& panel = makeImage(canvas, std::string(names::CubbyPanel), backdropSprite(Backdrop::Panel),
                                        {0.0f, 0.0f, 0.0f}, {900.0f, 600.0f})
                                  .gameObject();
  makeCanvasOn(panel, kPanelSortingOrder);
  engine::World* game = &world;
  makeButton(panel, std::string(names::OpenCubbyButton), iconSprite(Icon::Cubby), {-150.0f, 0.0f, 0.0f},
             {260.0f, 260.0f}, [game, &controller] {
               controller.onClickOkay();
               // The receiver is looked up by tag at the moment of the tap, as it does not belong
               // to this scene. If it or its box is absent, the tap does no more than onClickOkay.
               engine::GameObject* receiver = game->findWithTag(gifts::kReceiverTag);
               if (auto* box = receiver ? receiver->getBehaviour<gifts::GiftsReceiverBox>() : nullptr) {
                 box->OpeningCubbyPanel();
               }
             });
  makeButton(panel, std::string(names::CloseCubbyPanelButton), iconSprite(Icon::Close), {250.0f, 0.0f, 0.0f},
             {180.0f, 180.0f}, [&controller] { controller.onClickOkay(); });
  panel.setActive(false);
  controller.CubbyPanel = panel.handle();
  makeButton(canvas, std::string(names::CubbyDoorButton), iconSprite(Icon::Cubby), {860.0f, -450.0f, 0.0f},
             {180.0f, 180.0f}, [&controller] { controller.onClickCubby(); });
}

// The parents' area: links for grown-ups behind a sum of their own.
void buildParentsArea(engine::World& world, engine::GameObject& canvas, home::HomePageController& controller) {
  // The area holds two layers, the gate with its sum and the row of links. The listeners below
  // switch them so that one is shown while the other is hidden.
  engine::GameObject& area =
      makeImage(canvas, std::string(names::ParentsArea), backdropSprite(Backdrop::Gate), {}, {1920.0f, 1080.0f})
          .gameObject();
  makeCanvasOn(area, kPanelSortingOrder);
  engine::GameObject& links = makeObject(world, "ParentLinks", &area);
  auto& opener = links.addBehaviour<shell::OpenLinks>();
  engine::AudioSource& welcome = addAudio(area, sound("right_answer"));
  const std::vector<shell::LinkButtonInfo>& buttons = shell::gameLinks().buttons;
  // Centres the row on x 0: three links give a first x of -0.5 * 340 * 2 = -340, then 0 and 340.
  // The empty case is handled apart because size() is unsigned and 0 - 1 would wrap to a huge
  // number.
  const float first = -0.5f * kLinkSpacing * static_cast<float>(buttons.empty() ? 0 : buttons.size() - 1);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string& link = buttons[i].address;
    const Vec3 at{first + kLinkSpacing * static_cast<float>(i), 40.0f, 0.0f};
    // The listener captures a copy of the address, so it does not depend on the link list later.
    makeButton(links, fmt::format("LinkButton{}", i + 1), art(buttons[i].picture), at, kLinkButtonSize,
               [&opener, link] { opener.openingURL(link); });
    makeLabel(links, fmt::format("LinkLabel{}", i + 1), buttons[i].label, at - Vec3{0.0f, kLinkLabelDrop, 0.0f}, 48,
              {320.0f, 70.0f}, kLinkInk);
  }
  links.setActive(false);
  shell::ParentsZoneQuestion& gate = buildParentsGate(area);
  engine::GameObject* gateObject = &gate.gameObject();
  engine::GameObject* linksObject = &links;
  // The handles are resolved at once and without a null check, so buildParentsGate must already
  // have filled in all three buttons and labels.
  std::array<engine::Handle<engine::Button>, 3> answers{gate.answer1Btn, gate.answer2Btn, gate.answer3Btn};
  std::array<engine::Handle<engine::Text>, 3> labels{gate.answer1, gate.answer2, gate.answer3};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    engine::Text* label = labels[i].get();
    answers[i].get()->onClick.addListener([&gate, &welcome, label, gateObject, linksObject] {
      // The answer is judged at the tap by comparing texts, since the question changes: a value of
      // 12 matches the label "12" and nothing else, so labels must be plain numbers without
      // spaces. A right answer swaps the gate for the links and returns before the gate's own
      // handling.
      if (label->text == fmt::format("{}", gate.value)) {
        gateObject->setActive(false);
        linksObject->setActive(true);
        welcome.play();
        return;
      }
      // The gate has to take the answer first, because sayIfWrong goes by its result.
      gate.ClickOnAnswer(*label);
      sayIfWrong(gate);
    });
  }
  makeButton(area, std::string(names::CloseParentsButton), iconSprite(Icon::Close), {820.0f, 420.0f, 0.0f},
             {180.0f, 180.0f}, [&controller] { controller.ClosePP(); });
  area.setActive(false);
  controller.ParentPanel = area.handle();

  engine::Button& parents = makeButton(canvas, std::string(names::ParentsButton), iconSprite(Icon::Parents),
                                       {820.0f, 420.0f, 0.0f}, {160.0f, 160.0f});
  // Each opening starts afresh. After an earlier right answer the links are still on and the gate
  // off, so both are set back and a new sum is loaded; without this the second visit would skip
  // the question.
  parents.onClick.addListener([&controller, &gate, gateObject, linksObject] {
    controller.OpenPP();
    linksObject->setActive(false);
    gateObject->setActive(true);
    gate.selectRandomQuestionAndLoad();
  });
  controller.pBtn = parents.gameObject().handle();
}

// Both buttons share one loader and one spinning picture. The picture is switched on before the
// loader is called, so that it is already up when the scene change begins.
void buildNavigation(engine::World& world, engine::GameObject& canvas) {
  engine::GameObject& loaderObject = makeObject(world, "SceneLoader", &canvas);
  auto& loader = loaderObject.addBehaviour<shell::SceneSelection>();
  engine::GameObject& loading = makeImage(canvas, std::string(names::Loading), effectSprite(Effect::Tweeko),
                                          {820.0f, -160.0f, 0.0f}, {160.0f, 160.0f}, false)
                                    .gameObject();
  addState(makeAnimator(loading), "Spin", spinClip(1.2f));
  loading.getBehaviour<engine::Animator>()->setDefaultState("Spin");
  loading.setActive(false);
  loader.loadingScene = loading.handle();
  engine::GameObject* loadingObject = &loading;
  makeButton(canvas, std::string(names::CharactersButton), iconSprite(Icon::Characters), {-820.0f, 420.0f, 0.0f},
             {160.0f, 160.0f}, [&loader, loadingObject] {
               loadingObject->setActive(true);
               loader.CharaterSelect();
             });
  makeButton(canvas, std::string(names::ThemeSongButton), iconSprite(Icon::Music), {-640.0f, 420.0f, 0.0f},
             {160.0f, 160.0f}, [&loader, loadingObject] {
               loadingObject->setActive(true);
               loader.ThemeSong();
             });
}

// A twinkling star in the corner: tapping it once makes it and its speech bubble go away.
void buildHint(engine::World& world) {
  engine::GameObject& bubble =
      makeWorldSprite(world, "HintBubble", effectSprite(Effect::Tweeko), {-7.3f, -4.3f, 0.0f}, 10);
  engine::GameObject& star =
      makeTappableSprite(world, std::string(names::HintStar), effectSprite(Effect::Sparkle), {-8.7f, -4.6f, 0.0f}, 11);
  auto twinkle = std::make_shared<engine::AnimationClip>(1.0f, true);
  // The last key equals the first, so the repeating clip has no jump where it starts over.
  twinkle->scale({}, {{0.0f, {0.5f, 0.5f, 1.0f}}, {0.5f, {0.62f, 0.62f, 1.0f}}, {1.0f, {0.5f, 0.5f, 1.0f}}});
  addState(makeAnimator(star), "Twinkle", twinkle);
  star.getBehaviour<engine::Animator>()->setDefaultState("Twinkle");
  star.addBehaviour<home::ButtonClicks>().DL = bubble.handle();
}

// A cloud with a face drifts across the sky from right to left, again and again; its face keeps
// turning toward the viewer, so its eyes look at the middle of the page from wherever it is.
// World units; the pupils stand in front of the face, so that the face's turn shifts them.
constexpr Vec3 kCloudStart{-13.0f, 3.6f, 0.0f};
constexpr float kCloudCycle = 26.0f;  // from off the right edge to off the left
constexpr float kCloudSpeed = 0.45f;
// Above the backdrop at -100 and below the wings at 5. The eyes take the next order, -59, and the
// pupils -58, so they draw over the cloud in turn.
constexpr int kCloudOrder = -60;
constexpr std::array<float, 2> kEyeX{-0.38f, 0.38f};
constexpr float kPupilDepth = 0.32f;

// The cloud carries the face, and the face carries the eyes and pupils. The drift sits on the
// cloud and the turning on the face alone, so the cloud's own picture is not turned.
void buildDriftingCloud(engine::World& world) {
  engine::GameObject& cloud =
      makeWorldSprite(world, "DriftingCloud", splashSprite(SplashPart::Cloud), kCloudStart, kCloudOrder);
  // The scale reaches the children too: an eye at 0.38 ends up 0.456 from the cloud's middle.
  cloud.transform().setLocalScale({1.2f, 1.2f, 1.0f});
  auto& drift = cloud.addBehaviour<motion::MoveBackground>();
  drift.moveSpeed = kCloudSpeed;
  drift.offset = kCloudCycle;
  engine::GameObject& face = makeObject(world, "CloudFace", &cloud, {0.0f, -0.05f, 0.0f});
  face.addBehaviour<motion::CameraFacing>();
  for (std::size_t i = 0; i < kEyeX.size(); ++i) {
    makeWorldSprite(world, fmt::format("CloudEye{}", i + 1), effectSprite(Effect::Eye), {kEyeX[i], 0.0f, 0.0f},
                    kCloudOrder + 1, &face);
    makeWorldSprite(world, fmt::format("CloudPupil{}", i + 1), effectSprite(Effect::Pupil),
                    {kEyeX[i], 0.0f, kPupilDepth}, kCloudOrder + 2, &face);
  }
}

}  // namespace

// Build index 4: the character in its outfit, six episode buttons that slide in, the cubby door,
// the parents' area and the way back to the friends and the theme song.
void buildHomeScene(engine::World& world) {
  engine::GameObject& canvas = buildSceneBasics(world, std::string(names::HomeCanvas));
  canvas.setTag(std::string(gifts::kHomePageTag));
  makeWorldSprite(world, "HomeBackdrop", backdropSprite(Backdrop::Home), {}, -100);
  auto& controller = canvas.addBehaviour<home::HomePageController>();

  HomeParts parts;
  buildCharacters(world, canvas, controller, parts);
  buildEpisodeButtons(world, canvas, controller);
  buildCubbyDoor(world, canvas, controller);
  buildParentsArea(world, canvas, controller);
  buildNavigation(world, canvas);
  buildHint(world);
  buildDriftingCloud(world);

  engine::GameObject& hello = makeObject(world, "HomeSound", &canvas);
  addAudio(hello, sound("home_hello")).play();
  hello.addBehaviour<home::CheckCubbyEnable>();
  addIdlePrompt(world, canvas, "idle_pick_game", kIdleSeconds);
  addMusicDucking(world, canvas);
  addPlaceMusic(world, "music_home", &canvas);
  // The episodes, once they have slid in and can be tapped.
  shell::TapPrompt::Step pickAnEpisode;
  // Takes the handles gathered by buildEpisodeButtons, so it must run after it; before that the
  // list is empty and the prompt would have nothing to point at.
  for (const auto& button : controller.homeCategories) {
    pickAnEpisode.targets.push_back(button.get()->gameObject().handle());
  }
  addTapPrompt(world, canvas, {std::move(pickAnEpisode)});
}

}  // namespace scenes
