/*
 * Assembles one episode's playable scene in a world from the episode's rows of the model, look and
 * sound tables. A short-lived builder creates the objects in a fixed order, and its steps keep
 * pointers that later steps wire together. In play, a press on an item sends the camera to that
 * item's board; the final view brings it back, and the end of the blast runs the gift check and
 * frees the items. Much of this meets through animator states found by name, so a state must be
 * added under the very name it is played by.
 */
#include "scenes/episode_scene.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cubby/change_character.hpp"
#include "cubby/which_tweeko_needs.hpp"
#include "cubby/wings_rotation_angle.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "episodes/birthday_ache.hpp"
#include "episodes/blast_effect.hpp"
#include "episodes/character_dress.hpp"
#include "episodes/check_and_change_item.hpp"
#include "episodes/dedault_image.hpp"
#include "episodes/episode_events.hpp"
#include "episodes/episode_tables.hpp"
#include "episodes/item_activity.hpp"
#include "episodes/item_press.hpp"
#include "episodes/reward_hold.hpp"
#include "model/character_states.hpp"
#include "model/characters.hpp"
#include "model/outfit.hpp"
#include "model/store_keys.hpp"
#include "motion/camera_facing.hpp"
#include "motion/move_background.hpp"
#include "motion/move_up_down.hpp"
#include "motion/rotation.hpp"
#include "puzzle/drag_part1.hpp"
#include "puzzle/drag_part2.hpp"
#include "puzzle/drag_part3.hpp"
#include "puzzle/parts_in_place.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "puzzle/puzzle_tags.hpp"
#include "puzzle/randomspan.hpp"
#include "puzzle/resetting_pieces.hpp"
#include "scenes/art.hpp"
#include "scenes/episode_kit.hpp"
#include "scenes/episode_looks.hpp"
#include "scenes/episode_sounds.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/change_clips.hpp"
#include "shell/check_and_reduce.hpp"
#include "shell/scene_list.hpp"
#include "shell/wait_and_play.hpp"

namespace scenes {
namespace {

using engine::AnimationClip;
using engine::AnimationClipRef;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;

constexpr std::size_t kItemCount = model::kItemKinds.size();

// Sorting orders, back to front.
constexpr int kBackgroundOrder = -100;
constexpr int kCloudsOrder = -90;
constexpr int kBoardOrder = -60;
// The ghost lies above the board and below the settled strips, so a strip in its place covers its
// part of the faint picture.
constexpr int kGhostOrder = 2;
constexpr int kPieceOrder = 5;  // where a settled piece rests
constexpr int kDecorationOrder = 6;
// Item, marker and badge overlap at one spot and so need three orders in a row: the full-colour
// marker has to cover the pale picture, and the badge the marker.
constexpr int kItemOrder = 10;
constexpr int kMarkerOrder = 11;
constexpr int kBadgeOrder = 12;
constexpr int kStarHoleOrder = 14;
constexpr int kStarOrder = 15;
constexpr int kShadowOrder = 18;
// Wings and flames lie behind the body; the bubbles, the wand and the friend lie before it, and
// the mouths over them all.
constexpr int kBehindCharacterOrder = 19;
constexpr int kCharacterOrder = 20;
constexpr int kBesideCharacterOrder = 21;
constexpr int kMouthOrder = 22;
constexpr int kBlastOrder = 40;
constexpr int kCheerOrder = 45;
constexpr int kCanvasOrder = 5;

// Items not yet done show pale; their markers show them in full colour once they are done.
constexpr engine::Color kPaleItem{1.0f, 1.0f, 1.0f, 0.5f};
constexpr engine::Color kGhostPicture{1.0f, 1.0f, 1.0f, 0.3f};
constexpr engine::Color kPanelDim{0.0f, 0.0f, 0.0f, 0.45f};

// Buttons, in canvas pixels.
constexpr Vec2 kButtonSize{150.0f, 150.0f};
// Places are measured from the canvas centre. On a canvas of 1920 by 1080 the home button's left
// edge is at -850 - 75 = -925, which leaves 35 pixels to the side, and its top edge at 430 + 75 =
// 505 leaves 35 as well.
constexpr Vec3 kHomeButtonPlace{-850.0f, 430.0f, 0.0f};
constexpr Vec3 kCubbyButtonPlace{850.0f, 430.0f, 0.0f};
constexpr Vec3 kBackButtonPlace{-850.0f, -420.0f, 0.0f};
constexpr Vec2 kBigButtonSize{280.0f, 280.0f};

// Per character index: a little colour of its own for its wings and mouth.
constexpr std::array<engine::Color, 4> kCharacterTints{{
    {1.0f, 0.85f, 0.55f, 1.0f},
    {0.65f, 0.85f, 1.0f, 1.0f},
    {1.0f, 0.7f, 0.85f, 1.0f},
    {0.7f, 1.0f, 0.7f, 1.0f},
}};

// Where the effects and mouths sit on the character, in its own (unscaled) units.
constexpr Vec3 kFirePlace{-1.9f, -0.9f, 0.0f};
constexpr Vec3 kBubblesPlace{0.0f, 0.2f, 0.0f};
// The first flame sits in the middle, the other two half a unit to either side and a little lower.
// buildPresenter hands them over in this order.
constexpr std::array<Vec3, 3> kJetFirePlaces{{{-1.0f, -1.5f, 0.0f}, {-1.5f, -1.7f, 0.0f}, {-0.5f, -1.7f, 0.0f}}};
constexpr Vec3 kWandPlace{1.6f, 0.1f, 0.0f};
constexpr Vec3 kWingsPlace{0.0f, 0.6f, 0.0f};
constexpr Vec3 kMouthPlace{0.0f, -0.28f, 0.0f};
constexpr Vec3 kSecondMouthPlace{0.7f, 1.6f, 0.0f};
constexpr Vec3 kCompanionPlace{1.9f, 1.4f, 0.0f};
constexpr Vec3 kSwitchMarkPlace{0.0f, -2.6f, 0.0f};

// The riding character's portrait, in the camera's bottom right corner (camera units; z brings it
// back to the world's plane).
constexpr Vec3 kCheerPlace{8.3f, -4.2f, 10.0f};
constexpr float kCheerScale = 0.3f;
// The items are let go this long after the slowest blast should have faded, should it never come.
constexpr float kRewardMargin = 1.0f;

// Every puzzle's pieces fit a tray.
static_assert([] {
  // A count below one would also make trayPlace and buildPuzzle divide by zero, and a fifth piece
  // would narrow the strips to 5.6 / 5 = 1.12 units.
  for (const episodes::EpisodeRules& rules : episodes::kEpisodeRules) {
    for (const int count : rules.pieceCounts) {
      if (count < 1 || count > kMostPieces) return false;
    }
  }
  return true;
}());

// Freezes a finished clip so that several states can share it. The clip is moved from, so its keys
// and events have to be added before this call.
AnimationClipRef share(AnimationClip clip) { return std::make_shared<const AnimationClip>(std::move(clip)); }

// Scales x and y alike and leaves z at 1, since the sprites are flat.
Vec3 uniform(float scale) { return {scale, scale, 1.0f}; }

// Lives only for the call of build(). Listeners and clip events run later, so they must capture
// handles, values or references to the world's own parts, never the builder or its fields.
class EpisodeSceneBuilder {
public:
  EpisodeSceneBuilder(engine::World& world, model::Episode episode)
      : world_(world), episode_(episode), info_(model::episodeInfo(episode)), look_(episodeLook(episode)) {}

