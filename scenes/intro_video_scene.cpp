#include <string>

#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/logoscript.hpp"
#include "shell/video_cover.hpp"

namespace scenes {
namespace {

// The video's own picture is dimmed under the play symbol while it stands stopped.
constexpr engine::Color kStoppedDim{0.05f, 0.05f, 0.15f, 0.55f};
constexpr engine::Vec2 kBigPlay{360.0f, 360.0f};

}  // namespace

// Build index 2: a chime over a curtain of the four friends, then the theme-song video with its
// skip, stop/play and restart buttons along the bottom.
void buildIntroVideoScene(engine::World& world) {
  engine::GameObject& canvas = buildSceneBasics(world, "IntroCanvas");
  makeImage(canvas, "Backdrop", backdropSprite(Backdrop::Intro), {}, {1920.0f, 1080.0f}, false);

  // The frontend draws the video's picture in this image's rectangle; while the video stands
  // stopped at its beginning the image shows the video's first picture.
  engine::GameObject& screen =
      makeImage(canvas, "ThemeVideo", backdropSprite(Backdrop::IntroPoster), {}, {1920.0f, 1080.0f}, false)
          .gameObject();
  engine::VideoPlayer& video = addVideo(screen, themeSongVideo());

  // Over the screen until the video starts; the chime plays under it.
  engine::GameObject& curtain =
      makeImage(canvas, "Curtain", backdropSprite(Backdrop::Intro), {}, {1920.0f, 1080.0f}, false).gameObject();
  for (const model::CharacterInfo& info : model::kCharacters) {
    const engine::Vec3 at{-540.0f + 360.0f * static_cast<float>(info.index), -120.0f, 0.0f};
    engine::Image& friendImage =
        makeImage(curtain, std::string(info.code), characterSprite(info.character), at, {270.0f, 360.0f}, false);
    engine::Animator& hop = makeAnimator(friendImage.gameObject());
    addState(hop, "Hop", bounceClip(at, 50.0f, 0.9f));
    hop.setDefaultState("Hop");
  }
  engine::AudioSource& chime = addAudio(curtain, sound("opening"));
  chime.play();

  engine::GameObject& controllerObject = makeObject(world, "IntroVideo", &canvas);
  auto& intro = controllerObject.addBehaviour<shell::logoscript>();
  intro.logovideo = handleOf(video);
  intro.Unleas = curtain.handle();
  intro.Adu = handleOf(addAudio(controllerObject, sound("video_start")));
  intro.V_Clip = sound("opening");
  intro.playStop = {iconSprite(Icon::Play), iconSprite(Icon::Stop)};

  // Stopped: the first picture dimmed, and a big play symbol (below) that starts the video as the
  // stop/play button does. The buttons along the bottom lie over it.
  engine::GameObject& stopped =
      makeImage(canvas, "StoppedCover", nullptr, {}, {1920.0f, 1080.0f}, false, kStoppedDim).gameObject();
  stopped.setActive(false);

  constexpr engine::Vec2 kButton{160.0f, 160.0f};
  makeButton(canvas, std::string(names::RestartButton), iconSprite(Icon::Restart), {-220.0f, -440.0f, 0.0f}, kButton,
             [&intro] { intro.onRestart(); });
  engine::Button& playStop =
      makeButton(canvas, std::string(names::PlayStopButton), iconSprite(Icon::Stop), {0.0f, -440.0f, 0.0f}, kButton);
  engine::Button* playStopButton = &playStop;
  playStop.onClick.addListener([&intro, playStopButton] { intro.onStop(*playStopButton); });
  makeButton(canvas, std::string(names::SkipButton), iconSprite(Icon::Skip), {800.0f, -440.0f, 0.0f}, kButton,
             [&intro] { intro.onSkip(); });

  makeButton(stopped, "BigPlayButton", iconSprite(Icon::Play), {}, kBigPlay,
             [&intro, playStopButton] { intro.onStop(*playStopButton); });
  auto& cover = controllerObject.addBehaviour<shell::VideoCover>();
  cover.video = handleOf(video);
  cover.cover = stopped.handle();
  cover.curtain = curtain.handle();
}

}  // namespace scenes
