/*
 * Runs one set of tests against three drag part types, which differ here only in the field that
 * holds their place. Each test builds and wires its parts, lets the scene start, then feeds
 * touches at screen points and checks position, lock, sound and the counters in the store. Parts
 * are moved by hand only after the start, because the spot a part stood on by then is the home it
 * jumps back to. The end of a touch is the moment of decision: a free part near enough to its
 * place locks there, any other goes home.
 */
#include "puzzle/drag_part.hpp"

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "model/constants.hpp"
#include "puzzle/drag_part1.hpp"
#include "puzzle/drag_part2.hpp"
#include "puzzle/drag_part3.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using model::Constants;

// Positions that followed a finger have been through screen coordinates and back, so they are
// compared within 1e-4. Where a part must land on its place or its home itself, the tests use
// exact equality instead.
void expectAt(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each drag part knows its place under its own field name.
template <class Part>
struct PlaceField;
// The general template is declared but not defined, so a part type added to DragParts without its
// own specialization here stops the build in makePart.
template <>
struct PlaceField<puzzle::DragPart1> {
  static engine::Handle<GameObject>& of(puzzle::DragPart1& part) { return part.doluPlace; }
};
template <>
struct PlaceField<puzzle::DragPart2> {
  static engine::Handle<GameObject>& of(puzzle::DragPart2& part) { return part.lionPlace; }
};
template <>
struct PlaceField<puzzle::DragPart3> {
  static engine::Handle<GameObject>& of(puzzle::DragPart3& part) { return part.tigerPlace; }
};

// The base class depends on Part, so the tests reach these members through this-> or
// TestFixture::, and plain names would not be found.
template <class Part>
class DragPartTest : public support::SceneFixture {
protected:
  // A screen corner where no part lies.
  static constexpr Vec2 kEmptySpot{20.0f, 1060.0f};

  // Owns nothing: the pointers lead to objects of the fixture's scene and are good only while
  // those exist.
  struct Made {
    GameObject* object;
    Part* part;
    engine::AudioSource* sound;
    [[nodiscard]] Vec3 position() const { return object->transform().position(); }
  };

  DragPartTest() { camera(); }

  // Wires a complete part before the scene starts. ObjName gets the same text as the object's
  // name, and it decides whether a snap is counted.
  Made makePart(const std::string& objName, Vec3 at, Vec3 placeAt) {
    GameObject& place = make(objName + " place");
    place.transform().setPosition(placeAt);
    GameObject& object = make(objName);
    object.transform().setPosition(at);
    object.addBehaviour<engine::Collider2D>(engine::BoxShape{});
    engine::AudioSource& sound = object.addBehaviour<engine::AudioSource>();
    sound.setClip(engine::makeAudioClip("part", 2.0f));
    Part& part = object.addBehaviour<Part>();
    PlaceField<Part>::of(part) = place.handle();
    // The id is wrapped again to get a handle of the type that the field wants.
    part.ASource = engine::Handle<engine::AudioSource>(sound.handle().id());
    part.ObjName = objName;
    return {&object, &part, &sound};
  }
  // Call it after the parts are made and before a test moves them by hand; a part moved earlier
  // would take the wrong spot as its home.
  void startScene() {
    settle();
    step();
  }
  // A finger that goes down and comes up on an empty spot: every free part checks where it lies.
  void tapEmptySpot() {
    this->touch(0, TouchPhase::Began, kEmptySpot);
    this->touch(0, TouchPhase::Ended, kEmptySpot);
  }
};

using DragParts = ::testing::Types<puzzle::DragPart1, puzzle::DragPart2, puzzle::DragPart3>;
TYPED_TEST_SUITE(DragPartTest, DragParts);

// Traces one drag from grab to lock. The finger lands 0.2 right of and 0.1 above the centre, and
// that offset is kept: with the finger at (-1.6, 0.3) the part is at (-1.8, 0.2).
TYPED_TEST(DragPartTest, FingerDragsThePartByItsGrabPointAndItSnapsIntoPlace) {
  auto made = this->makePart("Cake", {-2.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f});
  this->startScene();

  this->touch(0, TouchPhase::Began, this->screenOf(Vec3{-1.8f, 0.1f, 0.0f}));
  EXPECT_NEAR(made.part->deltaX, 0.2f, 1e-4f);
  EXPECT_NEAR(made.part->deltaY, 0.1f, 1e-4f);
  EXPECT_TRUE(made.sound->isPlaying());
  expectAt(made.position(), {-2.0f, 0.0f, 0.0f});

  this->touch(0, TouchPhase::Moved, this->screenOf(Vec3{-1.6f, 0.3f, 0.0f}));
  expectAt(made.position(), {-1.8f, 0.2f, 0.0f});
  // Small steps keep the finger on the part all the way.
  const Vec3 from{-1.6f, 0.3f, 0.0f};
  const Vec3 to{3.1f, 1.2f, 0.0f};
  // Each step is 4.7 / 20 = 0.235 wide. With the grab offset of 0.2 the finger gets at most 0.435
  // from the centre before the part follows, still inside the half width of 0.5.
  for (int i = 1; i <= 20; ++i) {
    this->touch(0, TouchPhase::Moved, this->screenOf(from + (to - from) * (static_cast<float>(i) / 20.0f)));
  }
  expectAt(made.position(), {2.9f, 1.1f, 0.0f});

  // The part stands at (2.9, 1.1), only 0.1 from its place on each axis, so this end snaps it.
  this->touch(0, TouchPhase::Ended, this->screenOf(Vec3{3.1f, 1.2f, 0.0f}));
  EXPECT_EQ(made.position(), (Vec3{3.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(made.part->locked);
  EXPECT_EQ(this->store.getInt(Constants::C_DRAG), 1);

  // Locked for good: a new drag moves it no more.
  this->touch(0, TouchPhase::Began, this->screenOf(Vec3{3.0f, 1.0f, 0.0f}));
  this->touch(0, TouchPhase::Moved, this->screenOf(Vec3{3.3f, 1.0f, 0.0f}));
  // Ending this far away would send a free part home. The counter staying at 1 shows that a locked
  // part is not counted again either.
  this->touch(0, TouchPhase::Ended, this->screenOf(Vec3{-4.0f, 1.0f, 0.0f}));
  EXPECT_EQ(made.position(), (Vec3{3.0f, 1.0f, 0.0f}));
  EXPECT_EQ(this->store.getInt(Constants::C_DRAG), 1);
}

TYPED_TEST(DragPartTest, SnapsWithinHalfAUnitOnEachAxisAndJumpsBackBeyondIt) {
  struct Case {
    float dx;
    float dy;
    bool snaps;
  };
  // The bound itself belongs to the snap. Both 0.5 and the whole-numbered places are exact in
  // floating point, so no rounding blurs that case; 0.51 on a single axis is enough to miss.
  const std::vector<Case> cases{{0.5f, 0.5f, true}, {-0.5f, -0.5f, true}, {0.51f, 0.0f, false}, {0.0f, -0.51f, false}};
  std::vector<typename TestFixture::Made> parts;
  std::vector<Vec3> places;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Places lie 4 apart, so the parts never cover each other, and every home is 4 below its
    // place, well out of snapping range.
    places.push_back({-6.0f + 4.0f * static_cast<float>(i), 1.0f, 0.0f});
    parts.push_back(this->makePart("Part", {places.back().x, -3.0f, 0.0f}, places.back()));
  }
  this->startScene();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    parts[i].object->transform().setPosition({places[i].x + cases[i].dx, places[i].y + cases[i].dy, 0.0f});
  }

  // One tap judges all four parts, though none of them was touched.
  this->tapEmptySpot();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "offset " << cases[i].dx << ", " << cases[i].dy);
    EXPECT_EQ(parts[i].part->locked, cases[i].snaps);
    EXPECT_EQ(parts[i].position(), cases[i].snaps ? places[i] : (Vec3{places[i].x, -3.0f, 0.0f}));
  }
}

