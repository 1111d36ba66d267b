#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"

// Small builders that every scene uses to put its objects together. They only create and fill in
// engine objects; wiring them to the game's behaviours is the scene's own business.
//
// Layout: world objects are placed in world units (the camera shows 19.2 x 10.8 units, 100 pixels
// a unit); user-interface elements in canvas pixels relative to their parent's centre. Canvases
// made here are scaled by 0.01, so that an element's world position reads in world units and a
// tap on its world position lands on it.
namespace scenes {

// ---- Objects ----

// A handle to a behaviour, for the fields of other behaviours.
template <class T>
[[nodiscard]] engine::Handle<T> handleOf(T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

// A plain object placed at `localPosition` under `parent` (a root object when there is none).
engine::GameObject& makeObject(engine::World& world, std::string name, engine::GameObject* parent = nullptr,
                               engine::Vec3 localPosition = {});

// A sprite drawn in the world. The renderer is on the returned object.
engine::GameObject& makeWorldSprite(engine::World& world, std::string name, engine::SpriteRef sprite,
                                    engine::Vec3 localPosition, int sortingOrder = 0,
                                    engine::GameObject* parent = nullptr);

// A world sprite that catches taps: a box collider as large as the picture.
engine::GameObject& makeTappableSprite(engine::World& world, std::string name, engine::SpriteRef sprite,
                                       engine::Vec3 localPosition, int sortingOrder = 0,
                                       engine::GameObject* parent = nullptr);

// A box collider as large as the sprite at scale 1 (in the object's local units).
engine::Collider2D& addSpriteCollider(engine::GameObject& object, const engine::SpriteRef& sprite);

// The scene's main camera (orthographic, 5.4 units half-height, tagged "MainCamera", at z = -10).
engine::GameObject& makeMainCamera(engine::World& world, std::string name = "Main Camera");

// ---- User interface ----

// A screen-space canvas (scaled by 0.01, see above) under `parent`, or a root canvas.
engine::Canvas& makeCanvas(engine::World& world, std::string name, int sortingOrder = 0,
                           engine::GameObject* parent = nullptr);

// Turns an existing object into a canvas the same way (a template's root, say).
engine::Canvas& makeCanvasOn(engine::GameObject& object, int sortingOrder = 0);

// An image of `size` canvas pixels at `localPosition`. An empty sprite draws a rectangle of
// `color`. Decorations that must not catch taps pass `raycastTarget = false`.
engine::Image& makeImage(engine::GameObject& parent, std::string name, engine::SpriteRef sprite,
                         engine::Vec3 localPosition, engine::Vec2 size, bool raycastTarget = true,
                         engine::Color color = engine::Color::white());

// A button: an image that catches taps and a button whose click runs `onClick` (when given).
// The image is on the same object: `button.gameObject().getBehaviour<engine::Image>()`.
engine::Button& makeButton(engine::GameObject& parent, std::string name, engine::SpriteRef sprite,
                           engine::Vec3 localPosition, engine::Vec2 size, std::function<void()> onClick = {});

// A text label.
engine::Text& makeLabel(engine::GameObject& parent, std::string name, std::string text, engine::Vec3 localPosition,
                        int fontSize = engine::Text::kDefaultFontSize, engine::Vec2 size = {600.0f, 80.0f},
                        engine::Color color = engine::Color::black());

// The image of a button (every button made by makeButton has one).
engine::Image& imageOf(engine::Button& button);

// ---- Animation ----

// An animator on `object`, switched on.
engine::Animator& makeAnimator(engine::GameObject& object);

// Adds `state` with `clip` unless the animator has it already; shared families of states may
// then be added from several tables without clashing.
void addState(engine::Animator& animator, std::string_view state, engine::AnimationClipRef clip = nullptr);

// Ready-made clips of the game's gentle motions, on the animator's own object or a child path.
// Positions and distances are local (canvas pixels under a canvas, world units in the world).
//   walk:   from `from` to `to` over `seconds`, once (arrivals and walk-outs)
//   bounce: up by `height` and back, looping (celebrations, cubby poses)
//   float:  a slow hover up and down by `height`, looping
//   pulse:  scale from 1 to `peak` and back, looping (buttons that ask to be tapped)
//   spin:   a full turn every `seconds`, looping
engine::AnimationClipRef walkClip(engine::Vec3 from, engine::Vec3 to, float seconds, engine::TrackTarget target = {});
engine::AnimationClipRef bounceClip(engine::Vec3 base, float height, float seconds, engine::TrackTarget target = {});
engine::AnimationClipRef floatClip(engine::Vec3 base, float height, float seconds, engine::TrackTarget target = {});
engine::AnimationClipRef pulseClip(float peak, float seconds, engine::TrackTarget target = {});
engine::AnimationClipRef spinClip(float seconds, engine::TrackTarget target = {});

// A sprite track's setter that shows `sprite` on `image` whatever the frame (one picture per
// clip), silent once the image is gone.
std::function<void(int)> showPicture(engine::Image& image, engine::SpriteRef sprite);

// ---- Sound and video ----

// An audio source on `object` with `clip` (which may be empty), not playing.
engine::AudioSource& addAudio(engine::GameObject& object, engine::AudioClipRef clip, float volume = 1.0f,
                              bool loop = false);

// A video player on `object` with `clip`, not playing.
engine::VideoPlayer& addVideo(engine::GameObject& object, engine::VideoClipRef clip);

}  // namespace scenes
