#include "shell/video_update.hpp"

#include <string>

#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "model/store_keys.hpp"
#include "shell/scene_list.hpp"

namespace shell {
namespace {

constexpr std::string_view kStartGGLogo = "StartGGLogo";
constexpr float kLogoSeconds = 5.0f;
// Near enough to the end of the terms to count as read.
constexpr float kTermsEndValue = 0.03f;

}  // namespace

VideoUpdate::VideoUpdate() { registerCall(std::string(kStartGGLogo), [this] { StartGGLogo(); }); }

void VideoUpdate::onCreate() {
  // Checked once here, so that the per-frame checks can pass over a missing reference quietly.
  (void)vertical.require("first launch: vertical");
  (void)acceptBtn.require("first launch: acceptBtn");
  invoke(kStartGGLogo, kLogoSeconds);
}

void VideoUpdate::StartGGLogo() {
  // Only the presence of the record counts, whatever it holds.
  if (store().hasKey(model::keys::FirstTime)) {
    world().loadScene(buildIndexOf(GameScene::IntroVideo));
    return;
  }
  if (engine::GameObject* terms = TermsAndConditions.require("first launch: TermsAndConditions")) {
    terms->setActive(true);
  }
}

void VideoUpdate::onUpdate() {
  const engine::ScrollBar* bar = vertical.get();
  engine::Button* accept = acceptBtn.get();
  // Once usable, the button stays usable even if the terms are scrolled back up.
  if (bar && accept && bar->value() <= kTermsEndValue) accept->interactable = true;

  // While the terms are on screen the idle prompt must stay silent.
  const engine::GameObject* terms = TermsAndConditions.get();
  if (terms && terms->activeInHierarchy()) store().setString(model::keys::SomeThingHappend, model::values::YES);
}

void VideoUpdate::LoadNextScene() {
  store().setString(model::keys::FirstTime, model::values::YES);
  world().loadScene(buildIndexOf(GameScene::IntroVideo));
}

}  // namespace shell
