/*
 * Checks how each episode scene is put together, then plays it with taps and drags up to the gift
 * boxes and the cubby. The parameter picks the episode, and the fixture's helpers derive names and
 * store keys from it. A test comes in either through buildAlone(), which is enough for the room
 * and its puzzles, or through enterFromEntryScene(), which also brings the gift receiver.
 * playItem() is one whole turn, from the tap to the end of the reward, and its waits follow the
 * timing of camera, shuffle and blast. Results are read back from the store and from objects found
 * by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "episodes/blast_effect.hpp"
#include "episodes/episode_events.hpp"
#include "episodes/episode_tables.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/character_states.hpp"
#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/outfit.hpp"
#include "model/store_keys.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "puzzle/puzzle_tags.hpp"
#include "puzzle/randomspan.hpp"
#include "puzzle/resetting_pieces.hpp"
#include "scenes/art.hpp"
#include "scenes/build_list.hpp"
#include "scenes/episode_looks.hpp"
#include "scenes/episode_scene.hpp"
#include "tests/scenes/episode_entry.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using model::Episode;
using model::ItemKind;

// The AllEpisodes suite at the end runs over this list, so an episode left out here is not tested.
// The size is written out and has to grow with the list.
constexpr std::array<Episode, 6> kAllEpisodes{Episode::Birthday,  Episode::BaseBall, Episode::WhaleWatching,
                                              Episode::SpaceSoup, Episode::JetPlate, Episode::WhenWingsFly};

// Gives each test instance a readable ending, such as WW for the whale-watching episode.
// GoogleTest accepts only unique names made of letters, digits and underscores here, so the codes
// have to stay that way.
std::string episodeName(const ::testing::TestParamInfo<Episode>& info) {
  return std::string(model::episodeInfo(info.param).code);
}

class EpisodeSceneTest : public support::SceneFixture, public ::testing::WithParamInterface<Episode> {
protected:
  Episode episode() const { return GetParam(); }
  const model::EpisodeInfo& info() const { return model::episodeInfo(episode()); }

  // The episode built on its own, as the scene check builds it.
  void buildAlone() {
    // The entry scene does not run on this path, so tests that need the gift receiver use
    // enterFromEntryScene() instead.
    store.setString(model::keys::ChosenEpisode, info().code);
    scenes::buildEpisodeScene(world, episode());
    settle();
    step();
  }

  // The shared helper also selects Kiv, so tests that come in this way can expect Kiv's poses and
  // vehicles.
  void enterFromEntryScene() {
    support::enterEpisodeFromEntryScene(world, store, info());
  }

  // The fork's puzzle is found by its tag, the other puzzles by the clickedObject name of their
  // kind. The object to tap in the room is a different one; item() finds it.
  engine::GameObject& puzzleRoot(ItemKind kind) {
    engine::GameObject* root = kind == ItemKind::Fork ? world.findWithTag(puzzle::kForkPuzzleTag)
                                                      : world.find(model::itemKindInfo(kind).clickedObject);
    EXPECT_NE(root, nullptr) << model::itemKindInfo(kind).clickedObject;
    return *root;
  }

  // The room's tappable object carries the kind's clickedObject name with "Item" added.
  engine::GameObject& item(ItemKind kind) {
    engine::GameObject* object = world.find(std::string(model::itemKindInfo(kind).clickedObject) + "Item");
    EXPECT_NE(object, nullptr);
    return *object;
  }

  // Takes the pieces from the shuffling behaviour on the puzzle's root, in its order. The result
  // holds plain pointers, so it is good only while the scene's objects live.
  std::vector<engine::GameObject*> piecesOf(ItemKind kind) {
    std::vector<engine::GameObject*> pieces;
    for (const auto& handle : puzzleRoot(kind).getBehaviour<puzzle::randomspan>()->dragPieces) {
      pieces.push_back(handle.get());
    }
    return pieces;
  }

  // A child's turn at one item: tap it, wait for the camera and the shuffle, drop every piece on
  // its place, and wait for the final view and the blast.
  void playItem(ItemKind kind) {
    // A turn waits 2.2 s before the drags, because the pieces are inactive until the camera brings
    // the puzzle, and 1.0 + 2.0 + 1.4 + 0.5 = 4.9 s after them. The next playItem() thus starts
    // when the reward is over; a shorter wait could leave its tap without a turn.
    tap(item(kind));
    advance(2.2f);
    for (engine::GameObject* piece : piecesOf(kind)) {
      const auto* behaviour = piece->getBehaviour<puzzle::PuzzlePiece>();
      drag(*piece, behaviour->targetPiecePosition.get()->transform().position());
    }
    // The final view comes 1 s after the last piece, the blast at most 2 s after that and stays
    // 1.4 s.
    advance(1.0f + 2.0f + 1.4f + 0.5f);
  }

  [[nodiscard]] bool done(ItemKind kind) const {
    return store.getString(model::itemDoneKey(episode(), kind)) == model::values::DONE;
  }
  // Milestones are stored as YES, while done items are stored as DONE; the two helpers must not
  // swap their values.
  [[nodiscard]] bool milestone(model::Milestone which) const {
    return store.getString(model::milestoneKey(episode(), which)) == model::values::YES;
  }
  [[nodiscard]] engine::GameObject* giftBoxes() const { return world.find("GiftBoxes"); }

  // Exactly one of the character's two bodies shows, its mouth and shadow with it, and no copy of
  // the shadow draws.
  void expectOneWholeCharacter() {
    engine::GameObject* body = world.find("Tweeko");
    engine::GameObject* copy = world.find("Tweeko_New");
    // The two null tests must differ, which means exactly one body was found. If both are found
    // the message says 2, if neither is found it says 0.
    ASSERT_TRUE((body == nullptr) != (copy == nullptr)) << "one body, not " << (body ? 2 : 0);
    const engine::GameObject* dress = world.find("TweekoDress");
    ASSERT_NE(dress, nullptr);
    // The dress has to stand where the visible body stands, whichever of the two that is.
    EXPECT_NEAR(dress->transform().position().x, (body ? body : copy)->transform().position().x, 1e-3f);
    // This ties the helper to Kiv: the calling test stores that character before it builds the
    // scene.
    EXPECT_NE(world.find("KivMouth"), nullptr);
    EXPECT_NE(world.find("TweekoShadow"), nullptr);
    const engine::GameObject* shadowCopy = world.find("TweekoShadow_New");
    // A shadow copy may exist as an object, but only without a sprite renderer, so that it draws
    // nothing.
    EXPECT_TRUE(shadowCopy == nullptr || shadowCopy->getBehaviour<engine::SpriteRenderer>() == nullptr);
  }
};

// ---- The puzzles agree with the controller ----

TEST_P(EpisodeSceneTest, EveryPuzzleHasExactlyTheControllersPieceCountAndCountsForItsItem) {
  buildAlone();
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    SCOPED_TRACE(item.clickedObject);
    engine::GameObject& root = puzzleRoot(item.kind);
    const auto* shuffle = root.getBehaviour<puzzle::randomspan>();
    const auto* reset = root.getBehaviour<puzzle::ResettingPieces>();
    ASSERT_NE(shuffle, nullptr);
    ASSERT_NE(reset, nullptr);
    const auto count = static_cast<std::size_t>(episodes::pieceCount(episode(), item.kind));
    EXPECT_EQ(shuffle->dragPieces.size(), count);
    // Shuffle and reset must hold the same pieces in the same order.
    EXPECT_EQ(reset->dragPieces, shuffle->dragPieces);
    // Spare spawn points are fine, but with fewer points than pieces there would not be one for
    // each piece.
    EXPECT_GE(shuffle->spawnPoints.size(), count);
    EXPECT_EQ(reset->dragPiecesPositions.size(), count) << "the root records the pieces when it starts";
    for (const auto& handle : shuffle->dragPieces) {
      const engine::GameObject* piece = handle.get();
      ASSERT_NE(piece, nullptr);
      EXPECT_FALSE(piece->activeInHierarchy()) << "pieces show only when the camera brings the puzzle";
      const auto* behaviour = piece->getBehaviour<puzzle::PuzzlePiece>();
      ASSERT_NE(behaviour, nullptr);
      // The piece's name is mapped back to an item kind, so a misnamed piece would belong to the
      // wrong item.
      EXPECT_EQ(model::itemKindFromPieceName(episode(), behaviour->ObjName), item.kind) << behaviour->ObjName;
      EXPECT_TRUE(behaviour->targetPiecePosition);
    }
  }
}

TEST_P(EpisodeSceneTest, TheCameraHasEveryTapStateAndFinalViewAndTheBlastChecksForGiftsOnce) {
  buildAlone();
  const auto* controller = world.findBehaviour<episodes::EpisodeEvents>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->episode(), episode());
  const engine::Animator* camera = controller->CameraView.get();
  ASSERT_NE(camera, nullptr);
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    // Every item needs two camera states in its episode, one for the tap and one for the final
    // view.
    EXPECT_TRUE(camera->hasState(model::cameraState(episode(), item.kind))) << item.clickedObject;
    EXPECT_TRUE(camera->hasState(model::finalViewState(episode(), item.kind))) << item.clickedObject;
  }
  const engine::GameObject* effect = world.findWithTag(episodes::kEffectTag);
  ASSERT_NE(effect, nullptr);
  const auto* blast = effect->getBehaviour<episodes::BlastEffect>();
  ASSERT_NE(blast, nullptr);
  // With no listener the end of the blast would reach nobody; with two it would be answered twice.
  EXPECT_EQ(blast->OnAnimationFinished.listenerCount(), 1u);
}

// ---- Played through the child's input ----

TEST_P(EpisodeSceneTest, TappingAnItemBringsItsPuzzleAndTheBackButtonReturnsToTheRoom) {
  // Stored before the build because expectOneWholeCharacter() looks for Kiv's mouth.
  store.setString(model::keys::SelectedCharacter, "Kiv");
  buildAlone();
  tap(item(ItemKind::Hat));
  advance(2.2f);
  // Collected once while the puzzle is open, so that the checks after the back button look at the
  // very same objects.
  const std::vector<engine::GameObject*> pieces = piecesOf(ItemKind::Hat);
  for (const engine::GameObject* piece : pieces) EXPECT_TRUE(piece->activeInHierarchy());
  EXPECT_EQ(store.getString(model::keys::Shuffleing), model::values::NO) << "the puzzle took its shuffle";

  engine::GameObject* back = world.find("BackBtn");
  ASSERT_NE(back, nullptr);
  back->getBehaviour<engine::Button>()->click();
  advance(1.2f);
  for (const engine::GameObject* piece : pieces) EXPECT_FALSE(piece->activeInHierarchy());
  EXPECT_EQ(world.find("BackBtn"), nullptr);
  EXPECT_NEAR(camera().transform().position().x, 0.0f, 1e-4f);
  // Going back with the puzzle unsolved must not mark the item as done.
  EXPECT_FALSE(done(ItemKind::Hat));

  // Every turn hands the character over to its copy, and every way back to the room gives it
  // back: one body, dressed, over one shadow.
  for (int turn = 0; turn < 2; ++turn) {
    tap(item(ItemKind::Cake));
    // Looks at the character early in the camera's move; together with the 2.1 s below this makes
    // the usual 2.2 s for a puzzle to open.
    advance(0.1f);
    expectOneWholeCharacter();
    advance(2.1f);
    world.find("BackBtn")->getBehaviour<engine::Button>()->click();
    advance(1.2f);
    expectOneWholeCharacter();
    // Back in the room it is the original body that shows, not its copy.
    EXPECT_NE(world.find("Tweeko"), nullptr);
  }
}

TEST_P(EpisodeSceneTest, SixItemsPlayedGiveTheVehicleBoxAfterTheThirdAndThePropBoxAfterTheSixth) {
  enterFromEntryScene();
  ASSERT_EQ(world.activeSceneName(), info().code);
  auto* receiver = world.findBehaviour<gifts::GiftsReceiverBox>();
  ASSERT_NE(receiver, nullptr) << "the gift receiver came along from the entry scene";

  for (const model::ItemKindInfo& item : model::kItemKinds) {
    SCOPED_TRACE(item.clickedObject);
    playItem(item.kind);
    EXPECT_TRUE(done(item.kind));
    const engine::GameObject* marker = world.find(std::string(item.clickedObject) + "Done");
    EXPECT_NE(marker, nullptr) << "the done item shows in full colour";

    // The index counts from 0, so 2 is the third item and 5 the sixth. This relies on kItemKinds
    // being listed in index order, since the loop plays the items in list order.
    if (item.index == 2) {
      EXPECT_TRUE(milestone(model::Milestone::ThreeItems));
      EXPECT_FALSE(milestone(model::Milestone::SixItems));
      ASSERT_NE(giftBoxes(), nullptr) << "the vehicle box opens";
      EXPECT_EQ(store.getString(model::keys::VEHICLEORPROP), model::values::VEHICLE);
      // Closes the vehicle box; left open, it would fail the check after the fourth item that no
      // gift box shows.
      receiver->OnBack();
      step();
    } else if (item.index == 5) {
      EXPECT_TRUE(milestone(model::Milestone::SixItems));
      ASSERT_NE(giftBoxes(), nullptr) << "the prop box opens";
      EXPECT_EQ(store.getString(model::keys::VEHICLEORPROP), model::values::PROP);
    } else {
      EXPECT_EQ(giftBoxes(), nullptr);
    }
  }
}

// A child who taps the next item as soon as the camera is back: the solved item still counts, its
// blast plays out where it stands, and the next turn starts once the reward has shown.
TEST_P(EpisodeSceneTest, ASolvedItemAlwaysCountsAndItsRewardShowsBeforeTheNextTurn) {
  buildAlone();
  playItem(ItemKind::Fork);
  tap(item(ItemKind::Gift));
  advance(2.2f);
  for (engine::GameObject* piece : piecesOf(ItemKind::Gift)) {
    drag(*piece, piece->getBehaviour<puzzle::PuzzlePiece>()->targetPiecePosition.get()->transform().position());
  }
  advance(1.0f + 0.9f);  // the final view has brought the camera back
  // The tap falls between the camera's return and the blast. It gets its sound and its squeeze,
  // but must not start the cake's turn.
  tap(item(ItemKind::Cake));
  EXPECT_TRUE(item(ItemKind::Cake).getBehaviour<engine::AudioSource>()->isPlaying()) << "the tap is heard";
  EXPECT_LT(item(ItemKind::Cake).transform().localScale().y, 1.0f) << "and seen";
  // With the 1.9 s before the tap this makes the 2.4 s subtracted in the wait for the blast below,
  // so the three numbers change together. That wait ends 0.1 s after the blast is due: with a
  // delay of 2.0 it is 1.0 + 2.0 + 0.1 - 2.4 = 0.7 s.
  advance(0.5f);
  EXPECT_EQ(item(ItemKind::Cake).transform().localScale().y, 1.0f);
  EXPECT_NEAR(camera().transform().position().x, 0.0f, 1e-4f) << "the camera stays on the reward";
  // The cake's flag is how the test tells whether its turn has begun; the same flag must read YES
  // at the end.
  EXPECT_NE(store.getString(model::itemKindInfo(ItemKind::Cake).flagKey), model::values::YES);
  // The blast shows on the gift, whose tap was the last that started a turn.
  advance(1.0f + scenes::episodeLook(episode()).giftBlastDelay + 0.1f - 2.4f);
  const engine::GameObject* blast = world.find("Blast");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(blast->transform().position().x, item(ItemKind::Gift).transform().position().x, 1e-4f);

  // The blast stays 1.4 s and is already under way, so 1.5 s sees it out and the same tap now
  // starts a turn.
  advance(1.5f);
  EXPECT_TRUE(done(ItemKind::Gift));
  tap(item(ItemKind::Cake));
  advance(1.0f);
  EXPECT_EQ(store.getString(model::itemKindInfo(ItemKind::Cake).flagKey), model::values::YES) << "then the cake's turn";
}

// A phone of 844 x 390 points shows the 1920 x 1080 screen letterboxed at this scale; a finger
// needs 48 points.
constexpr float kPhoneScale = std::min(844.0f / 1920.0f, 390.0f / 1080.0f);
// The height is the tighter fit: 390 / 1080 is about 0.361, against 0.44 for the width. A target
// therefore needs about 133 logical pixels, or 1.33 world units, on its shorter side.
constexpr float kFingerPoints = 48.0f;

// Multiplies the local scales from the object up through all its parents, so a child at 2 under a
// parent at 0.5 counts as 1. The sign is kept, which is why the caller takes the absolute value.
float worldScale(const engine::GameObject& object, bool axisX) {
  float scale = 1.0f;
  for (const engine::GameObject* at = &object; at; at = at->parent()) {
    scale *= axisX ? at->transform().localScale().x : at->transform().localScale().y;
  }
  return scale;
}

// Every thing a child can tap or drag in an episode, the gift boxes and the cubby that open over
// it included, is a finger wide on a phone (the camera shows 100 logical pixels a world unit).
TEST_P(EpisodeSceneTest, EveryTargetIsAFingerWideOnAPhone) {
  enterFromEntryScene();
  std::vector<engine::Collider2D*> colliders;
  world.findBehaviours(colliders, true);
  ASSERT_FALSE(colliders.empty());
  for (const engine::Collider2D* collider : colliders) {
    // A collider of another shape gives null here and fails the test, rather than being passed
    // over unmeasured.
    const auto* box = std::get_if<engine::BoxShape>(&collider->shape);
    ASSERT_NE(box, nullptr) << collider->gameObject().name();
    const float narrow = std::min(box->size.x * std::abs(worldScale(collider->gameObject(), true)),
                                  box->size.y * std::abs(worldScale(collider->gameObject(), false)));
    // A box 1.4 units wide at scale 1 comes to about 50.6 points and passes; one of 1.3 units
    // comes to about 46.9 and fails.
    EXPECT_GE(narrow * 100.0f * kPhoneScale, kFingerPoints) << collider->gameObject().name();
  }
  std::vector<engine::Button*> buttons;
  world.findBehaviours(buttons, true);
  // Keeps the test from passing on a lookup that found only a handful of buttons.
  ASSERT_GT(buttons.size(), 20u);
  for (const engine::Button* button : buttons) {
    const auto* image = button->gameObject().getBehaviour<engine::Image>();
    ASSERT_NE(image, nullptr) << button->gameObject().name();
    // This rectangle is in screen pixels already, so the factor of 100 used for the colliders does
    // not apply.
    const engine::Rect rect = engine::uiScreenRect(button->gameObject(), image->size);
    EXPECT_GE(std::min(rect.width, rect.height) * kPhoneScale, kFingerPoints) << button->gameObject().name();
  }
}

// The jet episode names its gift check CheckForGiftEvent; its box leads on into the cubby.
class JetEpisodeGiftTest : public EpisodeSceneTest {
protected:
  // Goes by the presence of the ownership key, not its value, and returns the first match in
  // kGiftNumbers order. That is enough here, as the test opens a single box.
  [[nodiscard]] std::optional<model::GiftNumber> ownedVehicle() const {
    for (const model::GiftNumber number : model::kGiftNumbers) {
      if (store.hasKey(model::ownershipKey(model::GiftKind::Vehicle, number))) return number;
    }
    return std::nullopt;
  }
};

TEST_P(JetEpisodeGiftTest, TheVehicleTakenFromTheBoxIsWornInTheEpisodeAfterTheCubby) {
  enterFromEntryScene();
  // Three done items, whichever they are, should bring up the vehicle box.
  for (ItemKind kind : {ItemKind::Cake, ItemKind::Fork, ItemKind::Gift}) playItem(kind);
  ASSERT_NE(giftBoxes(), nullptr);

  // The box opens, and a moment later the cubby opens on the vehicles.
  tap(*world.find("GiftBox1"));
  advance(4.5f);
  // The test does not assume which vehicle the box holds: it reads the number from the store and
  // uses it for the slot, the stored outfit and the expected pose.
  const std::optional<model::GiftNumber> vehicle = ownedVehicle();
  ASSERT_TRUE(vehicle.has_value()) << "the gift in the box is owned";
  ASSERT_NE(world.find("MainCanvas"), nullptr) << "the cubby opens on the gift";

  engine::GameObject* panel = world.find("VehiclesPanel");
  ASSERT_NE(panel, nullptr) << "Kiv's vehicles show";
  // Searched inside the panel only, by number: vehicle 3 would be "Vehicle3".
  engine::GameObject* slot = panel->findChild("Vehicle" + std::to_string(vehicle->value()));
  ASSERT_NE(slot, nullptr);
  tap(*slot);
  // The worn kind is compared with VECHICLE, the kind of the opened box elsewhere with VEHICLE;
  // these are separate constants under separate keys.
  EXPECT_EQ(store.getString(model::keys::VORPNAME), model::values::VECHICLE);
  EXPECT_EQ(store.getInt(model::keys::VechicleOrPropNumber), vehicle->value());

  tap(*world.find("LeaveButton"));
  advance(3.5f);
  EXPECT_EQ(world.find("MainCanvas"), nullptr);
  const auto* poses = world.find("Tweeko")->getBehaviour<engine::Animator>();
  const model::Outfit worn = model::Outfit::vehicle(*vehicle);
  // The animator state and the sprite are checked apart, since each has to follow the new outfit.
  EXPECT_EQ(poses->currentState(), *model::presenterPoseState(model::Character::Kiv, worn, info().code));
  EXPECT_EQ(world.find("Tweeko")->getBehaviour<engine::SpriteRenderer>()->sprite,
            scenes::characterSprite(model::Character::Kiv, worn));
}

// Only the tests written for JetEpisodeGiftTest itself run here; deriving from the base fixture
// does not bring the base suite's tests along.
INSTANTIATE_TEST_SUITE_P(Jet, JetEpisodeGiftTest, ::testing::Values(Episode::JetPlate), episodeName);

INSTANTIATE_TEST_SUITE_P(AllEpisodes, EpisodeSceneTest, ::testing::ValuesIn(kAllEpisodes), episodeName);

}  // namespace