  // The order follows from the pointers the steps leave behind. The camera comes first because the
  // cheering portrait and the canvas hang on it. The sounds come before the stars, which use the
  // voice. The canvas comes before the shell and the controller, which use its buttons, and the
  // blast before the controller, which listens to it. The controller's step makes the reward hold
  // that the items join, and the camera states need every item's group of pieces, so they come
  // last.
  void build() {
    buildCamera();
    buildSounds();
    buildRoom();
    buildSideActivity();
    buildCharacter();
    buildCanvas();
    buildShell();
    buildBlast();
    buildController();
    buildItems();
    for (const model::ItemKindInfo& item : model::kItemKinds) buildPuzzle(item);
    buildCameraStates();
  }

private:
  // ---- Camera and sound ----

  void buildCamera() {
    camera_ = &makeMainCamera(world_);
    cameraAnimator_ = &makeAnimator(*camera_);
  }

  void buildSounds() {
    GameObject& voice = makeObject(world_, "VoiceClips");
    // The source starts without a clip; ChangeClips on the same object holds the lines. The stars'
    // cheer and the final view both just play the source, so they speak whatever clip it has at
    // that moment.
    voiceSource_ = &addAudio(voice, nullptr);
    auto& clips = voice.addBehaviour<shell::ChangeClips>();
    for (std::string_view line : kVoiceLines) clips.clips.push_back(sound(line));
    voiceClips_ = &clips;

    GameObject& prompt = makeObject(world_, "IdlePrompt");
    addAudio(prompt, sound(kIdlePromptLine));
    prompt.addBehaviour<shell::WaitAndPlay>().waitingTime = kIdlePromptSeconds;

    makeObject(world_, "MusicDucking").addBehaviour<shell::CheckAndReduce>();
    addPlaceMusic(world_, episodeSounds(episode_).music);
  }

  // ---- The room ----

  void buildRoom() {
    makeWorldSprite(world_, "Background", art(episodePicture(look_, "background.svg"), {1920.0f, 1080.0f}),
                    {0.0f, 0.0f, 0.0f}, kBackgroundOrder);

    GameObject& clouds = makeWorldSprite(world_, "Clouds", art(episodePicture(look_, "clouds.svg"), {3840.0f, 260.0f}),
                                         kCloudsStart, kCloudsOrder);
    // The picture is 3840 pixels wide, or 38.4 units at 100 pixels a unit, which is twice
    // kScreenWidth. With an offset of one screen, 19.2 units, a cycle at the birthday's speed of
    // 0.35 takes about 55 seconds.
    auto& scrolling = clouds.addBehaviour<motion::MoveBackground>();
    scrolling.moveSpeed = look_.cloudSpeed;
    scrolling.offset = kScreenWidth;

    GameObject& spinner =
        makeWorldSprite(world_, "Pinwheel", art(episodePicture(look_, "pinwheel.svg"), {200.0f, 200.0f}), kSpinnerPlace,
                        kDecorationOrder);
    spinner.addBehaviour<motion::Rotation>();

    // Round, so it reads the same from wherever the camera looks at it.
    GameObject& flower = makeWorldSprite(world_, "FacingFlower", art(commonPicture("flower.svg"), {160.0f, 160.0f}),
                                         kFacingFlowerPlace, kDecorationOrder);
    flower.addBehaviour<motion::CameraFacing>();
  }

  // Three stars to put back on the wall with a finger: a little game beside the items that counts
  // for no item's puzzle (those pieces are dragged with a finger or the mouse), and that is
  // celebrated when it is done.
  void buildSideActivity() {
    const engine::SpriteRef star = art(commonPicture("star.svg"), kStarPixels);
    const engine::SpriteRef hole = art(commonPicture("star_place.svg"), kStarPixels);
    std::array<GameObject*, 3> holes{};
    for (std::size_t i = 0; i < holes.size(); ++i) {
      holes[i] = &makeWorldSprite(world_, fmt::format("StarPlace{}", i + 1), hole, kStarHoles[i], kStarHoleOrder);
    }
    // The audio source goes on before the drag behaviour is filled in, because fillPart fetches it
    // from the object and uses it without a null test.
    auto starPart = [&](std::size_t i) -> GameObject& {
      GameObject& part = makeTappableSprite(world_, fmt::format("Star{}", i + 1), star, kStarPlaces[i], kStarOrder);
      addAudio(part, nullptr);
      return part;
    };
    // The three stars are of three classes, and each class has a field of another name for the
    // place it belongs to, so the places are set one by one and not in a loop.
    auto& first = fillPart(starPart(0).addBehaviour<puzzle::DragPart1>());
    auto& second = fillPart(starPart(1).addBehaviour<puzzle::DragPart2>());
    auto& third = fillPart(starPart(2).addBehaviour<puzzle::DragPart3>());
    first.doluPlace = holes[0]->handle();
    second.lionPlace = holes[1]->handle();
    third.tigerPlace = holes[2]->handle();

    // All three back on the wall: the narrator cheers and the stars twinkle round for good.
    auto& chart = makeObject(world_, "StarChart").addBehaviour<puzzle::PartsInPlace>();
    std::array<motion::Rotation*, 3> twinkles{};
    const std::array<puzzle::DragPart*, 3> parts{&first, &second, &third};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      chart.parts.push_back(handleOf(*parts[i]));
      // The rotation is attached now but switched off, so that finishing the game only has to
      // enable it.
      twinkles[i] = &parts[i]->gameObject().addBehaviour<motion::Rotation>();
      twinkles[i]->setEnabled(false);
    }
    // The listener holds handles and resolves them when it runs, so a star or voice destroyed in
    // the meantime is passed over.
    const Handle<engine::AudioSource> cheer = handleOf(*voiceSource_);
    const std::array<Handle<motion::Rotation>, 3> spinning{handleOf(*twinkles[0]), handleOf(*twinkles[1]),
                                                           handleOf(*twinkles[2])};
    chart.AllInPlace.addListener([cheer, spinning] {
      if (engine::AudioSource* voice = cheer.get()) voice->play();
      for (const auto& star : spinning) {
        if (motion::Rotation* twinkle = star.get()) twinkle->setEnabled(true);
      }
    });
  }