// The name must match as a whole: "VCake" locks like the others but adds nothing to the cake's
// counter. Each part starts on its own place, so a single tap locks them all.
TYPED_TEST(DragPartTest, OnlyTheCakeAndTheForkCount) {
  const std::vector<std::string> names{"Cake", "Fork", "Hat", "VCake", ""};
  std::vector<typename TestFixture::Made> parts;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Vec3 at{-6.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f};
    parts.push_back(this->makePart(names[i], at, at));
  }
  this->startScene();
  this->tapEmptySpot();
  for (const auto& made : parts) EXPECT_TRUE(made.part->locked) << made.part->ObjName;
  EXPECT_EQ(this->store.getInt(Constants::C_DRAG), 1);
  EXPECT_EQ(this->store.getInt(Constants::F_DRAG), 1);
  // Looking for the key is stricter than reading 0: these counters must not even have been
  // written.
  for (std::string_view other : {Constants::G_DRAG, Constants::S_DRAG, Constants::H_DRAG, Constants::V_DRAG}) {
    EXPECT_FALSE(this->store.hasKey(other)) << other;
  }
}

TYPED_TEST(DragPartTest, OnlyTheFirstFingerMovesAPart) {
  auto made = this->makePart("Cake", {0.0f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  this->startScene();

  // Finger 0 stays down on the empty spot to the end, so the finger on the part is the second one
  // throughout.
  this->touch(0, TouchPhase::Began, TestFixture::kEmptySpot);
  this->touch(1, TouchPhase::Began, this->screenOf(Vec3{0.0f, 0.0f, 0.0f}));
  this->touch(1, TouchPhase::Moved, this->screenOf(Vec3{0.3f, 0.2f, 0.0f}));
  this->touch(1, TouchPhase::Moved, this->screenOf(Vec3{0.4f, 0.4f, 0.0f}));
  expectAt(made.position(), {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(made.sound->isPlaying());
}

// Grabbed at its centre, the part follows to x = 0.2. The next touch point is 2.8 further right,
// outside the box, so the part stays where it was.
TYPED_TEST(DragPartTest, FingerSlidingOffThePartLeavesItBehind) {
  auto made = this->makePart("Cake", {0.0f, 0.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  this->startScene();
  this->touch(0, TouchPhase::Began, this->screenOf(Vec3{0.0f, 0.0f, 0.0f}));
  this->touch(0, TouchPhase::Moved, this->screenOf(Vec3{0.2f, 0.0f, 0.0f}));
  this->touch(0, TouchPhase::Moved, this->screenOf(Vec3{3.0f, 2.0f, 0.0f}));
  expectAt(made.position(), {0.2f, 0.0f, 0.0f});
}

// The place is only 0.2 from the start, so if a mouse release were taken for a finger's end, the
// part would lock and be counted.
TYPED_TEST(DragPartTest, MouseAloneMovesNothing) {
  auto made = this->makePart("Cake", {0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f});
  this->startScene();
  this->drag(*made.object, {2.0f, 2.0f, 0.0f});
  expectAt(made.position(), {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(made.part->locked);
  EXPECT_EQ(this->store.getInt(Constants::C_DRAG), 0);
}

TYPED_TEST(DragPartTest, PartWithoutAPlaceJumpsBack) {
  auto made = this->makePart("Cake", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  PlaceField<TypeParam>::of(*made.part).reset();
  this->startScene();
  made.object->transform().setPosition({1.0f, 1.0f, 0.0f});
  this->tapEmptySpot();
  EXPECT_EQ(made.position(), (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(made.part->locked);
  EXPECT_TRUE(support::logged("has no"));
}

}  // namespace

// Every finger's end sends every free part "back": only the part that was moved away may sound
// its miss, or each tap anywhere would set all the stars off.
TYPED_TEST(DragPartTest, SoundsItsPickUpItsSnapAndOnlyItsOwnMiss) {
  // Three different clips on one source: comparing the source's clip tells which event set it
  // last.
  const engine::AudioClipRef pickUp = engine::makeAudioClip("pick up", 0.2f);
  const engine::AudioClipRef snap = engine::makeAudioClip("snap", 0.3f);
  const engine::AudioClipRef wrong = engine::makeAudioClip("wrong", 0.4f);
  auto moved = this->makePart("Star", {-2.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f});
  // This part stands 10 units from its place and is never moved, so each touch end finds it both
  // unsnapped and already at home.
  auto still = this->makePart("Star", {-5.0f, -3.0f, 0.0f}, {5.0f, 3.0f, 0.0f});
  for (auto* part : {moved.part, still.part}) {
    part->pickUpSound = pickUp;
    part->snapSound = snap;
    part->wrongPlaceSound = wrong;
  }
  this->startScene();

  this->touch(0, TouchPhase::Began, this->screenOf(Vec3{-2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(moved.sound->clip(), pickUp);
  EXPECT_TRUE(moved.sound->isPlaying());
  this->touch(0, TouchPhase::Moved, this->screenOf(Vec3{-1.8f, 0.1f, 0.0f}));
  this->touch(0, TouchPhase::Ended, this->screenOf(Vec3{-1.8f, 0.1f, 0.0f}));
  EXPECT_EQ(moved.sound->clip(), wrong);
  EXPECT_TRUE(moved.sound->isPlaying());
  EXPECT_FALSE(still.sound->isPlaying()) << "a part that stayed home is silent";

  // Put near its place by hand, the part snaps on a tap elsewhere, so the snap sound does not need
  // a drag.
  moved.object->transform().setPosition({3.1f, 1.1f, 0.0f});
  this->tapEmptySpot();
  EXPECT_TRUE(moved.part->locked);
  EXPECT_EQ(moved.sound->clip(), snap);
  EXPECT_TRUE(moved.sound->isPlaying());

  // Locked in its place, it still answers a finger put on it.
  moved.sound->stop();
  this->touch(0, TouchPhase::Began, this->screenOf(Vec3{3.0f, 1.0f, 0.0f}));
  EXPECT_EQ(moved.sound->clip(), pickUp);
  EXPECT_TRUE(moved.sound->isPlaying());
}
