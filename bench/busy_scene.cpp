/*
 * Builds two scenes by hand, a busy episode with a cubby and a character menu, and supplies
 * drivers that play them with queued pointer and touch input. The behaviours talk mostly through
 * the progress store: a tapped item opens a puzzle there, dropped pieces raise its counter, and a
 * watcher reading the counter each frame closes it and sets off animations. Builders wire
 * behaviours together with handles, which are checked when used. A driver finds its targets by
 * object name when it is made, so the scene has to exist first and the names must match on both
 * sides.
 */
#include "bench/busy_scene.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/input.hpp"
#include "engine/progress_store.hpp"
#include "engine/routine.hpp"
#include "engine/sprite.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "model/characters.hpp"
#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/outfit.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace bench {
namespace {

namespace keys = model::keys;
namespace values = model::values;
using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;

// Both the number of pieces laid out and the count at which PuzzleWatcher takes a puzzle as
// solved.
constexpr int kPieces = 6;
constexpr int kPieceOrder = 10;
constexpr int kLiftedOrder = 20;
// Allowed on each axis separately, so a piece let go 0.9 off in both x and y still counts, though
// it lies about 1.27 away.
constexpr float kSnapDistance = 1.0f;
constexpr float kGlideSeconds = 0.25f;
constexpr float kPromptSeconds = 3.0f;
constexpr Color kSelectedTab{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kWornMark{0.0f, 0.0f, 0.0f, 0.5f};

// Makes a Handle<T> from the id alone; since the caller passes a T, the id is known to belong to
// one.
template <class T>
Handle<T> handleOf(T& behaviour) {
  return Handle<T>(behaviour.handle().id());
}

// ---------------------------------------------------------------------------------------------
// Ambient motion

class Scroller final : public engine::Behaviour {
public:
  explicit Scroller(float speed) : speed(speed) {}
  float speed;

protected:
  void onUpdate() override {
    engine::Transform& place = transform();
    place.translate({-speed * time().deltaTime, 0.0f, 0.0f});
    // The jump is twice the wrap limit, which keeps whatever the last step overshot: from -19.21
    // the object goes to 19.19. The two hills start 19.2 apart and share one speed, so they take
    // turns in front and stay 19.2 apart.
    if (place.localPosition().x < -19.2f) place.translate({38.4f, 0.0f, 0.0f});
  }
};

class Spinner final : public engine::Behaviour {
protected:
  // Scaled by the frame's time, so the speed does not hang on the frame rate: at 60 Hz each frame
  // turns it by -1.
  void onUpdate() override { transform().rotateZ(-60.0f * time().deltaTime); }
};

// Swings its object's height around the one it started with. The height is set from the clock and
// not added to, so no error builds up over a long run; x and z are read back and left as they are.
class Hover final : public engine::Behaviour {
public:
  explicit Hover(float phase) : phase(phase) {}
  float phase;
  float amplitude = 0.2f;

protected:
  // Read once at the start; reading it again in the update would add the swing to itself.
  void onStart() override { baseY_ = transform().localPosition().y; }
  void onUpdate() override {
    Vec3 at = transform().localPosition();
    // The factor 2 makes a full swing last pi seconds; the phase, 2 and 3 for the two hovering
    // stars, keeps them out of step.
    at.y = baseY_ + amplitude * std::sin(static_cast<float>(time().time) * 2.0f + phase);
    transform().setLocalPosition(at);
  }

private:
  float baseY_ = 0.0f;
};

// Every few tenths of a second: a timed call that starts a routine, which grows its object with a
// tween, waits for it, and shrinks it back.
class Pulse final : public engine::Behaviour {
public:
  // Registered in the constructor, so the name is known by the time onStart asks for the call.
  explicit Pulse(float period) : period(period) { registerCall("Tick", [this] { tick(); }); }
  float period;

protected:
  void onStart() override { invoke("Tick", period); }

private:
  void tick() {
    // Asks for the next tick first, so the beat goes on by itself. A pulse takes about half a
    // period (a quarter to grow, a frame, a quarter to shrink) and is over before the next begins:
    // with a period of 0.25 s it lasts roughly 0.14 s.
    invoke("Tick", period);
    startRoutine(pulse());
  }
  engine::Routine pulse() {
    engine::Tweens& tweens = world().tweens();
    const engine::TweenId grow = tweens.scale(gameObject(), {1.2f, 1.2f, 1.0f}, period * 0.25f);
    // Polls the tween instead of waiting a fixed time, so the shrinking cannot start while the
    // growing still works on the same scale.
    co_await engine::waitUntil([&tweens, grow] { return !tweens.isRunning(grow); });
    co_await engine::nextFrame();
    tweens.scale(gameObject(), {1.0f, 1.0f, 1.0f}, period * 0.25f, engine::Ease::SineInOut);
    co_await engine::waitSeconds(period * 0.25f);
  }
};

// ---------------------------------------------------------------------------------------------
// The episode: items, the puzzle, the controller, the character

bool anyPuzzleOpen(const engine::ProgressStore& store) {
  // An open puzzle is nothing more than a YES under its item's flag key, so each kind has to be
  // asked.
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    if (model::isYes(store, item.flagKey)) return true;
  }
  return false;
}

// A tap opens the item's puzzle unless one is open already.
class ItemTap final : public engine::Behaviour {
public:
  explicit ItemTap(std::size_t item) : item(item) {}
  std::size_t item;
  Handle<engine::Animator> animator;

protected:
  void onPress() override {
    // Set before the check below, so even a tap that opens nothing counts as activity and holds
    // back the next voice prompt.
    store().setString(keys::SomeThingHappend, values::YES);
    if (anyPuzzleOpen(store())) return;
    const model::ItemKindInfo& info = model::kItemKinds[item];
    // Opens the puzzle: the flag marks it open, the counter starts from zero, and CLICKEDOBJ tells
    // countSnap which item the coming pieces belong to. Because a second tap is refused above,
    // that name keeps pointing to the open item.
    store().setString(info.flagKey, values::YES);
    store().setInt(info.counterKey, 0);
    store().setString(keys::CLICKEDOBJ, info.clickedObject);
    store().setString(keys::Shuffleing, values::YES);
    const Vec3 at = transform().position();
    store().setFloat(keys::BLAST_X, at.x);
    store().setFloat(keys::BLAST_Y, at.y);
    if (engine::Animator* look = animator.get()) look->play("Tapped");
    startRoutine(backToIdle());
  }

private:
  engine::Routine backToIdle() {
    // The tapped clip lasts 0.3 s and does not loop; half a second lets it finish before the
    // bobbing resumes.
    co_await engine::waitSeconds(0.5f);
    if (engine::Animator* look = animator.get()) look->play("Bob");
  }
};

// Follows the pointer while held; let go, it glides home, and counts for the open puzzle when it
// was let go on its place.
class DragPiece final : public engine::Behaviour {
public:
  // Only a target to measure against: the piece is compared with it but never left on it.
  Handle<GameObject> place;
  Handle<engine::SpriteRenderer> renderer;
  Handle<engine::AudioSource> pickUpSound;

protected:
  // Where the piece glides after every release, snapped or not, so that it can be dragged again
  // for the next puzzle.
  void onStart() override { home_ = transform().position(); }
  void onPress() override {
    dragging_ = true;
    if (engine::AudioSource* sound = pickUpSound.get()) sound->play();
    // Raised above the resting pieces while held; onRelease puts the order back.
    if (engine::SpriteRenderer* look = renderer.get()) look->sortingOrder = kLiftedOrder;
  }
  void onUpdate() override {
    if (dragging_) followPointer();
  }
  void onRelease() override {
    dragging_ = false;
    if (engine::SpriteRenderer* look = renderer.get()) look->sortingOrder = kPieceOrder;
    const GameObject* target = place.get();
    const Vec3 at = transform().position();
    // Decided at the moment of release, because by the time the tween ends the piece is back home.
    // Without a place nothing counts as a snap.
    const bool snapped = target && std::abs(target->transform().position().x - at.x) <= kSnapDistance &&
                         std::abs(target->transform().position().y - at.y) <= kSnapDistance;
    // The glide goes on after this call returns, so the callback keeps a handle instead of a bare
    // pointer; if the piece is gone by then, nothing is counted. The counter therefore rises 0.25
    // s after the release, not with it.
    const Handle<DragPiece> self = handleOf(*this);
    world().tweens().move(gameObject(), home_, kGlideSeconds, engine::Ease::Default, [self, snapped] {
      if (DragPiece* piece = self.get(); piece && snapped) piece->countSnap();
    });
  }

private:
  void followPointer() {
    const engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return;
    const Vec3 point = camera->screenToWorld(world().input().pointerPosition());
    const Vec3 at = transform().position();
    // Moves by the difference, with 0 for z, so the piece keeps its depth whatever depth the
    // pointer's world point has.
    transform().translate({point.x - at.x, point.y - at.y, 0.0f});
  }
  // Credits the item named in CLICKEDOBJ, not the piece, as the same six pieces serve every item's
  // puzzle. A name that matches no kind, or a puzzle that is not open, leaves the counters alone.
  void countSnap() {
    const std::string clicked = store().getString(keys::CLICKEDOBJ);
    const auto kind = model::itemKindFromClickedObject(clicked);
    if (!kind) return;
    const model::ItemKindInfo& info = model::itemKindInfo(*kind);
    if (!model::isYes(store(), info.flagKey)) return;
    store().setInt(info.counterKey, store().getInt(info.counterKey) + 1);
  }