  // No star is a cake or a fork piece, so the stars count for nothing; they sound like the
  // episode's puzzle pieces.
  template <class Part>
  Part& fillPart(Part& part) const {
    const EpisodeSounds& palette = episodeSounds(episode_);
    // The pointer is dereferenced at once, so the part's object must already carry an audio
    // source. The template keyword is needed because the type of the expression depends on Part.
    part.ASource = handleOf(*part.gameObject().template getBehaviour<engine::AudioSource>());
    part.ObjName = "Star";
    part.pickUpSound = sound(palette.pickUp);
    part.snapSound = sound(palette.snap);
    part.wrongPlaceSound = sound(palette.wrongPlace);
    return part;
  }

  // ---- The character: both object sets, the presenter, effects, wings and mouths ----

  void buildCharacter() {
    // The primary set comes first: the copies take their positions from it, and the hover, the
    // display and the dress refer to its objects. The dress has to exist before the effects and
    // mouths hang on it, and the presenter, near the end, collects what these steps have made.
    buildPrimarySet();
    buildCopySet();
    buildHover();
    buildDisplay();
    buildDress();
    buildEffects();
    buildMouths();
    buildPresenter();
    buildCheer();
  }

  // The outfit's effects and the mouths hang on the dress, which stands on whichever body shows.
  void buildDress() {
    // A root object with the character's place and scale, so its children can be placed in the
    // character's unscaled units: a height of 0.6 becomes 0.6 * 0.62 = 0.372 above the place,
    // which is world y -1.928.
    dress_ = &makeObject(world_, "TweekoDress", nullptr, kCharacterPlace);
    dress_->transform().setLocalScale(uniform(kCharacterScale));
    auto& dresser = makeObject(world_, "TweekoDresser").addBehaviour<episodes::CharacterDress>();
    dresser.body = lead_->handle();
    dresser.copy = copy_[0]->handle();
    dresser.dress = dress_->handle();
    dresser.shadow = shadow_->handle();
  }

  // While the character rides, its portrait cheers from the corner of the screen during a puzzle
  // (the tap handlers' picture swap): the body on its vehicle is never touched.
  void buildCheer() {
    // It starts without a picture. As a child of the camera it keeps to its corner while the
    // camera is away at a board.
    GameObject& cheer = makeWorldSprite(world_, "TweekoCheer", nullptr, kCheerPlace, kCheerOrder, camera_);
    cheer.transform().setLocalScale(uniform(kCheerScale));
    cheer_ = cheer.getBehaviour<engine::SpriteRenderer>();
  }

  void buildPrimarySet() {
    GameObject& set = makeObject(world_, "TweekoSet");
    lead_ = &makeWorldSprite(world_, "Tweeko", characterSprite(model::Character::DL), kCharacterPlace, kCharacterOrder,
                             &set);
    lead_->transform().setLocalScale(uniform(kCharacterScale));
    poseAnimator_ = &makeAnimator(*lead_);

    // The parts beside the body hang on the unscaled set, not on the scaled body, so their offsets
    // are multiplied by the character's scale by hand. The friend stands at x -2.0 + 1.9 * 0.62 =
    // -0.822.
    GameObject& companion =
        makeWorldSprite(world_, "TweekoFriend", effectSprite(Effect::Tweeko),
                        kCharacterPlace + kCompanionPlace * kCharacterScale, kBesideCharacterOrder, &set);
    companion.setActive(false);

    shadow_ =
        &makeWorldSprite(world_, "TweekoShadow", effectSprite(Effect::SmallShadow), kShadowPlace, kShadowOrder, &set);
    GameObject& mark = makeWorldSprite(world_, "TweekoMark", art(commonPicture("mark.svg"), {60.0f, 60.0f}),
                                       kCharacterPlace + kSwitchMarkPlace * kCharacterScale, kShadowOrder, &set);
    // Body, friend, shadow, mark. buildCopySet names its copies in this order and buildDisplay
    // fills its two lists in it, so an index must mean the same part in both sets.
    primary_ = {lead_, &companion, shadow_, &mark};
  }

  void buildCopySet() {
    GameObject& set = makeObject(world_, "TweekoSet_New");
    const std::array<std::string_view, 4> names{"Tweeko_New", "TweekoFriend_New", "TweekoShadow_New", "TweekoMark_New"};
    // Only the body is drawn twice over: the companion, the shadow and the mark stay with the
    // primary set (which keeps them shown), so their copies have nothing to draw and nothing
    // shows doubled.
    for (std::size_t i = 0; i < copy_.size(); ++i) {
      // A copy starts where the primary part of the same index stands, so buildPrimarySet must
      // have run. All the copies start hidden.
      GameObject& object = makeObject(world_, std::string(names[i]), &set, primary_[i]->transform().position());
      if (i == 0) object.addBehaviour<engine::SpriteRenderer>();
      object.setActive(false);
      copy_[i] = &object;
    }
    // The copy floats on its own animator while a floating outfit is worn.
    floatAnimator_ = &makeAnimator(*copy_[0]);
    // One clip serves both floating states, so the copy floats alike on a floating vehicle and
    // with a floating prop.
    const AnimationClipRef floating = floatClip(kCharacterPlace, kHoverHeight, 2.4f);
    addState(*floatAnimator_, episodes::kFloatingVehicleState, floating);
    addState(*floatAnimator_, episodes::kFloatingPropState, floating);
  }

