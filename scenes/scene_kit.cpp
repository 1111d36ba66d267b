/*
 * Builds engine objects in layers and returns references, so that the caller can go on configuring
 * what it gets. World sprites grow from makeObject through makeWorldSprite to makeTappableSprite;
 * interface elements grow from makeImage to makeButton, under a canvas whose scale turns their
 * pixels into world units. The clip functions only produce keyframes, which move nothing until
 * addState puts them on an animator under a state name. Nothing is remembered here between calls.
 */
#include "scenes/scene_kit.hpp"

#include <cassert>
#include <utility>

#include "engine/camera.hpp"

namespace scenes {
namespace {

// One canvas pixel is 0.01 world units, so an element at x = -540 under a canvas stands at world x
// = -5.4.
constexpr float kCanvasWorldScale = 0.01f;

// A parent axis scaled to 0 cannot be divided out, so the wanted scale is then used unchanged:
// 0.01 over 2 gives 0.005, 0.01 over 0 gives 0.01.
float safeRatio(float part, float whole) { return whole == 0.0f ? part : part / whole; }

}  // namespace

engine::GameObject& makeObject(engine::World& world, std::string name, engine::GameObject* parent,
                               engine::Vec3 localPosition) {
  engine::GameObject& object = world.createObject(std::move(name), parent);
  object.transform().setLocalPosition(localPosition);
  return object;
}

engine::GameObject& makeWorldSprite(engine::World& world, std::string name, engine::SpriteRef sprite,
                                    engine::Vec3 localPosition, int sortingOrder, engine::GameObject* parent) {
  engine::GameObject& object = makeObject(world, std::move(name), parent, localPosition);
  object.addBehaviour<engine::SpriteRenderer>(std::move(sprite), sortingOrder);
  return object;
}

engine::GameObject& makeTappableSprite(engine::World& world, std::string name, engine::SpriteRef sprite,
                                       engine::Vec3 localPosition, int sortingOrder, engine::GameObject* parent) {
  // The sprite is copied into this call, not moved, because the collider below still reads its
  // size.
  engine::GameObject& object = makeWorldSprite(world, std::move(name), sprite, localPosition, sortingOrder, parent);
  addSpriteCollider(object, sprite);
  return object;
}

engine::Collider2D& addSpriteCollider(engine::GameObject& object, const engine::SpriteRef& sprite) {
  // An empty sprite has no size to take, so the box falls back to 1 x 1 unit.
  const engine::Vec2 size = sprite ? sprite->worldSize() : engine::Vec2{1.0f, 1.0f};
  return object.addBehaviour<engine::Collider2D>(engine::BoxShape{size, {}});
}

engine::GameObject& makeMainCamera(engine::World& world, std::string name) {
  engine::GameObject& object = makeObject(world, std::move(name), nullptr, {0.0f, 0.0f, -10.0f});
  object.setTag(engine::Camera::kMainCameraTag);
  object.addBehaviour<engine::Camera>();
  return object;
}

engine::Canvas& makeCanvas(engine::World& world, std::string name, int sortingOrder, engine::GameObject* parent) {
  return makeCanvasOn(world.createObject(std::move(name), parent), sortingOrder);
}

engine::Canvas& makeCanvasOn(engine::GameObject& object, int sortingOrder) {
  // Whatever it hangs under, the canvas stands at the world origin at a world scale of 0.01, so
  // that its elements' world positions are their screen places in world units.
  const engine::GameObject* parent = object.parent();
  // A root object has no parent scale to cancel; with 1 in its place the local scale comes out as
  // 0.01 itself.
  const engine::Vec3 above = parent ? parent->transform().lossyScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
  // Dividing by the parent's scale cancels it: under a parent scaled by 0.5 the local scale
  // becomes 0.02, and 0.5 x 0.02 = 0.01. This is worked out once, so rescaling the parent later
  // changes the canvas too.
  object.transform().setLocalScale({safeRatio(kCanvasWorldScale, above.x), safeRatio(kCanvasWorldScale, above.y),
                                    safeRatio(kCanvasWorldScale, above.z)});
  // The world position is set, not the local one, so that a parent's offset is cancelled as well.
  object.transform().setPosition({0.0f, 0.0f, 0.0f});
  return object.addBehaviour<engine::Canvas>(sortingOrder);
}

engine::Image& makeImage(engine::GameObject& parent, std::string name, engine::SpriteRef sprite,
                         engine::Vec3 localPosition, engine::Vec2 size, bool raycastTarget, engine::Color color) {
  engine::GameObject& object = makeObject(parent.world(), std::move(name), &parent, localPosition);
  engine::Image& image = object.addBehaviour<engine::Image>(std::move(sprite), size);
  image.raycastTarget = raycastTarget;
  image.color = color;
  return image;
}

engine::Button& makeButton(engine::GameObject& parent, std::string name, engine::SpriteRef sprite,
                           engine::Vec3 localPosition, engine::Vec2 size, std::function<void()> onClick) {
  // raycastTarget is left at its default of true; the image has to catch the taps for the button.
  engine::Image& image = makeImage(parent, std::move(name), std::move(sprite), localPosition, size);
  engine::Button& button = image.gameObject().addBehaviour<engine::Button>();
  // Calling an empty std::function throws, so none is registered. The caller can add a listener
  // afterwards, as the intro does for its stop/play button, whose action needs the finished
  // button.
  if (onClick) button.onClick.addListener(std::move(onClick));
  return button;
}

engine::Text& makeLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec3 localPosition,
                        int fontSize, engine::Vec2 size, engine::Color color) {
  engine::GameObject& object = makeObject(parent.world(), std::move(name), &parent, localPosition);
  engine::Text& label = object.addBehaviour<engine::Text>(std::move(text), fontSize);
  label.size = size;
  label.color = color;
  return label;
}

