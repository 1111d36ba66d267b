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
#include "shell/music_level.hpp"
#include "shell/shell_names.hpp"
#include "shell/wait_and_play.hpp"

namespace scenes {
namespace {

// The music's own level; the ducking brings it back here once nothing else sounds.
constexpr float kMusicVolume = 0.6f;
// The splash's sky, #9ad8ff.
constexpr engine::Color kSplashSky{154.0f / 255.0f, 216.0f / 255.0f, 1.0f, 1.0f};

void buildMusic(engine::World& world) {
  engine::GameObject& music = makeObject(world, std::string(names::Music));
  music.setTag(std::string(shell::names::MusicTag));
  addAudio(music, sound("music_loop"), kMusicVolume, true);
  music.addBehaviour<shell::MusicLevel>();
  world.keepAcrossLoads(music);
}

void buildBackKeyGuard(engine::World& world) {
  makeObject(world, std::string(names::BackKeyGuard)).addBehaviour<shell::DontDestroy>();
}

void buildGiftReceiver(engine::World& world) {
  engine::GameObject& receiver = makeObject(world, std::string(names::GiftReceiver));
  receiver.setTag(std::string(gifts::kReceiverTag));
  auto& box = receiver.addBehaviour<gifts::GiftsReceiverBox>();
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

void addMusicDucking(engine::World& world, engine::GameObject& parent) {
  makeObject(world, "MusicDucking", &parent).addBehaviour<shell::CheckAndReduce>();
}

// The scene the game opens with: on screen for half a second, while the gift receiver takes
// itself, the music, the back-key guard and the quit confirmation into the run.
void buildEntryScene(engine::World& world) {
  engine::GameObject& canvas = buildSceneBasics(world, "EntryCanvas");
  // The splash's sky is a plain fill: the first frame of the game must not wait for the
  // rasteriser to paint a full-screen rectangle.
  makeImage(canvas, "Sky", {}, {}, {1920.0f, 1080.0f}, false, kSplashSky);
  makeImage(canvas, "Splash", backdropSprite(Backdrop::Entry), {}, {1920.0f, 1080.0f}, false);
  registerConfirmScreen(world);
  buildMusic(world);
  buildBackKeyGuard(world);
  buildGiftReceiver(world);
}

}  // namespace scenes