  Vec3 home_{};
  bool dragging_ = false;
};

// Checks every item's puzzle each frame; a solved one closes, and a second later the camera rig
// plays the final view, and a blast follows.
class PuzzleWatcher final : public engine::Behaviour {
public:
  PuzzleWatcher() { registerCall("FinalView", [this] { finalView(); }); }
  Handle<engine::Animator> cameraRig;
  Handle<engine::Animator> blast;

protected:
  void onUpdate() override {
    for (const model::ItemKindInfo& item : model::kItemKinds) {
      if (!model::isYes(store(), item.flagKey)) continue;
      if (store().getInt(item.counterKey) != kPieces) continue;
      // Clearing the counter and the flag at once keeps the next frame from finding the puzzle
      // solved again and asking for another final view. It also lets ItemTap open a new puzzle.
      store().setInt(item.counterKey, 0);
      store().setString(item.flagKey, values::NO);
      invoke("FinalView", 1.0f);
    }
  }

private:
  // Runs one second after the puzzle closes. The blast follows half a second later, while the 1.5
  // s final view is still moving.
  void finalView() {
    if (engine::Animator* rig = cameraRig.get()) rig->play("FinalView");
    startRoutine(blastLater());
  }
  engine::Routine blastLater() {
    co_await engine::waitSeconds(0.5f);
    if (engine::Animator* effect = blast.get()) effect->play("Blast");
  }
};

// Marks the item done when its blast has played.
class BlastMark final : public engine::Behaviour {
public:
  // Reached through the event that buildBlast puts at 0.6 s, the very end of the clip; ItemMarkers
  // picks the key up when it next updates.
  void finished() {
    store().setString(model::itemDoneKey(model::Episode::JetPlate, model::ItemKind::Cake), values::DONE);
  }
};

// Shows each item's done marker while its item-done key says so, checked every frame.
class ItemMarkers final : public engine::Behaviour {
public:
  // Indexed by ItemKindInfo::index. The markers are children of this behaviour's object, so
  // switching one off does not stop the update that has to switch it on again.
  std::array<Handle<GameObject>, model::kItemKinds.size()> markers;

protected:
  void onUpdate() override {
    for (const model::ItemKindInfo& item : model::kItemKinds) {
      if (GameObject* marker = markers[item.index].get()) {
        marker->setActive(store().stringEquals(model::itemDoneKey(model::Episode::JetPlate, item.kind), values::DONE));
      }
    }
  }
};

// Asks for the character's state every frame, from the outfit in the store.
class CharacterLook final : public engine::Behaviour {
public:
  Handle<engine::Animator> animator;
  Handle<engine::SpriteRenderer> renderer;
  std::array<engine::SpriteRef, 4> frames;