  void buildHover() {
    engine::Animator& shadowAnimator = makeAnimator(*shadow_);
    // The first state shrinks the shadow from 1.0 to 0.8 and back within 1.2 seconds; the second
    // starts larger, goes from 1.25 to 0.95, and takes 1.6 seconds.
    addState(shadowAnimator, model::states::ChatShadow_Anim, breathingClip(1.0f, 0.8f, 1.2f));
    addState(shadowAnimator, model::states::Char_GShadow_Big, breathingClip(1.25f, 0.95f, 1.6f));

    GameObject& high = makeObject(world_, "HoverHigh", nullptr, kCharacterPlace + Vec3{0.0f, kHoverHeight, 0.0f});
    GameObject& low = makeObject(world_, "HoverLow", nullptr, kCharacterPlace);
    auto& hover = lead_->addBehaviour<motion::MoveUpDown>();
    hover.moveSpeed = look_.hoverSpeed;
    // The upper point comes first, at y -2.3 + 0.45 = -1.85; the lower one is the character's own
    // place. Both are root objects, since points hanging on the body would move along with it.
    hover.points = {high.handle(), low.handle()};
    hover.Shadow = handleOf(shadowAnimator);
  }

  void buildDisplay() {
    GameObject& object = makeObject(world_, "TweekoDisplay");
    auto& display = object.addBehaviour<episodes::DedaultImage>();
    for (GameObject* primary : primary_) display.Tweeko_Objects.push_back(primary->handle());
    for (GameObject* copy : copy_) display.Tweeko_Objects_New.push_back(copy->handle());
    display.movingUpDown = handleOf(*floatAnimator_);
    display_ = &display;
  }

  // Parts hang on dress_, so buildDress has to run first, and the place is given in the
  // character's unscaled units.
  GameObject& characterPart(std::string name, engine::SpriteRef sprite, Vec3 place, int order,
                            engine::Color tint = engine::Color::white()) {
    GameObject& part = makeWorldSprite(world_, std::move(name), std::move(sprite), place, order, dress_);
    part.getBehaviour<engine::SpriteRenderer>()->color = tint;
    return part;
  }

  void buildEffects() {
    effects_.fire = &characterPart("FireEffect", effectSprite(Effect::Fire), kFirePlace, kBehindCharacterOrder);
    effects_.bubbles =
        &characterPart("BubbleEffect", effectSprite(Effect::Bubbles), kBubblesPlace, kBesideCharacterOrder);
    effects_.wand = &characterPart("MagicStick", effectSprite(Effect::Wand), kWandPlace, kBesideCharacterOrder);
    for (std::size_t i = 0; i < effects_.jets.size(); ++i) {
      effects_.jets[i] = &characterPart(fmt::format("JetFire{}", i + 1), effectSprite(Effect::JetFire),
                                        kJetFirePlaces[i], kBehindCharacterOrder);
    }
    effects_.wingsMain = &characterPart("Wings_Main", effectSprite(Effect::Wings), kWingsPlace, kBehindCharacterOrder);
    // The shared wings are placed once, where they sit on the character in its home spot.
    auto& placing = effects_.wingsMain->addBehaviour<cubby::WingsRotationAngle>();
    // Unlike kWingsPlace above, these are world positions, so the character's place and scale are
    // worked in by hand: x -2.0 and y -2.3 + 0.6 * 0.62 = -1.928. The four characters share the
    // one spot and the one scale.
    const Vec3 wingsWorld = kCharacterPlace + kWingsPlace * kCharacterScale;
    placing.KivPosition = placing.DLPosition = placing.MipaPosition = placing.TobuPosition = wingsWorld.xy();
    placing.KivScale = placing.DLScale = placing.MipaScale = placing.TobuScale = {1.0f, 1.0f};

    for (const model::CharacterInfo& character : model::kCharacters) {
      GameObject& wings =
          characterPart(fmt::format("Wings_{}", character.code), effectSprite(Effect::Wings),
                        kWingsPlace + Vec3{0.0f, 0.2f, 0.0f}, kBehindCharacterOrder, kCharacterTints[character.index]);
      // A character's own wings use the same picture as the shared pair at a scale of 0.7, sit 0.2
      // higher and wear the character's tint. They are stored by character index, which is how
      // buildPresenter picks them out.
      wings.transform().setLocalScale(uniform(0.7f));
      effects_.ownWings[character.index] = &wings;
    }
  }

  void buildMouths() {
    GameObject& mouths = makeObject(world_, "Mouths", dress_);
    auto& selector = mouths.addBehaviour<cubby::WhichTweekoNeeds>();
    const engine::SpriteRef mouth = art(commonPicture("mouth.svg"), {70.0f, 36.0f});
    const engine::SpriteRef second = art(commonPicture("second_mouth.svg"), {70.0f, 70.0f});
    // The selector's fields go by name and the characters by index; this list ties them together
    // as 0 DL, 1 Tobu, 2 Mipa, 3 Kiv. Out of step with the index, it would give a character
    // another one's mouth and tint.
    const std::array<cubby::WhichTweekoNeeds::Mouths*, 4> byIndex{&selector.dlMouth, &selector.tobuMouth,
                                                                  &selector.mipaMouth, &selector.kivMouth};
    for (const model::CharacterInfo& character : model::kCharacters) {
      const engine::Color tint = kCharacterTints[character.index];
      GameObject& first =
          makeWorldSprite(world_, fmt::format("{}Mouth", character.code), mouth, kMouthPlace, kMouthOrder, &mouths);
      GameObject& extra = makeWorldSprite(world_, fmt::format("{}Mouth2", character.code), second, kSecondMouthPlace,
                                          kMouthOrder, &mouths);
      // Only the first mouth takes the character's tint. It goes to slot 0 of the character's
      // pair, the second mouth to slot 1.
      first.getBehaviour<engine::SpriteRenderer>()->color = tint;
      (*byIndex[character.index])[0] = first.handle();
      (*byIndex[character.index])[1] = extra.handle();
    }
    mouths_ = &selector;
  }

