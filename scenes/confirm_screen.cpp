#include <string>

#include "engine/audio.hpp"
#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/change_clips.hpp"
#include "shell/quit.hpp"
#include "shell/shell_names.hpp"

namespace scenes {
namespace {

// Above every other interface of the game, the cubby included.
constexpr int kConfirmSortingOrder = 100;
constexpr engine::Color kDim{0.1f, 0.1f, 0.25f, 0.6f};
constexpr engine::Vec2 kAnswerButtonSize{220.0f, 220.0f};

// The copy's root carries the tag, the quit behaviour and the one audio source that both the
// rotating question and the goodbye line play on (the first source is what both look for).
void buildConfirmScreen(engine::GameObject& root) {
  root.setTag(std::string(shell::names::AlertTag));
  makeCanvasOn(root, kConfirmSortingOrder);
  engine::AudioSource& voice = addAudio(root, nullptr);
  root.addBehaviour<shell::ChangeClips>().clips = sounds({"leave_question_1", "leave_question_2", "leave_question_3"});
  auto& quitting = root.addBehaviour<shell::quit>();

  makeImage(root, "Dim", nullptr, {}, {1920.0f, 1080.0f}, true, kDim);
  engine::GameObject& panel =
      makeImage(root, "Panel", backdropSprite(Backdrop::Confirm), {}, {900.0f, 560.0f}).gameObject();
  const engine::AudioClipRef goodbye = sound("goodbye");
  makeButton(panel, std::string(names::YesButton), iconSprite(Icon::Yes), {-200.0f, -60.0f, 0.0f}, kAnswerButtonSize,
             [&quitting, &voice, goodbye] {
               quitting.StopAllAudio();
               voice.setClip(goodbye);
               quitting.Exitgame();
             });
  makeButton(panel, std::string(names::NoButton), iconSprite(Icon::No), {200.0f, -60.0f, 0.0f}, kAnswerButtonSize,
             [&quitting] { quitting.NoButton(); });
}

}  // namespace

void registerConfirmScreen(engine::World& world) {
  world.registerTemplate(std::string(shell::names::ConfirmScreen), buildConfirmScreen);
}

}  // namespace scenes
