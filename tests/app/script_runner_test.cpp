// Scripts run on a small scene of their own: input through the player's path, every kind of
// expectation met and unmet with the exit status and the line, target resolution, solve, and a
// recorded window session replayed headless to the same store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/demo_scene.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "app/targets.hpp"
#include "engine/link_filter.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "puzzle/drag_part1.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "shell/shell_names.hpp"
#include "tests/app/frontend_support.hpp"
#include "tests/support/quiet_log.hpp"

namespace {

using namespace frontend_test;

// Counts presses in the store and shows them on its animator.
class PressCounter final : public engine::Behaviour {
protected:
  // The count lives in the store, not in the object, so scripts can check it with "expect key". A
  // key not yet set reads as 0: the first press leaves 1, the second 2. The animator is looked up
  // at each press and may be missing.
  void onPress() override {
    store().setInt("Presses", store().getInt("Presses") + 1);
    if (auto* animator = gameObject().getBehaviour<engine::Animator>()) animator->play("Pressed");
  }
};

// Builds an object that can be both seen and tapped: the sprite draws it and the collider takes
// the press. The name is moved into the object, so later lines must read it back through
// object.name().
engine::GameObject& box(engine::World& world, std::string name, engine::Vec3 at, engine::GameObject* parent = nullptr) {
  engine::GameObject& object = world.createObject(std::move(name), parent);
  object.transform().setLocalPosition(at);
  object.addBehaviour<engine::SpriteRenderer>(engine::makeSprite(object.name(), "test/red"));
  object.addBehaviour<engine::Collider2D>(engine::BoxShape{});
  return object;
}

// Returns the button rather than its object, so that the caller can add click listeners. The
// position is in canvas units, which the tests find to be one screen pixel each, counted from the
// middle of the screen.
engine::Button& button(engine::World& world, engine::GameObject& canvas, std::string name, engine::Vec3 at) {
  engine::GameObject& object = world.createObject(std::move(name), &canvas);
  object.transform().setLocalPosition(at);
  object.addBehaviour<engine::Image>();
  return object.addBehaviour<engine::Button>();
}

// The positions here fix the screen points used in the scripts. A world unit covers 100 pixels
// around the middle at 960,540, with y upward, so Counter at x = -5 appears at 960 - 500 = 460,
// giving @460,540. Moving an object means changing those points too.
void buildTestScene(engine::World& world) {
  engine::GameObject& camera = world.createObject("Main Camera");
  camera.setTag(engine::Camera::kMainCameraTag);
  camera.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  camera.addBehaviour<engine::Camera>();

  engine::GameObject& counter = box(world, "Counter", {-5.0f, 0.0f, 0.0f});
  counter.addBehaviour<PressCounter>();
  auto& animator = counter.addBehaviour<engine::Animator>();
  animator.addState("Idle");
  animator.addState("Pressed");
  animator.setDefaultState("Idle");

  // Two objects share the name Twin under different parents, so the bare name is ambiguous while
  // Left/Twin and Right/Twin each lead to one.
  engine::GameObject& left = world.createObject("Left");
  engine::GameObject& right = world.createObject("Right");
  box(world, "Twin", {-2.0f, 3.0f, 0.0f}, &left);
  box(world, "Twin", {2.0f, 3.0f, 0.0f}, &right);
  world.createObject("Hidden").setActive(false);

  engine::GameObject& music = world.createObject("Music");
  // "expect music-volume" is checked against this source, so its 0.4 must agree with the numbers
  // in the scripts.
  music.setTag(std::string(shell::names::MusicTag));
  music.addBehaviour<engine::AudioSource>().setVolume(0.4f);

  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addBehaviour<engine::Canvas>();
  engine::Button& quit = button(world, canvas, "Quit", {800.0f, 400.0f, 0.0f});
  // The listener keeps a reference to the world, which is sound because the button belongs to that
  // same world. The device notes the request, and "expect quit" reads it.
  quit.onClick.addListener([&world] { world.device().closeGame(); });
  engine::Button& link = button(world, canvas, "Link", {800.0f, 200.0f, 0.0f});
  link.onClick.addListener([&world] { world.device().openLink("https://example.com/parents"); });
  // The link filter needs the host of the address above for the Link button's tap to count as an
  // opened link. The call names no world, so the list is not bound to this one.
  engine::setLinkHosts({"example.com"});
}

// Two puzzle pieces away from their places, one lying over the other's place, and a drag part.
void buildPuzzleScene(engine::World& world) {
  buildTestScene(world);
  // The place is created first because the piece stores its handle, and because name + "Place" has
  // to be read before the name is moved into the box.
  const auto piece = [&world](std::string name, engine::Vec3 home, engine::Vec3 place) {
    engine::GameObject& target = world.createObject(name + "Place");
    target.transform().setLocalPosition(place);
    auto& behaviour = box(world, std::move(name), home).addBehaviour<puzzle::PuzzlePiece>();
    behaviour.targetPiecePosition = target.handle();
  };
  // PieceB starts at (4, 0.2), almost exactly on PieceA's place at (4, 0). Solving therefore has
  // to cope with a piece lying where another must be dropped.
  piece("PieceA", {0.0f, -3.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
  piece("PieceB", {4.0f, 0.2f, 0.0f}, {6.0f, -3.0f, 0.0f});
  engine::GameObject& place = world.createObject("PartPlace");
  place.transform().setLocalPosition({-6.0f, -3.0f, 0.0f});
  box(world, "Part", {-3.0f, -3.0f, 0.0f}).addBehaviour<puzzle::DragPart1>().doluPlace = place.handle();
}

// What one run leaves behind: the value returned by runScript, and the text written to each of its
// two streams.
struct ScriptResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test gets a fresh fixture, hence its own session, store and shots folder. Both scenes come
// from the same builder and differ only in index and name, so the scene expectations can tell them
// apart by nothing else.
class ScriptRun : public testing::Test {
protected:
  app::Session session{headlessOptions(), kAssets,
                       [](platform::MediaFiles&) { return std::vector<engine::SceneEntry>{{0, "Test", buildTestScene}, {1, "Other", buildTestScene}}; }};

  // Runs against the fixture's session, so a second call in the same test carries on with the
  // world and store the first one left, while its line numbers start again at 1. The parse check
  // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  ScriptResult run(std::string_view text) {
    const app::ParsedScript script = app::parseScript(text);
    EXPECT_FALSE(script.error) << (script.error ? script.error->message : "");
    std::ostringstream out;
    std::ostringstream err;
    ScriptResult result;
    result.status = app::runScript(session, script.commands, shots_.path(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  TemporaryFolder shots_{"shots"};
};

// The store shows how many presses arrived: two taps make 2, the drag begins with a press on the
// box and makes 3, and the separate press makes 4. The release adds nothing.
TEST_F(ScriptRun, TapsReachTheGameThroughThePlayersInput) {
  const ScriptResult r = run("frames 1\n"
                    "expect key Presses absent\n"
                    "expect state Counter Idle\n"
                    "tap Counter\n"
                    "tap @460,540\n"  // the same box by its screen point
                    "expect key Presses = 2\n"
                    "expect state Counter Pressed\n"
                    "drag Counter to @100,100 0.1\n"
                    "press Counter\n"
                    "release\n"
                    "expect key Presses = 4\n");
  EXPECT_EQ(r.status, app::kScriptPassed) << r.err;
}

TEST_F(ScriptRun, EveryKindOfExpectationCanBeMet) {
  // The values are stored with their types, a text and a float, while the script gives both as
  // plain words. 0.75 has an exact binary form, so the comparison does not hang on rounding.
  session.store().setString("Name", "Tobu");
  session.store().setFloat("Level", 0.75f);
  // Right/Counter names nothing, since Counter has no parent, yet "expect inactive" is met: it
  // asks only that no active object matches. The taps on Link and Quit must come before the
  // expectations that look for their effect.
  const ScriptResult r = run("frames 1\n"
                    "expect key Name = Tobu\n"
                    "expect key Level = 0.75\n"
                    "expect scene Test\n"
                    "expect scene 0\n"
                    "expect active Left/Twin\n"
                    "expect active @460,540\n"
                    "expect inactive Hidden\n"
                    "expect inactive Right/Counter\n"
                    "expect music-volume 0.4\n"
                    "tap Link\n"
                    "expect link https://example.com/parents\n"
                    "tap Quit\n"
                    "expect quit\n"
                    "wait 0.5\n");
  EXPECT_EQ(r.status, app::kScriptPassed) << r.err;
  // One frame comes from "frames 1", two from each of the two taps, and 30 from half a second at
  // 60 frames a second. The expectations themselves use no frames.
  EXPECT_EQ(session.world().time().frameCount, 1u + 4u + 30u) << "wait covers its time in frames";
}

// A command that must fail in the test scene, and a piece of the message that tells what was there
// instead.
struct Unmet {
  const char* line;
  const char* found;
};

// WithParamInterface is used instead of TestWithParam because ScriptRun already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class UnmetExpectation : public ScriptRun, public testing::WithParamInterface<Unmet> {};

TEST_P(UnmetExpectation, StopsTheScriptWithStatusOneAndSaysWhatItFound) {
  session.store().setString("Name", "Tobu");
  const ScriptResult r = run(std::string("frames 1\n") + GetParam().line + "\nshot never\n");
  EXPECT_EQ(r.status, app::kExpectationUnmet);
  EXPECT_NE(r.err.find(std::string("script line 2: ") + GetParam().line), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().found), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(shots_.path() / "never.png")) << "nothing after the unmet line runs";
}

// The two Name cases rely on the text stored by the test body, and the link and quit cases on
// nothing having been tapped. An object without an animator counts as an unmet expectation,
// whereas a state asked of an unknown object is a script error.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnmetExpectation,
    testing::Values(Unmet{"expect key Name = Mipa", "\"Tobu\" (a text)"}, Unmet{"expect key Other = 1", "nothing"},
                    Unmet{"expect key Name absent", "Tobu"}, Unmet{"expect scene Home", "\"Test\" (index 0)"},
                    Unmet{"expect scene 4", "index 0"}, Unmet{"expect active Hidden", "no active object is Hidden"},
                    Unmet{"expect active @5,5", "nothing that takes a tap"}, Unmet{"expect inactive Counter", "1 active"},
                    Unmet{"expect state Counter Walk", "the state is Idle"},
                    Unmet{"expect state Left/Twin Walk", "no animator"},
                    Unmet{"expect music-volume 1", "volume is 0.4"}, Unmet{"expect quit", "not asked to close"},
                    Unmet{"expect link https://example.com", "no link was opened"}));

// These end with kScriptError rather than kExpectationUnmet: the script itself cannot be carried
// out, whatever the game does. A bare name must match exactly one active object, so none and two
// are both refused, each with its own message.
TEST_F(ScriptRun, UnknownOrAmbiguousTargetsAreScriptErrors) {
  ScriptResult r = run("tap Nobody\n");
  EXPECT_EQ(r.status, app::kScriptError);
  EXPECT_NE(r.err.find("script line 1: tap Nobody: no active object is Nobody"), std::string::npos) << r.err;
  r = run("frames 2\ntap Twin\n");
  EXPECT_EQ(r.status, app::kScriptError);
  EXPECT_NE(r.err.find("script line 2"), std::string::npos);
  EXPECT_NE(r.err.find("2 active objects are Twin"), std::string::npos) << r.err;
  EXPECT_EQ(run("tap Hidden\n").status, app::kScriptError) << "inactive objects are not found";
  EXPECT_EQ(run("expect state Nobody Idle\n").status, app::kScriptError);
}

TEST_F(ScriptRun, TargetsResolveByNamePathAndPoint) {
  // Resolution is called directly here, so the test runs the one frame that the scripts elsewhere
  // ask for with "frames 1".
  session.world().step(app::Session::kFrameSeconds);
  const engine::World& world = session.world();
  // The parsed target is dereferenced unchecked, so the text passed in must be a well-formed
  // target.
  const auto resolve = [&world](std::string_view text) { return app::resolveTarget(world, *app::parseTarget(text)); };

  const app::Resolution counter = resolve("Counter");
  ASSERT_TRUE(counter.found);
  EXPECT_EQ(counter.found->object->name(), "Counter");
  EXPECT_EQ(counter.found->point, (engine::Vec2{460.0f, 540.0f}));
  const app::Resolution twin = resolve("Right/Twin");
  ASSERT_TRUE(twin.found);
  EXPECT_EQ(twin.found->object->parent()->name(), "Right");
  // Right/Twin stands at (2, 3): 960 + 200 = 1160 and 540 + 300 = 840.
  EXPECT_EQ(twin.found->point, (engine::Vec2{1160.0f, 840.0f}));
  const app::Resolution quit = resolve("Canvas/Quit");
  ASSERT_TRUE(quit.found);
  EXPECT_EQ(quit.found->point, (engine::Vec2{1760.0f, 940.0f})) << "the middle of its image on the canvas";
  EXPECT_FALSE(resolve("Twin").found);
  // Both Left and Right exist and both hold a Twin, but Right is not a child of Left, so the path
  // must follow real parents.
  EXPECT_FALSE(resolve("Left/Right/Twin").found);
  EXPECT_FALSE(resolve("Hidden").found);
  EXPECT_EQ(resolve("@1160,840").found->object, twin.found->object);
  EXPECT_EQ(resolve("@1760,940").found->object, quit.found->object) << "the interface first";
  // A point always has a place on the screen, so an empty spot still resolves; it is the object
  // that is null. Callers must check both.
  EXPECT_EQ(resolve("@3,3").found->object, nullptr);
}

TEST_F(ScriptRun, ShotsAndDumpsShowTheScene) {
  const ScriptResult r = run("frames 1\nshot first\ndump\n");
  EXPECT_EQ(r.status, app::kScriptPassed) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shots_.path() / "first.png"));
  // The dump gives positions with two decimals, then the tap point, the sprite with its index, and
  // the animator's state.
  EXPECT_NE(r.out.find("Counter pos=(-5.00, 0.00, 0.00) @460,540 sprite=test/red#0 state=Idle"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  Twin pos=(2.00, 3.00, 0.00)"), std::string::npos) << "children are indented";
  EXPECT_EQ(r.out.find("Hidden"), std::string::npos) << "inactive objects are left out";
}

// A link planted at a shot's name is replaced by the picture, never written through; the folder
// keeps no half-written file.
TEST_F(ScriptRun, AShotReplacesALinkAtItsNameAndLeavesItsTargetAlone) {
  // The link's target lies in the same folder, so the count at the end covers it as well.
  const std::filesystem::path outside = shots_.path() / "notes.txt";
  { std::ofstream(outside) << "a parent's notes"; }
  std::filesystem::create_symlink(outside, shots_.path() / "first.png");
  const ScriptResult r = run("frames 1\nshot first\n");
  EXPECT_EQ(r.status, app::kScriptPassed) << r.err;
  std::ifstream notes(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "a parent's notes");
  // symlink_status looks at the name itself. A plain status would follow the link to the notes and
  // report a regular file even if the link were still there.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shots_.path() / "first.png")));
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(shots_.path())) ++names;
  EXPECT_EQ(names, 2u) << "the picture and the notes, no scratch file";
}

TEST_F(ScriptRun, TheBackKeyReachesTheInput) {
  // The behaviour keeps a pointer to this local, which holds because the frames run only inside
  // run(), while the test body is still active.
  bool seen = false;
  auto& watcher = session.world().createObject("Watcher");
  struct BackWatcher final : engine::Behaviour {
    bool* seen = nullptr;
    void onUpdate() override {
      if (world().input().backKeyDown()) *seen = true;
    }
  };
  watcher.addBehaviour<BackWatcher>().seen = &seen;
  // No "frames" follows "back", so the command must run a frame of its own for onUpdate to see the
  // key.
  EXPECT_EQ(run("frames 1\nback\n").status, app::kScriptPassed);
  EXPECT_TRUE(seen);
}

class SolveRun : public ScriptRun {
protected:
  // The base fixture has already built its session with the plain test scene. Replacing the build
  // list and loading index 0 swaps in the puzzle before any script runs.
  SolveRun() {
    session.world().setBuildList({{0, "Puzzle", buildPuzzleScene}});
    session.world().loadScene(0);
  }
};

TEST_F(SolveRun, SolveDragsEveryFreePieceOntoItsPlaceThroughTheInput) {
  const ScriptResult r = run("frames 1\nsolve\n");
  ASSERT_EQ(r.status, app::kScriptPassed) << r.err;
  std::vector<puzzle::PuzzlePiece*> pieces;
  session.world().findBehaviours(pieces);
  // Without this check an empty list would let the loop below pass without looking at a single
  // piece.
  ASSERT_EQ(pieces.size(), 2u);
  for (const puzzle::PuzzlePiece* piece : pieces) {
    EXPECT_TRUE(piece->locked) << piece->gameObject().name();
    const engine::Vec3 at = piece->transform().position();
    const engine::Vec3 place = piece->targetPiecePosition.get()->transform().position();
    EXPECT_NEAR(at.x, place.x, 0.01f);
    EXPECT_NEAR(at.y, place.y, 0.01f);
  }
  // The part is not a PuzzlePiece and so is checked by itself. It starts at x = -3 and its place
  // is at -6, both at y = -3, so only x can show that it moved.
  const auto* part = session.world().find("Part")->getBehaviour<puzzle::DragPart1>();
  EXPECT_TRUE(part->locked);
  EXPECT_NEAR(part->transform().position().x, -6.0f, 0.01f);
}

// A session in the window is recorded from SDL's own events, then replayed headless.
TEST(RecordAndReplay, TheReplayLeavesTheSameStore) {
  const TemporaryFolder folder("record");
  app::Options recording = headlessOptions();
  recording.record = folder.path() / "session.tweeko";
  // Both sessions must start from the same seed for their runs to agree. The replay below sets it
  // again by hand, as runScript is given only the parsed commands.
  recording.seed = 99;
  // These outlive the block below, at whose end the recording session is destroyed, before the
  // replay opens its own.
  std::string script;
  std::int32_t recordedTaps = 0;
  std::uint64_t recordedFrames = 0;
  {
    app::Session session(recording, kAssets);
    // Sends one half of a click, down or up according to the type. The event is zeroed first, so
    // the fields not set here hold no stray values.
    const auto click = [&session](Uint32 type, int x, int y) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
      session.handleEvent(event);
    };
    session.stepFor(0.5);
    click(SDL_MOUSEBUTTONDOWN, 960, 600);  // the demo's star, in SDL's top-down pixels
    session.stepFor(1.0 / 60.0);
    click(SDL_MOUSEBUTTONUP, 960, 600);
    // No step separates these two events, so a recorder that kept only the button's state at each
    // frame would lose the tap. The release is also a few pixels off the press.
    click(SDL_MOUSEBUTTONDOWN, 960, 600);  // a press and a release within one frame
    click(SDL_MOUSEBUTTONUP, 962, 601);
    session.stepFor(0.25);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    session.handleEvent(escape);
    session.stepFor(0.2);
    recordedTaps = session.store().getInt(app::kDemoTapsKey);
    recordedFrames = session.world().time().frameCount;
    // The frame count is passed so that the script also covers the time after the last input; the
    // replay's own count is compared with it at the end.
    script = session.recorder()->script(recordedFrames);
  }
  // Guards the comparison below: if no tap had reached the star, both stores would agree on 0 and
  // prove nothing.
  ASSERT_EQ(recordedTaps, 2);

  const app::ParsedScript parsed = app::parseScript(script);
  ASSERT_FALSE(parsed.error) << parsed.error->message << "\n" << script;
  app::Options replaying = headlessOptions();
  replaying.seed = 99;
  app::Session replay(replaying, kAssets);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::runScript(replay, parsed.commands, folder.path(), out, err), app::kScriptPassed) << err.str();
  EXPECT_EQ(replay.store().getInt(app::kDemoTapsKey), recordedTaps);
  EXPECT_EQ(replay.world().time().frameCount, recordedFrames);
  EXPECT_NE(script.find("--seed 99"), std::string::npos);
}

}  // namespace