  void buildPresenter() {
    GameObject& object = makeObject(world_, "CakeColorChecker");
    addPoseStates();
    auto& presenter = object.addBehaviour<cubby::ChangeCharacter>();
    presenter_ = &presenter;
    const std::vector<engine::SpriteRef> plain = plainCharacterSprites();
    // The shorter of the two lists ends the loop: slots without a picture stay as the presenter
    // made them, and surplus pictures are dropped.
    for (std::size_t i = 0; i < presenter.charSprite.size() && i < plain.size(); ++i)
      presenter.charSprite[i] = plain[i];
    presenter.characterAnimation = handleOf(*poseAnimator_);
    presenter.standingCharacter = handleOf(*lead_->getBehaviour<engine::SpriteRenderer>());
    fillPoses(presenter.DrumloVehicles, presenter.DrumloProps, model::Character::DL);
    fillPoses(presenter.TobuVehicles, presenter.TobuProps, model::Character::Tobu);
    fillPoses(presenter.MipaVehicles, presenter.MipaProps, model::Character::Mipa);
    fillPoses(presenter.KivVehicles, presenter.KivProps, model::Character::Kiv);
    presenter.vehicleOrPropTweeko = handleOf(*mouths_);
    presenter.whichCategory = std::string(info_.code);
    // The indices follow the same character order as the mouths: DL, Tobu, Mipa, Kiv.
    presenter.Wings_DL = effects_.ownWings[0]->handle();
    presenter.Wings_Tobu = effects_.ownWings[1]->handle();
    presenter.Wings_Mipa = effects_.ownWings[2]->handle();
    presenter.Wings_Kiv = effects_.ownWings[3]->handle();
    presenter.Wings_Main = effects_.wingsMain->handle();
    presenter.fireEffect = effects_.fire->handle();
    presenter.magicStick = effects_.wand->handle();
    presenter.bubbleEffect = effects_.bubbles->handle();
    // These have to be the same two bodies that buildDress and buildDisplay were given; otherwise
    // the dress, the display and the presenter would each work on a different character.
    presenter.tweeko = lead_->handle();
    presenter.tweeko_New = copy_[0]->handle();
    presenter.jetFire = effects_.jets[0]->handle();
    presenter.jetFire2 = effects_.jets[1]->handle();
    presenter.jetFire3 = effects_.jets[2]->handle();
  }

  // Riding and wearing pictures differ only in the gift kind asked for. Here too the shorter list
  // ends each loop, so a slot without a picture keeps what it had.
  static void fillPoses(cubby::ChangeCharacter::PoseSprites& vehicles, cubby::ChangeCharacter::PoseSprites& props,
                        model::Character character) {
    const std::vector<engine::SpriteRef> riding = outfitSprites(character, model::GiftKind::Vehicle);
    const std::vector<engine::SpriteRef> wearing = outfitSprites(character, model::GiftKind::Prop);
    for (std::size_t i = 0; i < vehicles.size() && i < riding.size(); ++i) vehicles[i] = riding[i];
    for (std::size_t i = 0; i < props.size() && i < wearing.size(); ++i) props[i] = wearing[i];
  }

  // Every pose the presenter can ask for, from the model's own state families: each character
  // with no outfit, in each vehicle and in each prop. Riding rocks gently, walking breathes.
  void addPoseStates() {
    // The clip sets the body's scale outright, so its keys start from the character's own 0.62 and
    // reach 0.62 * 1.03 = 0.6386. Keys around 1 would blow the body up to the full size of its
    // picture.
    const AnimationClipRef walking = breathingClip(kCharacterScale, kCharacterScale * 1.03f, 1.8f);
    const AnimationClipRef riding = rockingClip(2.5f, 2.0f);
    for (const model::CharacterInfo& character : model::kCharacters) {
      addPose(character.character, model::Outfit::none(), walking);
      // Each character gets one state without an outfit and asks for two more per gift number, one
      // riding and one wearing.
      for (const model::GiftNumber number : model::kGiftNumbers) {
        addPose(character.character, model::Outfit::vehicle(number), riding);
        addPose(character.character, model::Outfit::prop(number), walking);
      }
    }
  }

  void addPose(model::Character character, const model::Outfit& outfit, const AnimationClipRef& clip) {
    // The model may name no state for a combination of character, outfit and episode; nothing is
    // added then.
    const std::optional<std::string> state = model::presenterPoseState(character, outfit, info_.code);
    if (state) addState(*poseAnimator_, *state, clip);
  }

  // The target is left empty, which lets one helper serve both the shadow and the body. The last
  // key repeats the first, so that a repeat joins on without a jump.
  static AnimationClipRef breathingClip(float from, float to, float seconds) {
    AnimationClip clip(seconds, true);
    clip.scale({}, {{0.0f, uniform(from)}, {seconds * 0.5f, uniform(to)}, {seconds, uniform(from)}});
    return share(std::move(clip));
  }

  static AnimationClipRef rockingClip(float degrees, float seconds) {
    AnimationClip clip(seconds, true);
    // Keys at a quarter and three quarters keep the swing even: with 2.5 degrees and 2 seconds it
    // takes 0.5 seconds to reach 2.5, a full second to cross to -2.5 and 0.5 seconds to come back
    // to 0.
    clip.rotation({}, {{0.0f, 0.0f}, {seconds * 0.25f, degrees}, {seconds * 0.75f, -degrees}, {seconds, 0.0f}});
    return share(std::move(clip));
  }

  // ---- The interface: home, cubby, back from a puzzle, the cubby panel and the curtain ----

  void buildCanvas() {
    // Under the camera, so that the buttons' world places follow the camera to the puzzles.
    canvas_ = &makeCanvas(world_, "EpisodeCanvas", kCanvasOrder, camera_).gameObject();
    homeButton_ = &makeButton(*canvas_, "HomeButton", iconSprite(Icon::Home), kHomeButtonPlace, kButtonSize);
    cubbyButton_ = &makeButton(*canvas_, "CubbyButton", iconSprite(Icon::Cubby), kCubbyButtonPlace, kButtonSize);
    backButton_ = &makeButton(*canvas_, "BackBtn", iconSprite(Icon::Back), kBackButtonPlace, kButtonSize);
    // Hidden while the camera is in the room. The camera states show it on arrival at a board and
    // hide it as the way back begins.
    backButton_->gameObject().setActive(false);

    // The board and both buttons below are children of the panel, so switching the panel alone
    // opens or closes them all.
    cubbyPanel_ = &makeImage(*canvas_, "CubbyPanel", nullptr, {}, {1920.0f, 1080.0f}, true, kPanelDim).gameObject();
    makeImage(*cubbyPanel_, "CubbyPanelBoard", backdropSprite(Backdrop::Panel), {}, {900.0f, 640.0f});
    openCubbyButton_ =
        &makeButton(*cubbyPanel_, "OpenCubbyButton", iconSprite(Icon::Cubby), {0.0f, 60.0f, 0.0f}, kBigButtonSize);
    okayButton_ = &makeButton(*cubbyPanel_, "OkayButton", iconSprite(Icon::Okay), {0.0f, -220.0f, 0.0f}, kButtonSize);
    cubbyPanel_->setActive(false);

    curtain_ = &makeImage(*canvas_, "Curtain", nullptr, {}, {1920.0f, 1080.0f}, true, look_.curtain);
    // Clear as well as switched off: leavingClip activates the curtain at its first key and raises
    // the alpha from 0, so the colour does not flash up before the fade.
    curtain_->setAlpha(0.0f);
    curtain_->gameObject().setActive(false);
  }