engine::Image& imageOf(engine::Button& button) {
  engine::Image* image = button.gameObject().getBehaviour<engine::Image>();
  assert(image && "buttons made by the scene kit carry an image");
  return *image;
}

engine::Animator& makeAnimator(engine::GameObject& object) { return object.addBehaviour<engine::Animator>(); }

void addState(engine::Animator& animator, std::string_view state, engine::AnimationClipRef clip) {
  // The first clip given for a state name stays; a later one for the same name is dropped without
  // notice, so the order of the tables matters.
  if (!animator.hasState(state)) animator.addState(std::string(state), std::move(clip));
}

engine::AnimationClipRef walkClip(engine::Vec3 from, engine::Vec3 to, float seconds, engine::TrackTarget target) {
  auto clip = std::make_shared<engine::AnimationClip>(seconds, false);
  clip->position(std::move(target), {{0.0f, from}, {seconds, to}});
  return clip;
}

engine::AnimationClipRef bounceClip(engine::Vec3 base, float height, float seconds, engine::TrackTarget target) {
  auto clip = std::make_shared<engine::AnimationClip>(seconds, true);
  const engine::Vec3 top = base + engine::Vec3{0.0f, height, 0.0f};
  // Up by 30% of the time, down by 60%, then at rest: a 0.9 s clip peaks at 0.27 s, lands at 0.54
  // s and stays still for 0.36 s. The keys are whole positions, not offsets, so `base` should be
  // the object's own place. Ending on `base` lets the loop restart without a jump.
  clip->position(std::move(target), {{0.0f, base}, {seconds * 0.3f, top}, {seconds * 0.6f, base}, {seconds, base}});
  return clip;
}

engine::AnimationClipRef floatClip(engine::Vec3 base, float height, float seconds, engine::TrackTarget target) {
  auto clip = std::make_shared<engine::AnimationClip>(seconds, true);
  const engine::Vec3 top = base + engine::Vec3{0.0f, height, 0.0f};
  // Half the time goes up and half down, with no rest between rounds as bounceClip has.
  clip->position(std::move(target), {{0.0f, base}, {seconds * 0.5f, top}, {seconds, base}});
  return clip;
}

engine::AnimationClipRef pulseClip(float peak, float seconds, engine::TrackTarget target) {
  auto clip = std::make_shared<engine::AnimationClip>(seconds, true);
  const engine::Vec3 one{1.0f, 1.0f, 1.0f};
  // The keys start and end at scale 1 whatever scale the object had, so this suits objects that
  // rest at 1.
  clip->scale(std::move(target), {{0.0f, one}, {seconds * 0.5f, {peak, peak, 1.0f}}, {seconds, one}});
  return clip;
}

engine::AnimationClipRef spinClip(float seconds, engine::TrackTarget target) {
  auto clip = std::make_shared<engine::AnimationClip>(seconds, true);
  // The last key stops one degree short of a full turn; the loop's restart at 0, the same angle as
  // -360, covers that degree.
  clip->rotation(std::move(target), {{0.0f, 0.0f}, {seconds * 0.5f, -180.0f}, {seconds, -359.0f}});
  return clip;
}

std::function<void(int)> showPicture(engine::Image& image, engine::SpriteRef sprite) {
  // The setter keeps its own copy of the sprite, and reaches the image through whileAlive because
  // a captured reference would dangle once the image is destroyed.
  return engine::whileAlive(image, [sprite](engine::Image& target, int) { target.sprite = sprite; });
}

engine::AudioSource& addAudio(engine::GameObject& object, engine::AudioClipRef clip, float volume, bool loop) {
  engine::AudioSource& source = object.addBehaviour<engine::AudioSource>();
  source.setClip(std::move(clip));
  source.setVolume(volume);
  source.setLoop(loop);
  return source;
}

engine::VideoPlayer& addVideo(engine::GameObject& object, engine::VideoClipRef clip) {
  engine::VideoPlayer& player = object.addBehaviour<engine::VideoPlayer>();
  player.setClip(std::move(clip));
  return player;
}

}  // namespace scenes
