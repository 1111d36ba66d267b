/*
 * Runs the intro from its creation to the next scene. Creation sets a timed call, which starts the
 * video and its sound and listens for the video's end. That end resets three stored values, starts
 * the music and loads the character selection over several frames, while a skip loads the same
 * scene directly. The stop and restart buttons act on the video player alone and leave the rest of
 * this path as it is.
 */
#include "shell/logoscript.hpp"

#include <fmt/format.h>

#include <string>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/store_keys.hpp"
#include "shell/music_level.hpp"
#include "shell/scene_list.hpp"

namespace shell {
namespace {

constexpr std::string_view kStartGGLogo = "StartGGLogo";
constexpr std::size_t kStoppedPicture = 0;
constexpr std::size_t kPlayingPicture = 1;

void startMusic(const engine::World& world, std::string_view forWhat) {
  if (engine::AudioSource* music = findMusicSource(world, forWhat)) music->play();
}

}  // namespace

// The timed call is made by name, so the name must be registered before onCreate asks for it; both
// places use the same constant.
logoscript::logoscript() { registerCall(std::string(kStartGGLogo), [this] { StartGGLogo(); }); }

void logoscript::onCreate() {
  // Nothing in the game lets the screen sleep again: the child watches, then plays.
  world().device().keepScreenAwake(true);
  // Stays at zero without a clip, so the timed call is still made and the intro cannot get stuck.
  float opening = 0.0f;
  if (V_Clip) {
    opening = V_Clip->length;
  } else {
    engine::debugLog("intro video: no opening clip; the video starts at once");
  }
  invoke(kStartGGLogo, opening);
}

void logoscript::StartGGLogo() {
  if (engine::GameObject* unleas = Unleas.require("intro video: Unleas")) world().destroy(*unleas);
  if (engine::AudioSource* adu = Adu.require("intro video: Adu")) adu->play();
  engine::VideoPlayer* video = logovideo.require("intro video: logovideo");
  if (!video) return;
  video->play();
  // The listener is kept by the video player, not by this controller, so it holds a handle and
  // looks the controller up when the video ends; a captured `this` could dangle by then.
  const engine::Handle<logoscript> self(handle().id());
  video->loopPointReached.addListener([self](engine::VideoPlayer& player) {
    if (logoscript* alive = self.get()) alive->EndReached(player);
  });
}

// Asks only whether the video player exists, not whether it plays, so the value is written again
// each frame even while the video is stopped.
void logoscript::onUpdate() {
  // While the video scene is up the idle prompt must stay silent.
  if (logovideo.get()) store().setString(model::keys::SomeThingHappend, model::values::YES);
}

void logoscript::EndReached(engine::VideoPlayer& /*player*/) {
  for (std::string_view key : {model::keys::PannelNO, model::keys::Pannelscreens, model::keys::moviescreen}) {
    store().setInt(key, 0);
  }
  startMusic(world(), "intro video end");
  startRoutine(LoadYourAsyncScene());
}

engine::Routine logoscript::LoadYourAsyncScene() {
  const auto load = world().loadSceneAsync(buildIndexOf(GameScene::CharacterSelection));
  while (!load->isDone()) co_await engine::nextFrame();
}

void logoscript::onSkip() {
  world().loadScene(buildIndexOf(GameScene::CharacterSelection));
  startMusic(world(), "intro video skip");
}

void logoscript::onStop(engine::Button& button) {
  engine::VideoPlayer* video = logovideo.require("intro video: logovideo");
  if (!video) return;
  // The picture follows what the press did: a playing video is stopped and shows playStop[0], a
  // stopped one is started and shows playStop[1].
  std::size_t picture = kPlayingPicture;
  if (video->isPlaying()) {
    video->stop();
    picture = kStoppedPicture;
  } else {
    video->play();
  }
  if (auto* image = button.gameObject().getBehaviour<engine::Image>()) {
    image->sprite = playStop[picture];
  } else {
    engine::debugLog(fmt::format("intro video: the stop button {} has no image", button.gameObject().name()));
  }
}

void logoscript::onRestart() {
  engine::VideoPlayer* video = logovideo.require("intro video: logovideo");
  if (!video) return;
  // A stop rewinds, so the play starts from the beginning.
  video->stop();
  video->play();
}

}  // namespace shell