  void buildShell() {
    GameObject& object = makeObject(world_, "EpisodeShell");
    auto& shell = object.addBehaviour<episodes::BirthdayAche>();
    engine::Animator& leaving = makeAnimator(object);
    shell.BAche = handleOf(leaving);
    shell.CubbyPanel = cubbyPanel_->handle();
    // Every episode's leaving state, so that home is reached whichever episode the store names.
    const AnimationClipRef clip = leavingClip(shell);
    for (const model::EpisodeInfo& episode : model::kEpisodes) {
      // The names share one clip, so the fade has this episode's colour whichever of them is
      // played.
      addState(leaving, model::leavingState(episode.episode), clip);
    }

    const Handle<episodes::BirthdayAche> handle = handleOf(shell);
    // Makes a listener out of one of the shell's member functions. It captures the handle and not
    // the reference, so a press after the shell is gone does nothing.
    auto on = [handle](void (episodes::BirthdayAche::*operation)()) {
      return [handle, operation] {
        if (episodes::BirthdayAche* alive = handle.get()) (alive->*operation)();
      };
    };
    homeButton_->onClick.addListener(on(&episodes::BirthdayAche::onBack2Home));
    cubbyButton_->onClick.addListener(on(&episodes::BirthdayAche::onClickCubby));
    // This button has two listeners: it does what the okay button does, and OpenGifts besides.
    openCubbyButton_->onClick.addListener(on(&episodes::BirthdayAche::onClickOkay));
    openCubbyButton_->onClick.addListener(on(&episodes::BirthdayAche::OpenGifts));
    okayButton_->onClick.addListener(on(&episodes::BirthdayAche::onClickOkay));
  }

  // The scene fades to the episode's colour, then the home page loads.
  AnimationClipRef leavingClip(episodes::BirthdayAche& shell) const {
    AnimationClip clip(kLeavingSeconds, false);
    clip.active(curtain_->gameObject().handle(), {{0.0f, true}});
    // The alpha reaches 1 at the same time as the event below loads the home page, so the scenes
    // change behind a full curtain.
    clip.alpha(engine::whileAlive(*curtain_, &engine::Image::setAlpha), {{0.0f, 0.0f}, {kLeavingSeconds, 1.0f}});
    // An owned string that the event's lambda copies, because the clip lives on after this
    // function returns.
    const std::string home(shell::sceneNameOf(shell::GameScene::Home));
    clip.event(kLeavingSeconds,
               engine::whileAlive(shell, [home](episodes::BirthdayAche& alive) { alive.LoadScene(home); }));
    return share(std::move(clip));
  }

  // ---- The blast, the controller, the items and their markers ----

  void buildBlast() {
    // The behaviour and the picture are two objects, so the picture can be inactive while the
    // object that runs the blast stays active.
    GameObject& effect = makeObject(world_, "BlastEffect");
    effect.setTag(std::string(episodes::kEffectTag));
    blastEffect_ = &effect.addBehaviour<episodes::BlastEffect>();

    GameObject& blast = makeWorldSprite(world_, "Blast", effectSprite(Effect::Sparkle), {}, kBlastOrder);
    blast.addBehaviour<motion::Rotation>();
    addAudio(blast, nullptr);
    engine::Animator& burst = makeAnimator(blast);
    AnimationClip clip(0.5f, false);
    // Bursts from 0.3 to 1.3 in a quarter of a second and settles at 1.0 after half a second. As
    // the blast stays for 1.4 seconds, it rests at that size for the last 0.9.
    clip.scale({}, {{0.0f, uniform(0.3f)}, {0.25f, uniform(1.3f)}, {0.5f, uniform(1.0f)}});
    addState(burst, "BlastBurst", share(std::move(clip)));
    burst.setDefaultState("BlastBurst");
    blast.setActive(false);

    blastEffect_->blast = blast.handle();
    blastEffect_->disAppearTime = kBlastSeconds;
    blastEffect_->blastSound = sound(episodeSounds(episode_).blast);
  }

  void buildController() {
    GameObject& object = makeObject(world_, std::string(info_.controllerClass));
    // giftCheckOf below casts the controller back to its class, which holds only because the
    // controller is attached here by way of addEpisodeController.
    episodes::EpisodeEvents& controller = addEpisodeController(object, episode_);
    addAudio(object, nullptr);
    controller.solvedSound = sound(episodeSounds(episode_).solved);
    controller.CameraView = handleOf(*cameraAnimator_);
    // Five kinds share one delay and the gift has its own, which is the longer one in every row of
    // the look table: 2.0 against 1.2 seconds in the baseball episode, for instance.
    controller.CakeTime = controller.ForkTime = controller.SpoonTime = look_.blastDelay;
    controller.HatTime = controller.CarTime = look_.blastDelay;
    controller.GiftTime = look_.giftBlastDelay;
    controller.backBtn = backButton_->gameObject().handle();
    // The character the room gets back after the final view is the one the presenter dresses.
    controller.Tweeko_new = lead_->handle();
    // The items wait from an item's final view until its blast has faded (see buildCameraStates).
    GameObject& holdObject = makeObject(world_, "RewardHold");
    rewardHold_ = &holdObject.addBehaviour<episodes::RewardHold>();
    // Reckoned with the gift's delay, the longest, so that one limit covers every kind. For the
    // birthday episode it comes to 1.0 for the camera state, 1.6 for the delay, 1.4 for the blast
    // and 1.0 of margin: 5.0 seconds.
    rewardHold_->longestReward = kCameraStateLength + look_.giftBlastDelay + kBlastSeconds + kRewardMargin;
    // Exactly one gift check per finished blast: a second one would count the done items twice.
    // Then the items are free again (after the check, so that a box it brings comes first).
    blastEffect_->OnAnimationFinished.addListener(
        [check = giftCheckOf(controller), release = engine::whileAlive(*rewardHold_, &episodes::RewardHold::release)] {
          check();
          release();
        });
  }