  void showFrame(int frame) {
    engine::SpriteRenderer* look = renderer.get();
    // The remainder keeps the index inside the four pictures; the idle clip asks for 0 to 3.
    if (look) look->sprite = frames[static_cast<std::size_t>(frame) % frames.size()];
  }

protected:
  void onUpdate() override {
    engine::Animator* look = animator.get();
    if (!look) return;
    // Asked anew every frame, so a change of outfit shows without anyone telling the character, at
    // the price of reading the store each time.
    look->play(model::isFloating(model::readOutfit(store())) ? "Float" : "Idle");
  }
};

// The idle voice: every few seconds, unless the child did something since the last prompt.
class VoicePrompt final : public engine::Behaviour {
public:
  VoicePrompt() { registerCall("Prompt", [this] { prompt(); }); }
  Handle<engine::AudioSource> voice;

protected:
  void onStart() override { invoke("Prompt", kPromptSeconds); }

private:
  void prompt() {
    // SomeThingHappend works as a flag for the time since the last prompt. With an item tapped at
    // 4 s, the prompt at 6 s finds YES, stays silent and writes NO; the one at 9 s speaks if no
    // item was tapped in between.
    if (store().stringEquals(keys::SomeThingHappend, values::NO)) {
      if (engine::AudioSource* line = voice.get()) line->play();
    }
    store().setString(keys::SomeThingHappend, values::NO);
    invoke("Prompt", kPromptSeconds);
  }
};

// A sparkle that follows the first finger on the screen.
class TouchTrail final : public engine::Behaviour {
protected:
  void onUpdate() override {
    const auto touches = world().input().touches();
    // With no finger down the sparkle stays where it last was.
    if (touches.empty()) return;
    const engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return;
    const Vec3 at = camera->screenToWorld(touches.front().position);
    transform().setPosition({at.x, at.y, 0.0f});
  }
};

// ---------------------------------------------------------------------------------------------
// The cubby

constexpr std::size_t kPanelItems = model::GiftNumber::kCount;

// Shows every owned gift, in both vehicle panels, from the ownership keys, every frame.
class OwnedGifts final : public engine::Behaviour {
public:
  // The first half belongs to VehiclesPanel, the second to VehiclesPanelDL, in the same gift
  // order.
  std::array<Handle<GameObject>, 2 * kPanelItems> vehicles;
  std::array<Handle<GameObject>, kPanelItems> props;

protected:
  void onUpdate() override {
    for (model::GiftNumber number : model::kGiftNumbers) {
      // The key's presence is what counts, not its value. The gifts start hidden from buildPanels
      // and this behaviour only ever shows them.
      if (store().hasKey(model::ownershipKey(model::GiftKind::Vehicle, number))) show(vehicles[number.index()]);
      if (store().hasKey(model::ownershipKey(model::GiftKind::Prop, number))) show(props[number.index()]);
    }
    for (std::size_t i = 0; i < kPanelItems; ++i) {
      // Mirrors the two vehicle panels both ways: a gift active in slot 2 also activates slot 8,
      // and the reverse. The ownership keys above reach only the first half directly.
      if (const GameObject* item = vehicles[i].get(); item && item->activeSelf()) show(vehicles[i + kPanelItems]);
      if (const GameObject* item = vehicles[i + kPanelItems].get(); item && item->activeSelf()) show(vehicles[i]);
    }
  }

private:
  static void show(const Handle<GameObject>& item) {
    if (GameObject* shown = item.get()) shown->setActive(true);
  }
};

// Dresses the character in the tapped gift and moves the worn mark to it.
class Wardrobe final : public engine::Behaviour {
public:
  std::array<Handle<engine::Image>, 3 * kPanelItems> images;  // vehicles, vehicles of "DL", props

  void wear(std::size_t slot) {
    // Slots 0 to 5 are vehicles, 6 to 11 those of the DL panel and 12 to 17 props. Slot 8 gives
    // vehicle 8 % 6 + 1 = 3, and slot 13 gives prop 2.
    const bool prop = slot >= 2 * kPanelItems;
    store().setString(keys::VORPNAME, prop ? values::PROP : values::VECHICLE);
    store().setInt(keys::VechicleOrPropNumber, static_cast<std::int32_t>(slot % kPanelItems) + 1);
    // The images of all three panels are cleared first, so no more than one gift carries the mark.
    // The slot is used as an index without a check and must be below 18.
    for (const Handle<engine::Image>& image : images) {
      if (engine::Image* item = image.get()) item->color = Color::white();
    }
    if (engine::Image* worn = images[slot].get()) worn->color = kWornMark;
  }
};

// The two tabs: one panel shows at a time, and the selected tab is grey.
class TabBar final : public engine::Behaviour {
public:
  Handle<GameObject> vehiclesPanel;
  Handle<GameObject> vehiclesPanelDL;
  Handle<GameObject> propsPanel;
  Handle<engine::Image> vehiclesTab;
  Handle<engine::Image> propsTab;

