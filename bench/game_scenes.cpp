// The game's own scenes as the benchmarks play them: each reached the way a child reaches it, from
// the entry scene, on a store seeded as earlier play leaves it, and driven by the taps and drags a
// child makes there, over and over. The heaviest comes first: an episode with a puzzle open, the
// cubby opened over it by a gift box and a piece being dragged under it.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_scenes.hpp"
#include "bench/figures.hpp"
#include "bench/gesture_driver.hpp"
#include "bench/store_traffic.hpp"
#include "engine/input.hpp"
#include "engine/progress_store.hpp"
#include "episodes/episode_tables.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "scenes/build_list.hpp"
#include "shell/scene_list.hpp"

namespace bench {
namespace {

using engine::Vec2;
using engine::World;
using Kind = Gesture::Kind;

constexpr std::string_view kFriend = "Tobu";

constexpr int piecesOf(model::Episode episode) {
  int pieces = 0;
  for (const int count : episodes::episodeRules(episode).pieceCounts) pieces += count;
  return pieces;
}

// The six episodes share one builder: the one with the most puzzle pieces has the most objects.
constexpr std::string_view busiestEpisode() {
  const model::EpisodeInfo* busiest = &model::kEpisodes.front();
  for (const model::EpisodeInfo& info : model::kEpisodes) {
    if (piecesOf(info.episode) > piecesOf(busiest->episode)) busiest = &info;
  }
  return busiest->code;
}
constexpr std::string_view kHeaviestEpisode = busiestEpisode();

// ---- Seeds ----

// A child who has played every episode through: a character, an outfit, some gifts, every item
// done and every gift box handed out, so that replaying an episode brings no box over it.
void seedChildWhoHasPlayed(engine::ProgressStore& store, std::string_view episodeCode) {
  seedPlayedStore(store);
  store.setString(model::keys::SelectedCharacter, kFriend);
  store.setString(model::keys::ChosenEpisode, episodeCode);
  for (const model::EpisodeInfo& episode : model::kEpisodes) {
    for (const model::ItemKindInfo& item : model::kItemKinds) {
      store.setString(model::itemDoneKey(episode.episode, item.kind), model::values::DONE);
    }
    store.setString(model::milestoneKey(episode.episode, model::Milestone::ThreeItems), model::values::YES);
    store.setString(model::milestoneKey(episode.episode, model::Milestone::SixItems), model::values::YES);
  }
}

// A child who has never played: nothing in the store.
void seedNothing(engine::ProgressStore&) {}

// ---- The way in ----

std::uint64_t framesOf(float seconds) { return static_cast<std::uint64_t>(seconds * kFramesPerSecond + 0.5f); }

void stepFor(World& world, float seconds) {
  for (std::uint64_t i = 0, n = framesOf(seconds); i < n; ++i) world.step(kFrameSeconds);
}

void stepUntilScene(World& world, std::string_view scene, float mostSeconds) {
  for (std::uint64_t i = 0, n = framesOf(mostSeconds); i < n && world.activeSceneName() != scene; ++i) {
    world.step(kFrameSeconds);
  }
  requireThat(world.activeSceneName() == scene, fmt::format("the way in did not reach the scene \"{}\"", scene));
}

void tapNow(World& world, std::string_view path) {
  const std::optional<Stroke> at = onObject(world, path)(world);
  requireThat(at.has_value(), fmt::format("the way in finds no active {} to tap", path));
  world.input().queuePointerMove(at->from);
  world.input().queuePointerDown(at->from);
  world.step(kFrameSeconds);
  world.input().queuePointerUp(at->from);
  world.step(kFrameSeconds);
}

void dragNow(World& world, const StrokeFinder& finder, std::uint64_t frames) {
  const std::optional<Stroke> stroke = finder(world);
  requireThat(stroke.has_value(), "the way in finds nothing to drag");
  world.input().queuePointerMove(stroke->from);
  world.input().queuePointerDown(stroke->from);
  world.step(kFrameSeconds);
  for (std::uint64_t i = 1; i <= frames; ++i) {
    world.input().queuePointerMove(stroke->from + (stroke->to - stroke->from) * (static_cast<float>(i) / frames));
    world.step(kFrameSeconds);
  }
  world.input().queuePointerUp(stroke->to);
  world.step(kFrameSeconds);
}

std::string sceneName(shell::GameScene scene) { return std::string(shell::sceneNameOf(scene)); }

// A played child's start: the entry scene, then the first launch, which goes on by itself to the
// theme-song video for a child who accepted the terms before.
void toIntroVideo(World& world) {
  world.loadScene(shell::buildIndexOf(shell::GameScene::Entry));
  stepUntilScene(world, sceneName(shell::GameScene::IntroVideo), 8.0f);
}

void toCharacterSelection(World& world) {
  toIntroVideo(world);
  tapNow(world, "SkipButton");
  stepUntilScene(world, sceneName(shell::GameScene::CharacterSelection), 1.0f);
}

void toHome(World& world) {
  toCharacterSelection(world);
  tapNow(world, fmt::format("{}Button", kFriend));
  tapNow(world, "GoButton");
  stepUntilScene(world, sceneName(shell::GameScene::Home), 4.0f);
  stepFor(world, 3.0f);  // the episode buttons slide in before they work
}

void toEpisode(World& world, std::string_view code) {
  toHome(world);
  tapNow(world, code);
  stepUntilScene(world, code, 5.0f);
  stepFor(world, 1.0f);
}

// ---- Drivers ----

std::unique_ptr<SceneDriver> drive(std::vector<Gesture> gestures, std::uint64_t periodFrames) {
  return std::make_unique<GestureDriver>(std::move(gestures), periodFrames);
}

Gesture tap(const World& world, std::uint64_t at, std::string_view path) {
  return {Kind::Tap, at, onObject(world, path), 0};
}

std::string pieceOf(model::Episode episode, const model::ItemKindInfo& item, int number) {
  return fmt::format("{}Piece{}", model::pieceName(episode, item.kind), number);
}

std::string placeOf(const model::ItemKindInfo& item, int number) {
  return fmt::format("{}Place{}", item.clickedObject, number);
}

// ---- The heaviest scene ----

// The puzzle with the most pieces of that episode (the first of them: the gift in "BB").
constexpr model::ItemKind largestPuzzle(model::Episode episode) {
  model::ItemKind largest = model::kItemKinds.front().kind;
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    if (episodes::pieceCount(episode, item.kind) > episodes::pieceCount(episode, largest)) largest = item.kind;
  }
  return largest;
}
// Where a dragged piece is let go: above the board, far from every piece's place, and on none of
// the cubby's buttons, so that it glides home and the puzzle stays open.
constexpr Vec2 kAwayFromThePlaces{960.0f, 900.0f};
constexpr std::uint64_t kHeaviestPeriod = 480;

// The episode with the puzzle of an item open, a gift box handed out as the third done item hands
// it out, and the box tapped: two seconds later the cubby opens over the episode. Each piece has
// been picked up once and let go, so that each rests at its own home from then on (a shuffled
// piece may lie on another's home, and a press takes the one on top).
void enterHeaviest(World& world) {
  toEpisode(world, kHeaviestEpisode);
  const model::Episode episode = *model::episodeFromCode(kHeaviestEpisode);
  const model::ItemKindInfo& item = model::itemKindInfo(largestPuzzle(episode));
  tapNow(world, fmt::format("{}Item", item.clickedObject));
  stepFor(world, 2.2f);  // the camera glides to the board and the pieces land where they are shuffled
  for (int piece = episodes::pieceCount(episode, item.kind); piece >= 1; --piece) {
    dragNow(world, objectToPoint(world, pieceOf(episode, item, piece), kAwayFromThePlaces), 30);
    stepFor(world, 1.0f);
  }
  engine::GameObject* receiver = world.findWithTag(gifts::kReceiverTag);
  requireThat(receiver != nullptr, "the entry scene's gift receiver is not there");
  receiver->getBehaviour<gifts::GiftsReceiverBox>()->OpenGiftBoxes(kHeaviestEpisode);
  world.step(kFrameSeconds);
  tapNow(world, "GiftBox1");
  stepFor(world, 3.5f);
  requireThat(objectNamed(world, "MainCanvas").activeInHierarchy(), "the gift box did not open the cubby");
}

// Every four seconds a piece is dragged about for a second and a half under the cubby and let go
// away from its place; in between the child switches the cubby's tabs and dresses the character in
// a vehicle and in a prop.
std::unique_ptr<SceneDriver> driveHeaviest(World& world) {
  const model::Episode episode = *model::episodeFromCode(kHeaviestEpisode);
  const model::ItemKindInfo& item = model::itemKindInfo(largestPuzzle(episode));
  return drive(
      {
          {Kind::Drag, 0, objectToPoint(world, pieceOf(episode, item, 1), kAwayFromThePlaces), 90},
          tap(world, 120, "VehicleTab"),
          tap(world, 150, "VehiclesPanel/Vehicle1"),
          {Kind::Drag, 240, objectToPoint(world, pieceOf(episode, item, 2), kAwayFromThePlaces), 90},
          tap(world, 360, "PropTab"),
          tap(world, 390, "PropsPanel/Prop1"),
      },
      kHeaviestPeriod);
}

// ---- The episodes ----

// Each item in turn: a tap, the camera's glide and the shuffle, each piece dragged onto its place,
// the final view, the blast and the item done again; twelve seconds an item.
constexpr std::uint64_t kItemFrames = 720;
constexpr std::uint64_t kFirstPieceAt = 132;
constexpr std::uint64_t kFramesPerPiece = 60;
constexpr std::uint64_t kPieceDragFrames = 18;

std::unique_ptr<SceneDriver> driveEpisode(World& world, model::Episode episode) {
  std::vector<Gesture> gestures;
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    const std::uint64_t start = item.index * kItemFrames;
    gestures.push_back(tap(world, start, fmt::format("{}Item", item.clickedObject)));
    for (int piece = 1; piece <= episodes::pieceCount(episode, item.kind); ++piece) {
      const std::uint64_t at = start + kFirstPieceAt + static_cast<std::uint64_t>(piece - 1) * kFramesPerPiece;
      gestures.push_back(
          {Kind::Drag, at, betweenObjects(world, pieceOf(episode, item, piece), placeOf(item, piece)), kPieceDragFrames});
    }
  }
  return drive(std::move(gestures), model::kItemKinds.size() * kItemFrames);
}