  void buildItems() {
    GameObject& markerSet = makeObject(world_, "ItemMarkers");
    auto& markers = markerSet.addBehaviour<episodes::CheckAndChangeItem>();
    markers.appendCharacter = std::string(info_.letter);
    // In the order of the item index: cake, fork, gift, spoon, hat, vehicle. Two entries swapped
    // would mark the wrong item as done.
    const std::array<Handle<GameObject>*, kItemCount> markerFields{
        &markers.cakeColorObject,  &markers.forkColorObject, &markers.giftColorObject,
        &markers.spoonColorObject, &markers.hatColorObject,  &markers.vehicleColorObject};
    const engine::SpriteRef badge = art(commonPicture("done_badge.svg"), {90.0f, 90.0f});

    for (const model::ItemKindInfo& item : model::kItemKinds) {
      const engine::SpriteRef picture = itemPicture(item.kind);
      GameObject& object = makeTappableSprite(world_, fmt::format("{}Item", item.clickedObject), picture,
                                              kItemPlaces[item.index], kItemOrder);
      object.getBehaviour<engine::SpriteRenderer>()->color = kPaleItem;
      addAudio(object, nullptr);
      object.addBehaviour<episodes::ItemPress>().tapSound = sound(episodeSounds(episode_).itemTap);
      episodes::ItemActivity& tap = addItemActivity(object, item.kind);
      // Goes into the slot of the item's index. The hold is made in buildController, which
      // therefore has to run before this.
      rewardHold_->items[item.index] = handleOf(tap);
      tap.CameraMove = handleOf(*cameraAnimator_);
      tap.characterChange = handleOf(*cheer_);
      tap.charSprites = plainCharacterSprites();
      tap.chaneClip = handleOf(*voiceClips_);
      tap.dc = handleOf(*display_);
      tap.backBtn = backButton_->gameObject().handle();

      // The marker is a child of the item and lies exactly on it: the same picture in full colour
      // over the pale one. The badge hangs on the marker, so the two show and hide together.
      GameObject& marker =
          makeWorldSprite(world_, fmt::format("{}Done", item.clickedObject), picture, {}, kMarkerOrder, &object);
      makeWorldSprite(world_, fmt::format("{}DoneBadge", item.clickedObject), badge, {1.1f, 1.1f, 0.0f}, kBadgeOrder,
                      &marker);
      marker.setActive(false);
      *markerFields[item.index] = marker.handle();
    }
  }

  // For the birthday cake the path is art/episodes/ba/cake.svg; the puzzle's ghost uses the same
  // stem with "_puzzle" added.
  [[nodiscard]] engine::SpriteRef itemPicture(model::ItemKind kind) const {
    return art(episodePicture(look_, fmt::format("{}.svg", itemFileStem(kind))), kItemPixels);
  }

  // ---- The puzzles ----

  // One board per item: the item's puzzle picture cut into upright strips, a faint copy of the
  // whole picture where the strips belong, a start point per piece in the start tray and each
  // piece's home in the home tray.
  void buildPuzzle(const model::ItemKindInfo& item) {
    const int count = episodes::pieceCount(episode_, item.kind);
    const EpisodeSounds& palette = episodeSounds(episode_);
    const std::string_view stem = itemFileStem(item.kind);
    // Everything on the board is placed relative to this root, so one layout serves every item.
    // The cake's root stands at x 30 and the vehicle's at x 180, clear of the room around x 0.
    GameObject& root = makeObject(world_, std::string(item.clickedObject), nullptr, boardCentre(item.kind));
    if (item.kind == model::ItemKind::Fork) root.setTag(std::string(puzzle::kForkPuzzleTag));

    makeWorldSprite(world_, fmt::format("{}Board", item.clickedObject),
                    art(episodePicture(look_, "board.svg"), {1920.0f, 1080.0f}), {}, kBoardOrder, &root);
    GameObject& ghost = makeWorldSprite(world_, fmt::format("{}Picture", item.clickedObject),
                                        art(episodePicture(look_, fmt::format("{}_puzzle.svg", stem)), kItemPixels),
                                        {}, kGhostOrder, &root);
    // At 100 pixels a unit the 300 pixel picture is 3 units wide; a scale of 5.6 * 100 / 300,
    // about 1.87, brings it to the finished picture's 5.6 units.
    ghost.transform().setLocalScale(uniform(kPuzzle.pictureSize * 100.0f / kItemPixels.x));
    ghost.getBehaviour<engine::SpriteRenderer>()->color = kGhostPicture;

    auto& shuffle = root.addBehaviour<puzzle::randomspan>();
    auto& reset = root.addBehaviour<puzzle::ResettingPieces>();
    for (int i = 0; i < count; ++i) {
      // With four pieces the start points lie 1.4 units apart, from x -8.3 to x -4.1 around the
      // board's centre.
      GameObject& point = makeObject(world_, fmt::format("{}Start{}", item.clickedObject, i + 1), &root,
                                     trayPlace(Tray::Start, i, count));
      shuffle.spawnPoints.push_back(point.handle());
    }

    GameObject& group = makeObject(world_, fmt::format("{}Pieces", item.clickedObject), &root);
    const float size = kPuzzle.pictureSize;
    const float width = size / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      // The centre of strip i, counted from the left. Four pieces are 1.4 units wide each and
      // belong at x -2.1, -0.7, 0.7 and 2.1, which fills the picture from -2.8 to 2.8 without a
      // gap.
      const Vec3 place{-size * 0.5f + width * (static_cast<float>(i) + 0.5f), 0.0f, 0.0f};
      GameObject& target = makeObject(world_, fmt::format("{}Place{}", item.clickedObject, i + 1), &root, place);
      // Drawn at its true size on the board, 140 by 560 pixels for four pieces, so it needs no
      // scale of its own to match the ghost beneath. The file numbers start at 1.
      const engine::SpriteRef strip = art(episodePicture(look_, fmt::format("{}_piece_{}.svg", stem, i + 1)),
                                          {width * 100.0f, size * 100.0f});
      const std::string_view name = model::pieceName(episode_, item.kind);
      // The piece is created in its own slot of the home tray; with four pieces the first slot is
      // at x 4.1. The group has no offset, so these places are still measured from the board's
      // centre.
      GameObject& piece = makeTappableSprite(world_, fmt::format("{}Piece{}", name, i + 1), strip, trayPlace(Tray::Home, i, count),
                                             kPieceOrder, &group);
      addAudio(piece, nullptr);
      auto& behaviour = piece.addBehaviour<puzzle::PuzzlePiece>();
      behaviour.pickUpSound = sound(palette.pickUp);
      behaviour.snapSound = sound(palette.snap);
      behaviour.wrongPlaceSound = sound(palette.wrongPlace);
      behaviour.targetPiecePosition = target.handle();
      behaviour.scalepoints = {kPuzzle.dragScale, kPuzzle.dragScale};
      behaviour.ObjName = std::string(name);
      behaviour.distanceToGo = kPuzzle.snapTolerance;
      // The shuffle and the reset each work from a list of their own, so a piece has to be entered
      // in both.
      shuffle.dragPieces.push_back(piece.handle());
      reset.dragPieces.push_back(piece.handle());
    }
    // Only the group is switched off and on. The start points and the target places hang on the
    // root and stay active throughout.
    group.setActive(false);
    pieceGroups_[item.index] = &group;
  }