  void select(bool vehicles) {
    // All three are hidden first, so the one shown next stands alone whatever was open before.
    for (const Handle<GameObject>* panel : {&vehiclesPanel, &vehiclesPanelDL, &propsPanel}) {
      if (GameObject* hidden = panel->get()) hidden->setActive(false);
    }
    // Read at the moment of the tap; a character chosen later takes effect with the next tab
    // press.
    const bool forDL = store().stringEquals(keys::SelectedCharacter, model::characterCode(model::Character::DL));
    const Handle<GameObject>& shown = vehicles ? (forDL ? vehiclesPanelDL : vehiclesPanel) : propsPanel;
    if (GameObject* panel = shown.get()) panel->setActive(true);
    if (engine::Image* tab = vehiclesTab.get()) tab->color = vehicles ? kSelectedTab : Color::white();
    if (engine::Image* tab = propsTab.get()) tab->color = vehicles ? Color::white() : kSelectedTab;
  }
};

// ---------------------------------------------------------------------------------------------
// Building the busy scene

// The episode's own art (assets/art), so that a frontend draws what the game draws: the same
// pictures at the same sizes.
struct Art {
  engine::SpriteRef sky = engine::makeSprite("Sky", "art/episodes/jp/background", {1920.0f, 1080.0f});
  engine::SpriteRef hills = engine::makeSprite("Clouds", "art/episodes/jp/clouds", {1920.0f, 400.0f});
  engine::SpriteRef star = engine::makeSprite("Star", "art/episodes/common/star", {60.0f, 60.0f});
  engine::SpriteRef pinwheel = engine::makeSprite("Pinwheel", "art/episodes/jp/pinwheel", {160.0f, 160.0f});
  engine::SpriteRef marker = engine::makeSprite("Done", "art/episodes/common/done_badge", {60.0f, 60.0f});
  engine::SpriteRef sparkle = engine::makeSprite("Sparkle", "art/effects/sparkle", {120.0f, 120.0f});
  // The order must follow ItemKindInfo::index, by which buildItems picks a picture.
  std::array<engine::SpriteRef, model::kItemKinds.size()> items{
      engine::makeSprite("Cake", "art/episodes/jp/cake", {160.0f, 160.0f}),
      engine::makeSprite("Fork", "art/episodes/jp/fork", {160.0f, 160.0f}),
      engine::makeSprite("Gift", "art/episodes/jp/gift", {160.0f, 160.0f}),
      engine::makeSprite("Spoon", "art/episodes/jp/spoon", {160.0f, 160.0f}),
      engine::makeSprite("Hat", "art/episodes/jp/hat", {160.0f, 160.0f}),
      engine::makeSprite("Car", "art/episodes/jp/car", {160.0f, 160.0f}),
  };
  // Three pictures for six pieces: buildPuzzle takes them by i % 3, so Cake1 and Cake4 look the
  // same.
  std::array<engine::SpriteRef, 3> pieces{
      engine::makeSprite("JCake1", "art/episodes/jp/cake_piece_1", {110.0f, 110.0f}),
      engine::makeSprite("JCake2", "art/episodes/jp/cake_piece_2", {110.0f, 110.0f}),
      engine::makeSprite("JCake3", "art/episodes/jp/cake_piece_3", {110.0f, 110.0f}),
  };
  engine::SpriteRef panel = engine::makeSprite("Panel", "art/backgrounds/panel", {700.0f, 1000.0f});
  engine::SpriteRef vehicleTab = engine::makeSprite("VehiclesObj", "art/ui/tab_vehicle", {240.0f, 100.0f});
  engine::SpriteRef propTab = engine::makeSprite("PropsObj", "art/ui/tab_prop", {240.0f, 100.0f});
  std::array<engine::SpriteRef, kPanelItems> vehicles{
      engine::makeSprite("BPlane_1", "art/vehicles/vehicle_1", {160.0f, 160.0f}),
      engine::makeSprite("BPlane_2", "art/vehicles/vehicle_2", {160.0f, 160.0f}),
      engine::makeSprite("BPlane_3", "art/vehicles/vehicle_3", {160.0f, 160.0f}),
      engine::makeSprite("BPlane_4", "art/vehicles/vehicle_4", {160.0f, 160.0f}),
      engine::makeSprite("BPlane_5", "art/vehicles/vehicle_5", {160.0f, 160.0f}),
      engine::makeSprite("BPlane_6", "art/vehicles/vehicle_6", {160.0f, 160.0f}),
  };
  std::array<engine::SpriteRef, kPanelItems> props{
      engine::makeSprite("Prop_1", "art/props/prop_1", {160.0f, 160.0f}),
      engine::makeSprite("Prop_2", "art/props/prop_2", {160.0f, 160.0f}),
      engine::makeSprite("Prop_3", "art/props/prop_3", {160.0f, 160.0f}),
      engine::makeSprite("Prop_4", "art/props/prop_4", {160.0f, 160.0f}),
      engine::makeSprite("Prop_5", "art/props/prop_5", {160.0f, 160.0f}),
      engine::makeSprite("Prop_6", "art/props/prop_6", {160.0f, 160.0f}),
  };
  // The idle clip steps through these by number, 0 to 3, so their order is the order of the
  // animation.
  std::array<engine::SpriteRef, 4> character{
      engine::makeSprite("Tobu", "art/characters/tobu", {300.0f, 400.0f}),
      engine::makeSprite("Tobu_1", "art/characters/tobu_vehicle_1", {300.0f, 400.0f}),
      engine::makeSprite("Tobu_2", "art/characters/tobu_vehicle_2", {300.0f, 400.0f}),
      engine::makeSprite("Tobu_3", "art/characters/tobu_vehicle_3", {300.0f, 400.0f}),
  };
  // Must be in the order of model::kCharacters, since the menu pairs button i with character i.
  std::array<engine::SpriteRef, model::kCharacters.size()> buttons{
      engine::makeSprite("DL", "art/characters/dl_button", {300.0f, 300.0f}),
      engine::makeSprite("Tobu", "art/characters/tobu_button", {300.0f, 300.0f}),
      engine::makeSprite("Mipa", "art/characters/mipa_button", {300.0f, 300.0f}),
      engine::makeSprite("Kiv", "art/characters/kiv_button", {300.0f, 300.0f}),
  };
  engine::SpriteRef menuBackground = engine::makeSprite("Selection", "art/backgrounds/selection", {1920.0f, 1080.0f});
};

// Common start of the sprite objects; the position is relative to the parent when there is one.
// Orders in use run from -10 for the backdrops to 40 for the touch sparkle, with a held piece at
// 20 and the blast at 30.
GameObject& spriteObject(engine::World& world, std::string name, const engine::SpriteRef& sprite, int order,
                         Vec3 at, GameObject* parent = nullptr) {
  GameObject& object = world.createObject(std::move(name), parent);
  object.transform().setLocalPosition(at);
  object.addBehaviour<engine::SpriteRenderer>(sprite, order);
  return object;
}

void buildCamera(engine::World& world) {
  GameObject& camera = world.createObject("Main Camera");
  // Dragging, the touch trail and the drivers' aim at world objects all go through Camera::main
  // and get nowhere without a main camera.
  camera.setTag(engine::Camera::kMainCameraTag);
  camera.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  camera.addBehaviour<engine::Camera>();
}

void buildMusic(engine::World& world, std::string_view clip, float seconds) {
  GameObject& music = world.createObject("Music");
  music.setTag("BGM");
  auto& source = music.addBehaviour<engine::AudioSource>();
  // The clip and the loop flag are set before play, so playback begins with both in place.
  source.setClip(engine::makeAudioClip(std::string(clip), seconds));
  source.setLoop(true);
  source.play();
}

// As an episode has it: scrolling backgrounds, a few turning and hovering things, and stars that
// pulse on timed calls.
void buildScenery(engine::World& world, const Art& art) {
  // The sky moves at a third of the hills' speed, which gives a sense of depth.
  spriteObject(world, "Sky", art.sky, -10, {}).addBehaviour<Scroller>(0.2f);
  spriteObject(world, "Hills", art.hills, -9, {0.0f, -3.4f, 0.0f}).addBehaviour<Scroller>(0.6f);
  spriteObject(world, "HillsAgain", art.hills, -9, {19.2f, -3.4f, 0.0f}).addBehaviour<Scroller>(0.6f);
  constexpr std::array<float, 4> kPulsePeriods{0.25f, 0.5f, 0.75f, 1.0f};
  // Stars 0 and 1 spin, 2 and 3 hover, and 4 to 7 pulse with periods from 0.25 to 1 s. The row
  // slopes down to the right: star 3 stands at x = -9 + 6.6 = -2.4, y = 4.5 - 0.9 = 3.6.
  for (std::size_t i = 0; i < 8; ++i) {
    const auto step = static_cast<float>(i);
    GameObject& star = spriteObject(world, "Star", art.star, -5, {-9.0f + 2.2f * step, 4.5f - 0.3f * step, 0.0f});
    if (i < 2) star.addBehaviour<Spinner>();
    if (i >= 2 && i < 4) star.addBehaviour<Hover>(step);
    if (i >= 4) star.addBehaviour<Pulse>(kPulsePeriods[i - 4]);
  }
}

engine::AnimationClipRef bobClip(engine::SpriteRenderer& look, Vec3 at) {
  auto clip = std::make_shared<engine::AnimationClip>(1.0f, true);
  // The keys hold whole positions, not offsets, so the item's own place is part of each one. The
  // first and last keys are equal, which lets the loop close without a jump.
  clip->position("", {{0.0f, at}, {0.5f, at + Vec3{0.0f, 0.1f, 0.0f}}, {1.0f, at}});
  clip->alpha(engine::whileAlive(look, &engine::SpriteRenderer::setAlpha), {{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}});
  return clip;
}

engine::AnimationClipRef tappedClip() {
  // Swells to 1.3 and ends at 1 again. The bobbing clip that follows has no scale keys, so this
  // clip has to leave the item at its normal size itself.
  auto clip = std::make_shared<engine::AnimationClip>(0.3f, false);
  clip->scale("", {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.15f, {1.3f, 1.3f, 1.0f}}, {0.3f, {1.0f, 1.0f, 1.0f}}});
  return clip;
}

