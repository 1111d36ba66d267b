#pragma once

#include <array>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"

namespace shell {

// The intro video scene's controller. It waits for the opening clip's length, then plays the
// theme-song video, which the child can stop and start, restart or skip. When the video ends or
// is skipped the music starts and the character selection loads. It keeps the screen awake for
// the rest of the run.
class logoscript final : public engine::Behaviour {
public:
  logoscript();

  engine::Handle<engine::VideoPlayer> logovideo;  // plays the theme-song video
  engine::Handle<engine::GameObject> Unleas;      // destroyed when the video starts
  engine::Handle<engine::AudioSource> Adu;        // started together with the video
  engine::AudioClipRef V_Clip;                    // the opening clip: its length is the wait
  // The stop/play button's pictures: [0] after a stop, [1] after a start.
  std::array<engine::SpriteRef, 2> playStop;

  // Reached by its timed call, the opening clip's length after the controller was created.
  void StartGGLogo();
  // The video's end-of-video handler.
  void EndReached(engine::VideoPlayer& player);

  // ---- Bound to the scene's buttons ----
  void onSkip();
  // The stop/play button passes itself, so that its picture can follow.
  void onStop(engine::Button& button);
  void onRestart();

protected:
  void onCreate() override;
  void onUpdate() override;

private:
  engine::Routine LoadYourAsyncScene();
};

}  // namespace shell
