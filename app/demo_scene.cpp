/*
 * Builds a small scene in code: a camera and sprites in the world, then a canvas with texts, a
 * hidden video panel and a button. The tap counter's text is made before the star, because the
 * star keeps a handle to it. Listeners and the star's behaviour hold handles, not references, and
 * look the object up at each use, so one that is gone is skipped. A tap on the star runs through
 * the store, the sound, the text and a tween; a click on the button shows the panel and starts the
 * video.
 */
#include "app/demo_scene.hpp"

#include <fmt/format.h>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/tween.hpp"
#include "engine/video.hpp"

namespace app {
namespace {

// The length of one half of the bounce: 0.15 s to grow and 0.15 s to shrink back, 0.3 s together.
constexpr float kBounceSeconds = 0.15f;

// Makes a handle of the behaviour's own type from the id of the handle it already has, so that the
// holder gets a T back without a cast.
template <class T>
engine::Handle<T> handleOf(T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

// The picture's size is in pixels, while the place is a local position of an object without a
// parent. The object is returned so that the caller can add more behaviours to it.
engine::GameObject& spriteObject(engine::World& world, std::string name, const char* picture, engine::Vec2 pixels,
                                 engine::Vec3 at, int order) {
  engine::GameObject& object = world.createObject(std::move(name));
  object.transform().setLocalPosition(at);
  // The name was moved into the object above, so the sprite has to take it from there; the
  // parameter can no longer be relied on.
  object.addBehaviour<engine::SpriteRenderer>(engine::makeSprite(object.name(), picture, pixels), order);
  return object;
}

// The place is relative to the parent, and the box is the area of the text, not its font size. The
// returned reference lets the caller keep hold of the text, as the tap counter does.
engine::Text& label(engine::World& world, std::string name, engine::GameObject& parent, std::string text, int size,
                    engine::Vec3 at, engine::Vec2 box) {
  engine::GameObject& object = world.createObject(std::move(name), &parent);
  object.transform().setLocalPosition(at);
  auto& shown = object.addBehaviour<engine::Text>(std::move(text), size);
  shown.size = box;
  shown.color = engine::Color::white();
  return shown;
}

void buildWorld(engine::World& world, platform::MediaFiles& media, engine::Text& counter) {
  engine::GameObject& camera = world.createObject("Main Camera");
  camera.setTag(engine::Camera::kMainCameraTag);
  // The sprites below lie at z 0, so the camera stands 10 units away from their plane.
  camera.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  camera.addBehaviour<engine::Camera>();

  spriteObject(world, "Hills", "test/demo/hills", {1920.0f, 400.0f}, {0.0f, -3.4f, 0.0f}, 0);
  spriteObject(world, "Sun", "test/demo/sun", {200.0f, 200.0f}, {-7.2f, 2.6f, 0.0f}, 1).addBehaviour<DemoSpinner>();

  engine::GameObject& star = spriteObject(world, "Star", "test/demo/star", {200.0f, 200.0f}, {0.0f, -0.6f, 0.0f}, 2);
  star.addBehaviour<engine::Collider2D>(engine::CircleShape{0.9f, {}});
  auto& beep = star.addBehaviour<engine::AudioSource>();
  beep.setClip(media.audioClip("test/beep"));
  auto& behaviour = star.addBehaviour<DemoStar>();
  behaviour.sound = handleOf(beep);
  behaviour.label = handleOf(counter);
}

void buildInterface(engine::World& world, platform::MediaFiles& media, engine::GameObject& canvas) {
  label(world, "Title", canvas, "Tweeko", 96, {0.0f, 420.0f, 0.0f}, {900.0f, 140.0f});

  engine::GameObject& panel = world.createObject("VideoPanel", &canvas);
  panel.addBehaviour<engine::Image>(nullptr, engine::Vec2{640.0f, 360.0f});
  auto& player = panel.addBehaviour<engine::VideoPlayer>();
  player.setClip(media.videoClip("test/pattern"));
  // The listeners below outlive this function, so they capture handles by value; a reference to a
  // local name for the panel or player would say nothing about whether the object still exists.
  const auto panelHandle = panel.handle();
  player.loopPointReached.addListener([panelHandle](engine::VideoPlayer&) {
    if (engine::GameObject* shown = panelHandle.get()) shown->setActive(false);
  });
  // The panel starts hidden. A click on the button activates it, and the loopPointReached listener
  // above hides it again, ready for the next click.
  panel.setActive(false);

  engine::GameObject& button = world.createObject("VideoButton", &canvas);
  button.transform().setLocalPosition({700.0f, -430.0f, 0.0f});
  button.addBehaviour<engine::Image>(engine::makeSprite("VideoButton", "test/demo/button", {400.0f, 120.0f}),
                                     engine::Vec2{400.0f, 120.0f});
  auto& click = button.addBehaviour<engine::Button>();
  const auto playerHandle = engine::Handle<engine::VideoPlayer>(player.handle().id());
  click.onClick.addListener([panelHandle, playerHandle] {
    engine::GameObject* shown = panelHandle.get();
    if (!shown) return;
    // The panel goes active before play() is called, so the player is not started on an inactive
    // object.
    shown->setActive(true);
    if (engine::VideoPlayer* video = playerHandle.get()) video->play();
  });
  label(world, "VideoLabel", button, "Video", 48, {}, {380.0f, 100.0f});
}

}  // namespace

// The store holds the count, not a field, so counting goes on from what was stored: with 4 there,
// a tap writes 5 and shows "Taps: 5". The sound and the text are optional; a tap still counts and
// bounces without them.
void DemoStar::onPress() {
  const int taps = store().getInt(kDemoTapsKey) + 1;
  store().setInt(kDemoTapsKey, taps);
  if (engine::AudioSource* beep = sound.get()) beep->play();
  if (engine::Text* shown = label.get()) shown->text = fmt::format("Taps: {}", taps);
  engine::GameObject& star = gameObject();
  const auto starHandle = star.handle();
  // The second tween starts from the end of the first. The star may be gone by then, so the
  // callback finds it again through its handle. Both sizes are fixed targets, 1.25 and 1, so
  // repeated taps do not add up to an ever larger star.
  world().tweens().scale(star, {1.25f, 1.25f, 1.0f}, kBounceSeconds, engine::Ease::Default, [starHandle] {
    if (engine::GameObject* again = starHandle.get()) {
      again->world().tweens().scale(*again, {1.0f, 1.0f, 1.0f}, kBounceSeconds);
    }
  });
}

void buildDemoScene(engine::World& world, platform::MediaFiles& media) {
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addBehaviour<engine::Canvas>();
  engine::Text& counter = label(world, "TapCount", canvas, "Taps: 0", 48, {-700.0f, 430.0f, 0.0f}, {400.0f, 80.0f});
  buildWorld(world, media, counter);
  buildInterface(world, media, canvas);
}

std::vector<engine::SceneEntry> demoBuildList(platform::MediaFiles& media) {
  // The entry keeps a reference to the media files and uses it whenever the scene is built, so
  // they must outlive the returned list.
  return {{0, "Demo", [&media](engine::World& world) { buildDemoScene(world, media); }}};
}

}  // namespace app