BenchScene episodeScene(const model::EpisodeInfo& info) {
  const std::string code(info.code);
  const model::Episode episode = info.episode;
  BenchScene scene{fmt::format("episode \"{}\"", code),
                   scenes::gameBuildList,
                   [code](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, code); },
                   [code](World& world) { toEpisode(world, code); },
                   [episode](World& world) { return driveEpisode(world, episode); },
                   model::kItemKinds.size() * kItemFrames};
  return scene;
}

// ---- The way in and the hub ----

// The entry scene hands over to the first launch after half a second: it is counted over the
// frames it has after its first one, up to the hand-over.
constexpr std::uint64_t kEntryCountedFrames = 28;

BenchScene entryScene() {
  BenchScene scene{"entry scene",
                   scenes::gameBuildList,
                   [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); },
                   [](World& world) { world.loadScene(shell::buildIndexOf(shell::GameScene::Entry)); },
                   [](World&) { return drive({}, kEntryCountedFrames); },
                   kEntryCountedFrames};
  scene.warmUpFrames = 1;
  scene.countedFrames = kEntryCountedFrames;
  return scene;
}

// A first launch: the terms, read to their end and back to the top again and again.
BenchScene firstLaunchScene() {
  return {"first launch",
          scenes::gameBuildList,
          seedNothing,
          [](World& world) {
            world.loadScene(shell::buildIndexOf(shell::GameScene::Entry));
            stepUntilScene(world, sceneName(shell::GameScene::FirstLaunch), 1.0f);
            stepFor(world, 5.5f);
            requireThat(objectNamed(world, "TermsPanel").activeInHierarchy(), "the terms are not up");
          },
          [](World& world) {
            return drive({{Kind::Drag, 0, objectToPoint(world, "Thumb", {1550.0f, 150.0f}), 60},
                          {Kind::Drag, 120, objectToPoint(world, "Thumb", {1550.0f, 930.0f}), 60}},
                         240);
          },
          240};
}