void buildItems(engine::World& world, const Art& art) {
  auto& markers = world.createObject("ItemMarkers").addBehaviour<ItemMarkers>();
  for (const model::ItemKindInfo& info : model::kItemKinds) {
    // Items stand 1.3 apart: index 0 at x = -8.5, index 5 at x = -2.
    const Vec3 at{-8.5f + 1.3f * static_cast<float>(info.index), -3.8f, 0.0f};
    markers.markers[info.index] =
        spriteObject(world, "Marker", art.marker, 6, at + Vec3{0.4f, 0.4f, 0.0f}, &markers.gameObject()).handle();
    // Named after clickedObject because BusyDriver finds the item by that name.
    GameObject& item = spriteObject(world, std::string(info.clickedObject), art.items[info.index], 5, at);
    item.addBehaviour<engine::Collider2D>(engine::BoxShape{{1.0f, 1.0f}, {}});
    // spriteObject has just added the renderer, so this lookup has one to find.
    auto& look = *item.getBehaviour<engine::SpriteRenderer>();
    auto& animator = item.addBehaviour<engine::Animator>();
    animator.addState("Bob", bobClip(look, at));
    animator.addState("Tapped", tappedClip());
    animator.setDefaultState("Bob");
    item.addBehaviour<ItemTap>(info.index).animator = handleOf(animator);
  }
}

void buildPuzzle(engine::World& world, const Art& art) {
  GameObject& puzzle = world.createObject("CakePuzzle");
  const auto pickUp = engine::makeAudioClip("pick_up", 0.4f);
  for (int i = 0; i < kPieces; ++i) {
    // Three columns and two rows. For i = 4 the row is 1 and the column 1, so the place is at (0,
    // 0) and the piece itself starts at (-6.8, 0.3).
    const auto row = static_cast<float>(i / 3);
    const auto column = static_cast<float>(i % 3);
    // Has no picture and no collider; it is only a position for DragPiece to compare with.
    GameObject& place = world.createObject("CakePlace", &puzzle);
    place.transform().setLocalPosition({-1.0f + column, 1.0f - row, 0.0f});
    // BusyDriver looks these up as Cake1 to Cake6 under CakePuzzle, so the numbering starts at
    // one.
    GameObject& piece = spriteObject(world, "Cake" + std::to_string(i + 1), art.pieces[static_cast<std::size_t>(i) % 3],
                                     kPieceOrder,
                                     {-8.0f + 1.2f * column, 1.5f - 1.2f * row, 0.0f}, &puzzle);
    piece.addBehaviour<engine::Collider2D>(engine::BoxShape{{0.9f, 0.9f}, {}});
    auto& sound = piece.addBehaviour<engine::AudioSource>();
    sound.setClip(pickUp);
    auto& drag = piece.addBehaviour<DragPiece>();
    drag.place = place.handle();
    drag.renderer = handleOf(*piece.getBehaviour<engine::SpriteRenderer>());
    drag.pickUpSound = handleOf(sound);
  }
}

// Despite its name the rig holds two pinwheels and not the camera, which buildCamera makes as an
// object of its own; the final view therefore moves the pinwheels.
engine::Animator& buildCameraRig(engine::World& world, const Art& art) {
  GameObject& rig = world.createObject("CameraRig");
  for (int i = 0; i < 2; ++i) {
    spriteObject(world, "Pinwheel", art.pinwheel, -4, {-6.0f + 8.0f * static_cast<float>(i), 2.5f, 0.0f}, &rig);
  }
  auto view = std::make_shared<engine::AnimationClip>(1.5f, false);
  // Dips by 0.5 and tilts by 5 at the halfway point, then ends on the values it began with, so the
  // clip can be played again without a visible step.
  view->position("", {{0.0f, {}}, {0.75f, {0.0f, -0.5f, 0.0f}}, {1.5f, {}}});
  view->rotation("", {{0.0f, 0.0f}, {0.75f, 5.0f}, {1.5f, 0.0f}});
  auto& animator = rig.addBehaviour<engine::Animator>();
  // A state without a clip, so the rig stands still until PuzzleWatcher asks for FinalView.
  animator.addState("Rest");
  animator.addState("FinalView", view);
  animator.setDefaultState("Rest");
  return animator;
}