  // ---- The camera's travels ----

  // A tap's state glides to the item's board and, once there, shows its pieces (the first piece to
  // show shuffles the puzzle) and the back button. The final view glides back to the room and
  // cheers; the way back by the back button is the same glide without the cheer.
  void buildCameraStates() {
    const Handle<GameObject> back = backButton_->gameObject().handle();
    for (const model::ItemKindInfo& item : model::kItemKinds) {
      const Handle<GameObject> pieces = pieceGroups_[item.index]->handle();
      const Vec3 board = boardView(item.kind);

      AnimationClip toBoard(kCameraStateLength, false);
      toBoard.position({}, {{0.0f, kRoomView}, {kCameraGlide, board}});
      // The key at 0 hides the pieces during the glide even if they were left showing; the key at
      // 0.8 shows them as the camera arrives. The state itself runs on to 1.0.
      toBoard.active(pieces, {{0.0f, false}, {kCameraGlide, true}});
      toBoard.active(back, {{0.0f, false}, {kCameraGlide, true}});
      addState(*cameraAnimator_, model::cameraState(episode_, item.kind), share(std::move(toBoard)));

      // The reward holds the other items from the start of the way back until the blast has
      // faded; the room gets its character back, dressed, as the camera arrives.
      AnimationClip finalView = toRoom(board, pieces, back);
      finalView.event(0.0f, engine::whileAlive(*rewardHold_, &episodes::RewardHold::hold));
      // The voice and the character's return wait for the end of the state at 1.0 seconds, 0.2
      // after the camera has come to rest.
      finalView.event(kCameraStateLength, engine::whileAlive(*voiceSource_, &engine::AudioSource::play));
      finalView.event(kCameraStateLength, characterBack());
      addState(*cameraAnimator_, model::finalViewState(episode_, item.kind), share(std::move(finalView)));
      // A clip of its own, because the final view's has a hold among its events. Here no blast
      // follows that would release the items again.
      AnimationClip returnView = toRoom(board, pieces, back);
      returnView.event(kCameraStateLength, characterBack());
      addState(*cameraAnimator_, returnViewState(episode_, item.kind), share(std::move(returnView)));
    }

    const Handle<engine::Animator> camera = handleOf(*cameraAnimator_);
    // One button serves all the boards, so the item is looked up in the store at the moment of the
    // press. If the stored value names no item, or the camera's animator is gone, the press does
    // nothing. The store is captured by reference: it belongs to the world and outlives this
    // builder.
    backButton_->onClick.addListener([episode = episode_, camera, &store = world_.store()] {
      const auto kind = model::itemKindFromClickedObject(store.getString(model::keys::CLICKEDOBJ));
      engine::Animator* animator = camera.get();
      if (!kind || !animator) return;
      animator->play(returnViewState(episode, *kind));
    });
  }

  // The presenter dresses and shows the character's own body again; its copy steps aside.
  [[nodiscard]] std::function<void()> characterBack() const {
    return engine::whileAlive(*presenter_, &cubby::ChangeCharacter::characterFromCubby);
  }

  static AnimationClip toRoom(Vec3 board, Handle<GameObject> pieces, Handle<GameObject> back) {
    AnimationClip clip(kCameraStateLength, false);
    // The glide starts from the given board wherever the camera happens to be, so playing another
    // item's state would make the view jump.
    clip.position({}, {{0.0f, board}, {kCameraGlide, kRoomView}});
    // The pieces stay until the camera has reached the room, so they do not vanish in plain sight.
    // The back button goes at once and cannot be pressed a second time on the way.
    clip.active(pieces, {{0.0f, true}, {kCameraGlide, false}});
    clip.active(back, {{0.0f, false}});
    return clip;
  }

  // The way back from a puzzle left unfinished: prefix + item letter + "ReturnView".
  static std::string returnViewState(model::Episode episode, model::ItemKind kind) {
    // The camera states are added and the back button plays them through this one function, which
    // keeps the two names equal.
    return fmt::format("{}{}ReturnView", model::episodeInfo(episode).scenePrefix, model::itemKindInfo(kind).letter);
  }

  // Filled by buildEffects and read by buildPresenter, which hands the parts on as handles.
  struct Effects {
    GameObject* fire = nullptr;
    GameObject* bubbles = nullptr;
    GameObject* wand = nullptr;
    std::array<GameObject*, 3> jets{};
    GameObject* wingsMain = nullptr;
    std::array<GameObject*, 4> ownWings{};  // by character index
  };

  engine::World& world_;
  model::Episode episode_;
  const model::EpisodeInfo& info_;
  const EpisodeLook& look_;

  // The pointers from here on are null until their step of build() has run. They own nothing: the
  // objects belong to the world, and the pointers serve only to wire one step to the next.
  GameObject* camera_ = nullptr;
  engine::Animator* cameraAnimator_ = nullptr;
  engine::AudioSource* voiceSource_ = nullptr;
  shell::ChangeClips* voiceClips_ = nullptr;

  GameObject* lead_ = nullptr;
  GameObject* shadow_ = nullptr;
  engine::Animator* poseAnimator_ = nullptr;
  engine::Animator* floatAnimator_ = nullptr;
  GameObject* dress_ = nullptr;
  engine::SpriteRenderer* cheer_ = nullptr;
  cubby::ChangeCharacter* presenter_ = nullptr;
  std::array<GameObject*, 4> primary_{};
  std::array<GameObject*, 4> copy_{};
  episodes::DedaultImage* display_ = nullptr;
  cubby::WhichTweekoNeeds* mouths_ = nullptr;
  Effects effects_;

  GameObject* canvas_ = nullptr;
  engine::Button* homeButton_ = nullptr;
  engine::Button* cubbyButton_ = nullptr;
  engine::Button* backButton_ = nullptr;
  engine::Button* openCubbyButton_ = nullptr;
  engine::Button* okayButton_ = nullptr;
  GameObject* cubbyPanel_ = nullptr;
  engine::Image* curtain_ = nullptr;

  episodes::BlastEffect* blastEffect_ = nullptr;
  episodes::RewardHold* rewardHold_ = nullptr;
  std::array<GameObject*, kItemCount> pieceGroups_{};  // per item: the pieces the camera shows
};

}  // namespace

// The builder is a temporary and is gone when this returns; the scene it made stays in the world.
void buildEpisodeScene(engine::World& world, model::Episode episode) { EpisodeSceneBuilder(world, episode).build(); }

}  // namespace scenes