// The theme song: stopped and started again, and played from its beginning, so that it never ends.
BenchScene introVideoScene() {
  return {"intro video",
          scenes::gameBuildList,
          [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); },
          [](World& world) {
            toIntroVideo(world);
            stepFor(world, 4.0f);  // the opening chime, then the video
          },
          [](World& world) {
            return drive({tap(world, 0, "PlayStopButton"), tap(world, 30, "PlayStopButton"),
                          tap(world, 150, "RestartButton")},
                         300);
          },
          300};
}

// Each friend picked in turn, a second apart.
BenchScene characterSelectionScene() {
  return {"character selection",
          scenes::gameBuildList,
          [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); },
          [](World& world) {
            toCharacterSelection(world);
            stepFor(world, 1.0f);
          },
          [](World& world) {
            return drive({tap(world, 0, "DLButton"), tap(world, 60, "TobuButton"), tap(world, 120, "MipaButton"),
                          tap(world, 180, "KivButton")},
                         240);
          },
          240};
}

// The cubby door opened and closed, the parents' area opened and closed, then the cubby opened
// from the home page, a vehicle worn and the cubby left again.
BenchScene homeScene() {
  return {"home",
          scenes::gameBuildList,
          [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); },
          toHome,
          [](World& world) {
            return drive({tap(world, 0, "CubbyDoorButton"), tap(world, 60, "CloseCubbyPanelButton"),
                          tap(world, 120, "ParentsButton"), tap(world, 180, "CloseParentsButton"),
                          tap(world, 240, "CubbyDoorButton"), tap(world, 270, "OpenCubbyButton"),
                          tap(world, 360, "VehicleTab"), tap(world, 400, "VehiclesPanel/Vehicle2"),
                          tap(world, 460, "LeaveButton")},
                         720);
          },
          720};
}