engine::Animator& buildBlast(engine::World& world, const Art& art) {
  GameObject& blast = spriteObject(world, "Blast", art.sparkle, 30, {0.0f, 0.0f, 0.0f});
  auto& look = *blast.getBehaviour<engine::SpriteRenderer>();
  auto& mark = blast.addBehaviour<BlastMark>();
  auto clip = std::make_shared<engine::AnimationClip>(0.6f, false);
  // Grows from 0.1 to 3 while the alpha falls to 0, so the sparkle has faded out by the time the
  // event at 0.6 s fires.
  clip->scale("", {{0.0f, {0.1f, 0.1f, 1.0f}}, {0.6f, {3.0f, 3.0f, 1.0f}}});
  clip->alpha(engine::whileAlive(look, &engine::SpriteRenderer::setAlpha), {{0.0f, 1.0f}, {0.6f, 0.0f}});
  clip->event(0.6f, engine::whileAlive(mark, [](BlastMark& done) { done.finished(); }));
  auto& animator = blast.addBehaviour<engine::Animator>();
  animator.addState("Hidden");
  animator.addState("Blast", clip);
  animator.setDefaultState("Hidden");
  return animator;
}

void buildCharacter(engine::World& world, const Art& art) {
  GameObject& character = spriteObject(world, "Tweeko", art.character[0], 8, {-4.0f, -1.5f, 0.0f});
  // Added before the clips and the animator: the idle clip needs it for its sprite keys, and its
  // animator handle is filled in further down, once there is an animator.
  auto& look = character.addBehaviour<CharacterLook>();
  look.renderer = handleOf(*character.getBehaviour<engine::SpriteRenderer>());
  look.frames = art.character;
  auto idle = std::make_shared<engine::AnimationClip>(2.0f, true);
  // Four pictures of half a second each fill the two-second loop, while the body widens by 2
  // percent, flattens by as much and returns.
  idle->sprite(engine::whileAlive(look, &CharacterLook::showFrame), {{0.0f, 0}, {0.5f, 1}, {1.0f, 2}, {1.5f, 3}});
  idle->scale("", {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {1.02f, 0.98f, 1.0f}}, {2.0f, {1.0f, 1.0f, 1.0f}}});
  auto floating = std::make_shared<engine::AnimationClip>(1.0f, true);
  floating->rotation("", {{0.0f, -3.0f}, {0.5f, 3.0f}, {1.0f, -3.0f}});
  auto& animator = character.addBehaviour<engine::Animator>();
  animator.addState("Idle", idle);
  animator.addState("Float", floating);
  animator.setDefaultState("Idle");
  look.animator = handleOf(animator);
  // The character's clips change picture, scale and rotation but not position, so Hover has the
  // height to itself.
  character.addBehaviour<Hover>(0.0f).amplitude = 0.05f;
}

void buildVoiceAndTouch(engine::World& world, const Art& art) {
  GameObject& voice = world.createObject("Voice");
  auto& line = voice.addBehaviour<engine::AudioSource>();
  // At 1.5 s the line is over well before the next prompt, which comes 3 s after the last.
  line.setClip(engine::makeAudioClip("lets_play", 1.5f));
  voice.addBehaviour<VoicePrompt>().voice = handleOf(line);
  spriteObject(world, "Sparkle", art.sparkle, 40, {}).addBehaviour<TouchTrail>();
}

GameObject& uiObject(engine::World& world, std::string name, GameObject& parent, Vec3 at) {
  GameObject& object = world.createObject(std::move(name), &parent);
  object.transform().setLocalPosition(at);
  return object;
}

// Returns the image and not its object, as callers keep a handle to the image and reach the object
// through it to add a button.
engine::Image& imageObject(engine::World& world, std::string name, GameObject& parent, Vec3 at,
                           const engine::SpriteRef& sprite, Vec2 size) {
  return uiObject(world, std::move(name), parent, at).addBehaviour<engine::Image>(sprite, size);
}

// Three panels of six gifts in a grid, each a button that dresses the character.
void buildPanels(engine::World& world, const Art& art, GameObject& canvas, OwnedGifts& owned, Wardrobe& wardrobe,
                 TabBar& tabs) {
  constexpr std::array<std::string_view, 3> kPanels{"VehiclesPanel", "VehiclesPanelDL", "PropsPanel"};
  for (std::size_t p = 0; p < kPanels.size(); ++p) {
    GameObject& panel = uiObject(world, std::string(kPanels[p]), canvas, {560.0f, -60.0f, 0.0f});
    for (std::size_t i = 0; i < kPanelItems; ++i) {
      // Three columns 200 apart and two rows 250 apart: gift i = 4 lands at (0, -100).
      const Vec3 at{-200.0f + 200.0f * static_cast<float>(i % 3), 150.0f - 250.0f * static_cast<float>(i / 3), 0.0f};
      const engine::SpriteRef& picture = p < 2 ? art.vehicles[i] : art.props[i];
      engine::Image& image = imageObject(world, "Gift" + std::to_string(i + 1), panel, at, picture, {160.0f, 160.0f});
      GameObject& item = image.gameObject();
      item.setActive(false);  // shown once owned
      // The numbering that Wardrobe::wear takes apart again: panel 1, gift 2 gives 1 * 6 + 2 = 8.
      const std::size_t slot = p * kPanelItems + i;
      wardrobe.images[slot] = handleOf(image);
      // The listener stays with the button, so it keeps a handle and the slot by value; if the
      // wardrobe is gone when a tap comes, the tap does nothing.
      const Handle<Wardrobe> dresser = handleOf(wardrobe);
      item.addBehaviour<engine::Button>().onClick.addListener([dresser, slot] {
        if (Wardrobe* target = dresser.get()) target->wear(slot);
      });
      if (p < 2) {
        // Fills the half that belongs to this panel, 0 to 5 or 6 to 11, which is the layout
        // OwnedGifts mirrors.
        owned.vehicles[p * kPanelItems + i] = item.handle();
      } else {
        owned.props[i] = item.handle();
      }
    }
    if (p == 0) tabs.vehiclesPanel = panel.handle();
    if (p == 1) tabs.vehiclesPanelDL = panel.handle();
    if (p == 2) tabs.propsPanel = panel.handle();
  }
}

