#include <fmt/format.h>

#include <array>
#include <cassert>
#include <string>

#include "engine/audio.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/check_and_reduce.hpp"
#include "shell/dont_destroy.hpp"
#include "shell/link_list.hpp"
#include "shell/music_level.hpp"
#include "shell/press_answer.hpp"
#include "shell/shell_names.hpp"
#include "shell/tap_prompt.hpp"
#include "shell/touch_marks.hpp"
#include "shell/wait_and_play.hpp"

namespace scenes {
namespace {

// The music's own level; the ducking brings it back here once nothing else sounds.
constexpr float kMusicVolume = 0.6f;
// The touch marks lie over every interface of the game, the quit confirmation included.
constexpr int kTouchMarksSortingOrder = 1000;
// Enough rings for a flurry of taps: each fades within half a second.
constexpr std::size_t kTouchRings = 6;
constexpr engine::Vec2 kTouchRingSize{200.0f, 200.0f};
// The tick of every answered press stays under the voices and the music.
constexpr float kTickVolume = 0.5f;
constexpr engine::Vec2 kTapHandSize{160.0f, 160.0f};
// The splash's sky, #9ad8ff.
constexpr engine::Color kSplashSky{154.0f / 255.0f, 216.0f / 255.0f, 1.0f, 1.0f};

void buildMusic(engine::World& world) {
  engine::GameObject& music = makeObject(world, std::string(names::Music));
  music.setTag(std::string(shell::names::MusicTag));
  addAudio(music, sound("music_home"), kMusicVolume, true);
  music.addBehaviour<shell::MusicLevel>();
  world.keepAcrossLoads(music);
}

void buildBackKeyGuard(engine::World& world) {
  makeObject(world, std::string(names::BackKeyGuard)).addBehaviour<shell::DontDestroy>();
}

// The rings of taps on nothing, and the answer of every press on something, for the whole run.
void buildTouchMarks(engine::World& world) {
  engine::Canvas& canvas = makeCanvas(world, "TouchMarks", kTouchMarksSortingOrder);
  auto& marks = canvas.gameObject().addBehaviour<shell::TouchMarks>();
  for (std::size_t i = 0; i < kTouchRings; ++i) {
    marks.rings.push_back(handleOf(makeImage(canvas.gameObject(), fmt::format("Ring{}", i + 1),
                                             effectSprite(Effect::TouchRing), {}, kTouchRingSize, false)));
  }
  auto& answer = canvas.gameObject().addBehaviour<shell::PressAnswer>();
  answer.tick = handleOf(addAudio(canvas.gameObject(), sound("tap"), kTickVolume));
  world.keepAcrossLoads(canvas.gameObject());
}

void buildGiftReceiver(engine::World& world) {
  engine::GameObject& receiver = makeObject(world, std::string(names::GiftReceiver));
  receiver.setTag(std::string(gifts::kReceiverTag));
  auto& box = receiver.addBehaviour<gifts::GiftsReceiverBox>();
  addAudio(receiver, nullptr);
  box.grantSound = sound("reward");
  engine::GameObject& cubby = buildCubbyCanvas(world, receiver);
  engine::GameObject* tabBar = cubby.findChild("TabBar");
  assert(tabBar && "the cubby canvas carries its tab bar");
  box.mainCanvas = cubby.handle();
  box.gifts = buildGiftBoxOverlay(world, receiver, *tabBar).handle();
}

}  // namespace

engine::GameObject& buildSceneBasics(engine::World& world, std::string_view canvasName) {
  makeMainCamera(world);
  return makeCanvas(world, std::string(canvasName)).gameObject();
}

void addIdlePrompt(engine::World& world, engine::GameObject& parent, std::string_view clip, float waitingTime) {
  engine::GameObject& prompt = makeObject(world, "IdlePrompt", &parent);
  addAudio(prompt, sound(clip));
  prompt.addBehaviour<shell::WaitAndPlay>().waitingTime = waitingTime;
}

void addTapPrompt(engine::World& world, engine::GameObject& canvas, std::vector<shell::TapPrompt::Step> steps) {
  engine::GameObject& hand =
      makeImage(canvas, "TapHand", effectSprite(Effect::Hand), {}, kTapHandSize, false).gameObject();
  auto& prompt = makeObject(world, "TapPrompt", &canvas).addBehaviour<shell::TapPrompt>();
  prompt.hand = hand.handle();
  prompt.steps = std::move(steps);
}

void addMusicDucking(engine::World& world, engine::GameObject& parent) {
  makeObject(world, "MusicDucking", &parent).addBehaviour<shell::CheckAndReduce>();
}

// The splash is the first thing the game draws, and its first frame must not wait for the
// rasteriser: the sky is a plain fill and every other part a picture no larger than what it shows.
void addSplash(engine::GameObject& canvas) {
  makeImage(canvas, "Sky", {}, {}, {1920.0f, 1080.0f}, false, kSplashSky);
  makeImage(canvas, "Sun", splashSprite(SplashPart::Sun), {740.0f, 380.0f, 0.0f}, {180.0f, 180.0f}, false);
  constexpr std::array<engine::Vec3, 3> kClouds{{{-655.0f, 355.0f, 0.0f}, {45.0f, 415.0f, 0.0f}, {645.0f, 315.0f, 0.0f}}};
  for (std::size_t i = 0; i < kClouds.size(); ++i) {
    makeImage(canvas, fmt::format("Cloud{}", i + 1), splashSprite(SplashPart::Cloud), kClouds[i], {290.0f, 130.0f}, false);
  }
  makeImage(canvas, "Hills", splashSprite(SplashPart::Hills), {0.0f, -320.0f, 0.0f}, {1920.0f, 440.0f}, false);
}

// The scene the game opens with: on screen for half a second, while the gift receiver takes
// itself, the music, the back-key guard and the quit confirmation into the run.
void buildEntryScene(engine::World& world) {
  // The publisher's links, and the hosts they may lead to, are known from the start of the run.
  static_cast<void>(shell::gameLinks());
  engine::GameObject& canvas = buildSceneBasics(world, "EntryCanvas");
  addSplash(canvas);
  registerConfirmScreen(world);
  buildMusic(world);
  buildBackKeyGuard(world);
  buildTouchMarks(world);
  buildGiftReceiver(world);
}

}  // namespace scenes