BenchScene heaviestScene() {
  BenchScene scene{fmt::format("episode \"{}\" with the cubby open and a piece dragged", kHeaviestEpisode),
                   scenes::gameBuildList,
                   [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); },
                   enterHeaviest,
                   driveHeaviest,
                   kHeaviestPeriod};
  return scene;
}

// ---- The screens the idle figure shows ----

// Home, then the back key: the confirmation stands over the home page, game time frozen, once its
// voice line has had its say.
void toQuitConfirmation(World& world) {
  toHome(world);
  world.input().queueBackKey();
  stepFor(world, 8.0f);
  requireThat(world.find("ConfirmScreen(Clone)") != nullptr, "the back key did not bring the quit confirmation");
}

// The episode's largest puzzle opened and every piece dropped on its place, then the final view and
// the blast played out: the camera is back in the room.
void toFinishedPuzzle(World& world) {
  toEpisode(world, kHeaviestEpisode);
  const model::Episode episode = *model::episodeFromCode(kHeaviestEpisode);
  const model::ItemKindInfo& item = model::itemKindInfo(largestPuzzle(episode));
  tapNow(world, fmt::format("{}Item", item.clickedObject));
  stepFor(world, 2.2f);
  for (int piece = 1; piece <= episodes::pieceCount(episode, item.kind); ++piece) {
    dragNow(world, betweenObjects(world, pieceOf(episode, item, piece), placeOf(item, piece)), 18);
    stepFor(world, 0.5f);
  }
  stepFor(world, 12.0f);
}

}  // namespace

std::vector<IdleScreen> idleScreens() {
  const auto played = [](engine::ProgressStore& store) { seedChildWhoHasPlayed(store, kHeaviestEpisode); };
  return {
      {"the quit confirmation", true, played, toQuitConfirmation},
      // Once a puzzle is finished the camera goes back to the episode's room, whose clouds, pinwheel,
      // flower and hovering friend keep moving: no still screen, so its figure is reported.
      {fmt::format("the room of episode \"{}\" after a finished puzzle, with its ambient motion", kHeaviestEpisode),
       false, played, toFinishedPuzzle},
      {"the home page with its ambient motion", false, played, toHome},
  };
}

std::vector<BenchScene> benchScenes() {
  std::vector<BenchScene> all{
      heaviestScene(),
      entryScene(),
      firstLaunchScene(),
      introVideoScene(),
      characterSelectionScene(),
      homeScene(),
  };
  for (const model::EpisodeInfo& info : model::kEpisodes) all.push_back(episodeScene(info));
  return all;
}

PlayScript playScript() {
  PlayScript script;
  // The six episode runs are one playthrough: the first starts from nothing (the first launch),
  // each later one restarts the game on what the one before left.
  for (const model::EpisodeInfo& info : model::kEpisodes) {
    std::string code(info.code);
    for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
    script.scripts.push_back(std::filesystem::path(TWEEKO_SOURCE_DIR) / "tests" / "e2e" / ("episode_" + code + ".tweeko"));
  }
  script.seed = 7;  // the seed the scripts' gifts and sums follow from
  return script;
}

}  // namespace bench