void buildCubby(engine::World& world, const Art& art) {
  GameObject& canvas = world.createObject("CubbyCanvas");
  canvas.setTag("CANVAS");
  canvas.addBehaviour<engine::Canvas>(10);
  imageObject(world, "Backdrop", canvas, {560.0f, 0.0f, 0.0f}, art.panel, {700.0f, 1000.0f});
  auto& owned = canvas.addBehaviour<OwnedGifts>();
  auto& wardrobe = canvas.addBehaviour<Wardrobe>();
  auto& tabs = canvas.addBehaviour<TabBar>();
  const Handle<TabBar> bar = handleOf(tabs);
  // Makes both tabs in one pass; the flag decides the name, place and picture, the TabBar field to
  // fill and what a press selects. BusyDriver looks for these two names.
  for (const bool vehicles : {true, false}) {
    engine::Image& tab = imageObject(world, vehicles ? "VehiclesObj" : "PropsObj", canvas,
                                     {vehicles ? 400.0f : 720.0f, 440.0f, 0.0f},
                                     vehicles ? art.vehicleTab : art.propTab, {240.0f, 100.0f});
    tab.gameObject().addBehaviour<engine::Button>().onClick.addListener([bar, vehicles] {
      if (TabBar* target = bar.get()) target->select(vehicles);
    });
    (vehicles ? tabs.vehiclesTab : tabs.propsTab) = handleOf(tab);
  }
  buildPanels(world, art, canvas, owned, wardrobe, tabs);
  uiObject(world, "Title", canvas, {560.0f, 360.0f, 0.0f}).addBehaviour<engine::Text>("Cubby", 48);
  // Has no picture but still a size of 40 by 700, which gives the driver a rectangle to aim at.
  engine::Image& track = imageObject(world, "Scroll", canvas, {900.0f, -60.0f, 0.0f}, nullptr, {40.0f, 700.0f});
  track.gameObject().addBehaviour<engine::ScrollBar>(1.0f);
}

void buildBusyScene(engine::World& world) {
  const Art art;
  buildCamera(world);
  buildMusic(world, "episode_theme", 95.0f);
  buildScenery(world, art);
  buildItems(world, art);
  buildPuzzle(world, art);
  // The rig and the blast are built before the watcher, which is given handles to their animators.
  engine::Animator& rig = buildCameraRig(world, art);
  engine::Animator& blast = buildBlast(world, art);
  auto& watcher = world.createObject("EventSystem").addBehaviour<PuzzleWatcher>();
  watcher.cameraRig = handleOf(rig);
  watcher.blast = handleOf(blast);
  buildCharacter(world, art);
  buildVoiceAndTouch(world, art);
  buildCubby(world, art);
}

// ---------------------------------------------------------------------------------------------
// The menu scene

// Keeps the selected character's button highlighted, read from the store every frame.
class Selection final : public engine::Behaviour {
public:
  std::array<Handle<engine::Image>, model::kCharacters.size()> buttons;

  // Writes the choice and leaves the buttons alone; the highlight follows when onUpdate next reads
  // the key, so the store stays the one source of what is selected.
  void pick(std::size_t slot) {
    store().setString(keys::SelectedCharacter, model::kCharacters[slot].code);
    store().setString(keys::SomeThingHappend, values::YES);
  }

protected:
  void onUpdate() override {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const bool selected = store().stringEquals(keys::SelectedCharacter, model::kCharacters[i].code);
      // Each button is painted every frame, so the one picked before turns white again without
      // having to be remembered.
      if (engine::Image* button = buttons[i].get()) button->color = selected ? kSelectedTab : Color::white();
    }
  }
};

void buildMenuScene(engine::World& world) {
  const Art art;
  buildCamera(world);
  buildMusic(world, "theme_song", 120.0f);
  spriteObject(world, "Selection", art.menuBackground, -10, {});
  for (int i = 0; i < 8; ++i) {
    spriteObject(world, "Star", art.star, 0, {-7.0f + 2.0f * static_cast<float>(i), 3.5f, 0.0f})
        .addBehaviour<Spinner>();
  }
  GameObject& canvas = world.createObject("MainCanvas");
  canvas.addBehaviour<engine::Canvas>();
  auto& selection = canvas.addBehaviour<Selection>();
  const Handle<Selection> chooser = handleOf(selection);
  for (std::size_t i = 0; i < model::kCharacters.size(); ++i) {
    // Named by the character's code, under which MenuDriver finds it. Four buttons 400 apart run
    // from x = -600 to x = 600.
    engine::Image& button = imageObject(world, std::string(model::kCharacters[i].code), canvas,
                                        {-600.0f + 400.0f * static_cast<float>(i), -200.0f, 0.0f},
                                        art.buttons[i], {300.0f, 300.0f});
    button.gameObject().addBehaviour<engine::Button>().onClick.addListener([chooser, i] {
      if (Selection* target = chooser.get()) target->pick(i);
    });
    selection.buttons[i] = handleOf(button);
  }
}

// ---------------------------------------------------------------------------------------------
// Drivers

Vec2 centreOf(const engine::Rect& rect) { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }

// A missing camera or object gives a default Vec2, so the driver carries on with its gesture
// instead of failing.
Vec2 screenOf(const engine::World& world, const GameObject* object) {
  const engine::Camera* camera = engine::Camera::main(world);
  if (!camera || !object) return {};
  return camera->worldToScreen(object->transform().position());
}

// Canvas images are aimed at through their own screen rectangle, not through the camera as
// screenOf does for world objects.
Vec2 screenOfImage(const Handle<GameObject>& object) {
  const GameObject* target = object.get();
  const engine::Image* image = target ? target->getBehaviour<engine::Image>() : nullptr;
  return image ? centreOf(image->screenRect()) : Vec2{};
}

// The share is meant to run from 0 to 1 and is not clamped; 15 of 30 frames gives 0.5, the
// midpoint.
Vec2 lerp(Vec2 from, Vec2 to, float share) { return from + (to - from) * share; }

// Accepts a null parent, so the driver can chain its lookups without a check at each step and ends
// up with an empty handle.
Handle<GameObject> childOf(const GameObject* parent, std::string_view name) {
  const GameObject* found = parent ? parent->findChild(name) : nullptr;
  return found ? found->handle() : Handle<GameObject>{};
}

// Every two seconds: drags a piece onto its place, taps an item, switches a tab, taps a gift,
// runs a finger across the screen and drags the scroll bar.
class BusyDriver final : public SceneDriver {
public:
  // Looks each target up once and keeps handles, so the scene must already be built. Positions are
  // worked out later, gesture by gesture, because items bob and pieces move.
  explicit BusyDriver(engine::World& world) {
    const GameObject* puzzle = world.find("CakePuzzle");
    for (int i = 0; i < kPieces; ++i) {
      pieces_[static_cast<std::size_t>(i)] = childOf(puzzle, "Cake" + std::to_string(i + 1));
    }
    for (const model::ItemKindInfo& info : model::kItemKinds) {
      const GameObject* item = world.find(info.clickedObject);
      items_[info.index] = item ? item->handle() : Handle<GameObject>{};
    }
    const GameObject* canvas = world.find("CubbyCanvas");
    tabs_ = {childOf(canvas, "VehiclesObj"), childOf(canvas, "PropsObj")};
    const GameObject* vehicles = canvas ? canvas->findChild("VehiclesPanel") : nullptr;
    const GameObject* props = canvas ? canvas->findChild("PropsPanel") : nullptr;
    // Index 0 is the vehicle side and 1 the prop side, in step with tabs_. The vehicle gift comes
    // from VehiclesPanel, the one TabBar shows while the selected character is not DL.
    gifts_ = {childOf(vehicles, "Gift2"), childOf(props, "Gift1")};
    scroll_ = childOf(canvas, "Scroll");
  }

  void beforeFrame(engine::World& world, std::uint64_t frame) override {
    engine::Input& input = world.input();
    // Splits the running frame into a cycle and a place within it: frame 250 is cycle 2, frame 10,
    // so it is dragging the third piece and will use the vehicle tab.
    const std::uint64_t cycle = frame / kCycleFrames;
    const std::uint64_t at = frame % kCycleFrames;
    const std::size_t piece = cycle % pieces_.size();
    const bool vehicleTab = cycle % 2 == 0;
    if (at == 0) {
      const GameObject* held = pieces_[piece].get();
      // Both ends are fixed on the first frame, because from then on the piece moves with the
      // pointer.
      dragFrom_ = screenOf(world, held);
      const auto* drag = held ? held->getBehaviour<DragPiece>() : nullptr;
      dragTo_ = screenOf(world, drag ? drag->place.get() : nullptr);
      input.queuePointerDown(dragFrom_);
    } else if (at <= kDragFrames) {
      // At frame 30 the share is already 1, so the pointer is on the target one frame before it
      // lets go and the piece has time to follow.
      input.queuePointerMove(lerp(dragFrom_, dragTo_, static_cast<float>(at) / static_cast<float>(kDragFrames)));
    } else if (at == kDragFrames + 1) {
      // Released at frame 31, the piece glides home for 0.25 s, or 15 frames, and is counted near
      // frame 46, ahead of the item tap at 60. From a store with no puzzle open, the tap of cycle
      // 0 opens one and the drops of cycles 1 to 6 solve it.
      input.queuePointerUp(dragTo_);
    } else if (at == 60 || at == 61) {
      // Press and release come in two frames in a row, here and in the two taps below. The aim is
      // worked out for each of them, as the item bobs in between.
      tap(input, at == 60, screenOf(world, items_[cycle % items_.size()].get()));
    } else if (at == 75 || at == 76) {
      // The tab goes before the gift tap at 90, so the panel that holds the gift has been selected
      // by then.
      tap(input, at == 75, screenOfImage(tabs_[vehicleTab ? 0 : 1]));
    } else if (at == 90 || at == 91) {
      tap(input, at == 90, screenOfImage(gifts_[vehicleTab ? 0 : 1]));
    } else if (at >= 100 && at <= 110) {
      // One finger with id 3 goes from x = 200 to 200 + 40 * 10 = 600. It begins and ends once in
      // each cycle, which leaves no touch behind for the next.
      const auto phase = at == 100 ? engine::TouchPhase::Began
                         : at == 110 ? engine::TouchPhase::Ended
                                     : engine::TouchPhase::Moved;
      input.queueTouch(3, phase, {200.0f + 40.0f * static_cast<float>(at - 100), 700.0f});
    } else if (at >= 112 && at <= 117) {
      const Vec2 bar = screenOfImage(scroll_);
      // The y offset runs from -300 to -300 + 100 * 5 = 200 around the bar's centre. The pointer
      // is up again at frame 117, before the next cycle presses at its frame 0.
      const Vec2 along{bar.x, bar.y - 300.0f + 100.0f * static_cast<float>(at - 112)};
      if (at == 112) input.queuePointerDown(along);
      if (at > 112 && at < 117) input.queuePointerMove(along);
      if (at == 117) input.queuePointerUp(along);
    }
  }

private:
  // Two seconds at 60 frames a second. The gestures are placed by frame number within it and run
  // to 117, so a shorter cycle would cut off the last ones.
  static constexpr std::uint64_t kCycleFrames = 120;
  static constexpr std::uint64_t kDragFrames = 30;

  static void tap(engine::Input& input, bool down, Vec2 screen) {
    if (down) {
      input.queuePointerDown(screen);
    } else {
      input.queuePointerUp(screen);
    }
  }

  std::array<Handle<GameObject>, kPieces> pieces_;
  std::array<Handle<GameObject>, model::kItemKinds.size()> items_;
  std::array<Handle<GameObject>, 2> tabs_;
  std::array<Handle<GameObject>, 2> gifts_;
  Handle<GameObject> scroll_;
  Vec2 dragFrom_;
  Vec2 dragTo_;
};

// Taps the next character button every half second.
class MenuDriver final : public SceneDriver {
public:
  explicit MenuDriver(engine::World& world) {
    for (std::size_t i = 0; i < model::kCharacters.size(); ++i) {
      // Found by character code, the name buildMenuScene gives each button; a missing one leaves
      // an empty handle.
      const GameObject* button = world.find(model::kCharacters[i].code);
      buttons_[i] = button ? button->handle() : Handle<GameObject>{};
    }
  }

  void beforeFrame(engine::World& world, std::uint64_t frame) override {
    const std::uint64_t at = frame % 30;
    // Only the first two frames of each 30 do anything. Frame 90 presses button 90 / 30 = 3, frame
    // 91 lets it go, and frame 120 starts over at button 0.
    if (at > 1) return;
    const Vec2 screen = screenOfImage(buttons_[(frame / 30) % buttons_.size()]);
    if (at == 0) world.input().queuePointerDown(screen);
    if (at == 1) world.input().queuePointerUp(screen);
  }

private:
  std::array<Handle<GameObject>, model::kCharacters.size()> buttons_;
};

}  // namespace

std::vector<engine::SceneEntry> syntheticBuildList() {
  return {{kMenuSceneIndex, "BenchMenu", buildMenuScene}, {kBusySceneIndex, "BenchEpisodeWithCubby", buildBusyScene}};
}

// Needs the busy scene already built: the driver looks its objects up by name on construction and
// does not try again.
std::unique_ptr<SceneDriver> driveBusyScene(engine::World& world) { return std::make_unique<BusyDriver>(world); }

// The same holds here for the menu scene and its character buttons.
std::unique_ptr<SceneDriver> driveMenuScene(engine::World& world) { return std::make_unique<MenuDriver>(world); }

}  // namespace bench
