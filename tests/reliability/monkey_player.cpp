/*
 * Plays the game with random input drawn from a seed and checks rules about links, progress and
 * gifts as it goes. run() starts a world, then for each event looks for things to touch, queues
 * input and steps frames; links are checked after each frame, the store after each event.
 * WatchedStore stands between the game and the memory store and counts writes on the way through.
 * With recording on, the input queued also becomes script lines, which replay() feeds to a new
 * world. The first failure ends either loop, and both finish by filling in the same figures and a
 * hash of the final state.
 */
#include "tests/reliability/monkey_player.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/input.hpp"
#include "engine/ui.hpp"
#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "scenes/build_list.hpp"
#include "scenes/hub_scenes.hpp"
#include "shell/parents_zone_question.hpp"

namespace reliability {
namespace {

// The step is fixed and never measured, so that the same input on the same frames gives the same
// play.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// replay() compares the whole line with this text before it splits the line into words, so writer
// and reader must share the one constant.
constexpr std::string_view kRestartLine = "# restart: the game closed; it starts again on the same store";


// The words written here are the ones phaseOf() reads back; a new word needs both functions
// changed.
std::string_view phaseWord(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Ended: return "ended";
    default: return "canceled";
  }
}

engine::TouchPhase phaseOf(std::string_view word) {
  if (word == "began") return engine::TouchPhase::Began;
  if (word == "moved") return engine::TouchPhase::Moved;
  if (word == "ended") return engine::TouchPhase::Ended;
  // An unknown word counts as a cancel, which ends the touch instead of leaving a finger down.
  return engine::TouchPhase::Canceled;
}

// Whole pixels, so that the script's "@X,Y" replays exactly what was sent.
engine::Vec2 onScreen(engine::Vec2 at) {
  // Rounding comes before clamping: 12.6 becomes 13 and -4 becomes 0, while anything past the far
  // edge lands on the last pixel.
  return {std::clamp(std::round(at.x), 0.0f, engine::kScreenSize.x - 1.0f),
          std::clamp(std::round(at.y), 0.0f, engine::kScreenSize.y - 1.0f)};
}

// One run of FNV-1a over the bytes. The caller hands in the hash so far, so calls can be chained
// and their order changes the result.
std::uint64_t fnv(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}
// The length is hashed after the text, so that "ab" then "c" differs from "a" then "bc".
std::uint64_t fnv(std::uint64_t hash, std::string_view text) {
  hash = fnv(hash, text.data(), text.size());
  const std::size_t size = text.size();
  return fnv(hash, &size, sizeof size);
}

// The keys whose good values must never be lost once reached: the items done and the gifts owned.
std::vector<std::pair<std::string, std::string>> keptKeys() {
  // Each pair is a key and the one value that counts as good for it: DONE for an item, the gift's
  // own number for ownership.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const model::EpisodeInfo& episode : model::kEpisodes) {
    for (const model::ItemKindInfo& item : model::kItemKinds) {
      kept.emplace_back(model::itemDoneKey(episode.episode, item.kind), model::values::DONE);
    }
  }
  for (model::GiftKind kind : model::kGiftKinds) {
    for (model::GiftNumber number : model::kGiftNumbers) {
      kept.emplace_back(model::ownershipKey(kind, number), model::ownedValue(number));
    }
  }
  return kept;
}

// Kept apart from keptKeys() because milestones are also watched for the moment they turn to YES.
std::vector<std::string> milestoneKeys() {
  std::vector<std::string> keys;
  for (const model::EpisodeInfo& episode : model::kEpisodes) {
    keys.emplace_back(model::milestoneKey(episode.episode, model::Milestone::ThreeItems));
    keys.emplace_back(model::milestoneKey(episode.episode, model::Milestone::SixItems));
  }
  return keys;
}

// True when a tap on `hit` reaches `control`: the hit is the control's object or lies below it.
bool reaches(const engine::GameObject* hit, const engine::GameObject& control) {
  // The walk goes upwards from the hit, so a label inside a button counts as the button. A null
  // hit skips the loop and gives false.
  for (const engine::GameObject* object = hit; object; object = object->parent()) {
    if (object == &control) return true;
  }
  return false;
}

// Episode scenes are named by their episode's code, so a name that parses as a code is an episode.
bool isEpisodeScene(std::string_view scene) { return model::episodeFromCode(scene).has_value(); }

}  // namespace

// ---- WatchedStore ----

std::string WatchedStore::getString(std::string_view key, std::string_view fallback) const {
  return inner_.getString(key, fallback);
}
std::int32_t WatchedStore::getInt(std::string_view key, std::int32_t fallback) const {
  return inner_.getInt(key, fallback);
}
float WatchedStore::getFloat(std::string_view key, float fallback) const { return inner_.getFloat(key, fallback); }
bool WatchedStore::hasKey(std::string_view key) const { return inner_.hasKey(key); }
bool WatchedStore::stringEquals(std::string_view key, std::string_view value) const {
  return inner_.stringEquals(key, value);
}

void WatchedStore::setString(std::string_view key, std::string_view value) {
  // The tally comes before the write, because it compares the new value with the one still in the
  // inner store.
  tally(key, engine::StoreValue(std::string(value)));
  // A write of this key counts as one gift grant even when the value is the same as before, and is
  // credited to the scene that step() noted before the frame.
  if (key == model::keys::VEHICLEORPROP) ++grants_[currentScene];
  inner_.setString(key, value);
}
void WatchedStore::setInt(std::string_view key, std::int32_t value) {
  tally(key, engine::StoreValue(value));
  inner_.setInt(key, value);
}
void WatchedStore::setFloat(std::string_view key, float value) {
  tally(key, engine::StoreValue(value));
  inner_.setFloat(key, value);
}

// Sets the counts to zero once the preset is in, so that its writes are not taken for the game's
// own.
void WatchedStore::startWatching() {
  writes_ = 0;
  writesThatChanged_ = 0;
  grants_.clear();
}

void WatchedStore::tally(std::string_view key, const engine::StoreValue& value) {
  ++writes_;
  const engine::StoreValue* before = inner_.values().find(key);
  // A key that was absent counts as changed, whatever is written to it.
  if (!before || !engine::sameStoreValue(*before, value)) ++writesThatChanged_;
}

// ---- MonkeyPlayer ----

MonkeyPlayer::MonkeyPlayer(MonkeyOptions options) : options_(std::move(options)), random_(options_.seed) {
  // The order matters: the preset fills the store, counting starts from zero, and only then are
  // the good values already present taken as the ones to guard.
  if (options_.preset) options_.preset(store_);
  store_.startWatching();
  for (const auto& [key, good] : keptKeys()) {
    if (store_.stringEquals(key, good)) keptValues_[key] = good;
  }
  for (const std::string& key : milestoneKeys()) milestoneWasYes_[key] = store_.stringEquals(key, model::values::YES);
  changingWritesSeen_ = store_.writesThatChanged();
  // The inner store has also counted the preset's writes, so the two totals may differ from the
  // start. Both are remembered here, and later only their growth is compared.
  innerChangesSeen_ = store_.inner().changingWrites();
}

MonkeyPlayer::~MonkeyPlayer() = default;

std::string MonkeyPlayer::sceneName() const { return world_ ? world_->activeSceneName() : std::string(); }

void MonkeyPlayer::startGame() {
  // Forgetting the last scene's name makes the first step look for gates again, even if the new
  // world opens on a scene of the same name.
  gates_.clear();
  gateWasShown_.clear();
  parentsArea_ = {};
  lastScene_.clear();
  // The old world goes before the new one is made; otherwise both would be alive for a moment on
  // the same store and device.
  world_.reset();
  // Each start of the game draws its own numbers, as a child's second launch would.
  const std::uint64_t worldSeed = options_.seed + static_cast<std::uint64_t>(result_.restarts) * 7919u;
  // With seed 5 and two restarts the world gets 5 + 2 * 7919 = 15843, so a replay that counts the
  // same restarts draws the same numbers.
  world_ = std::make_unique<engine::World>(engine::WorldServices{&store_, &device_, nullptr, worldSeed});
  world_->setBuildList(scenes::gameBuildList());
  world_->loadScene(0);
  step();
  // A game started again after Yes begins at the entry scene, as a child's next launch does.
  if (options_.startScene >= 0 && result_.restarts == 0) {
    // The entry scene makes the kept objects (gift receiver, music, quit guard) before the jump.
    for (int i = 0; i < 36; ++i) step();
    world_->loadScene(options_.startScene);
    step();
  }
  closesSeen_ = device_.closeRequests;
  pendingFrames_ = 0;  // the start is the same in a replay: the script holds what came after
}

void MonkeyPlayer::step() {
  // Noted before the frame runs, so that a grant made in a frame that also changes the scene goes
  // to the scene it began in.
  store_.currentScene = sceneName();
  world_->step(kFrameSeconds);
  ++result_.framesRun;
  ++pendingFrames_;
  ++result_.scenesSeen[world_->activeSceneName()];
  // Gates come before links: if a new visit begins in this frame, the old right answer is already
  // withdrawn when the links are checked.
  watchTheGates();
  checkLinksAfterFrame();
}

// ---- Input, recorded as the lines of a tweeko script ----

namespace {
// Writes the frames stepped since the last input as one line, so that a replay leaves the same
// gap. The count is cleared even when nothing is recorded.
void flushFrames(std::string& script, int& pending, bool record) {
  if (record && pending > 0) script += fmt::format("frames {}\n", pending);
  pending = 0;
}
}  // namespace

// Like the other queue functions, writes the waiting frames first and its own line second: after
// three steps the script gets "frames 3" and then the move. Input that went straight to the world
// would be absent from the replay.
void MonkeyPlayer::queueMove(engine::Vec2 at) {
  flushFrames(result_.replay, pendingFrames_, options_.record);
  if (options_.record) result_.replay += fmt::format("queue pointer-move @{},{}\n", at.x, at.y);
  world_->input().queuePointerMove(at);
}
void MonkeyPlayer::queueDown(engine::Vec2 at) {
  flushFrames(result_.replay, pendingFrames_, options_.record);
  if (options_.record) result_.replay += fmt::format("queue pointer-down @{},{}\n", at.x, at.y);
  world_->input().queuePointerDown(at);
}
void MonkeyPlayer::queueUp(engine::Vec2 at) {
  flushFrames(result_.replay, pendingFrames_, options_.record);
  if (options_.record) result_.replay += fmt::format("queue pointer-up @{},{}\n", at.x, at.y);
  world_->input().queuePointerUp(at);
}
void MonkeyPlayer::queueTouch(int finger, engine::TouchPhase phase, engine::Vec2 at) {
  flushFrames(result_.replay, pendingFrames_, options_.record);
  if (options_.record) result_.replay += fmt::format("queue touch {} {} @{},{}\n", finger, phaseWord(phase), at.x, at.y);
  world_->input().queueTouch(finger, phase, at);
}
void MonkeyPlayer::queueBack() {
  flushFrames(result_.replay, pendingFrames_, options_.record);
  if (options_.record) result_.replay += "queue back\n";
  world_->input().queueBackKey();
}

// ---- Choosing what to touch ----

int MonkeyPlayer::uniform(int lowInclusive, int highInclusive) {
  // Needs low <= high, so callers that pick from a list must make sure it is not empty. The
  // standard leaves the distribution's method to the library, so a seed may play differently with
  // another one; a recorded script does not draw these numbers.
  return std::uniform_int_distribution<int>(lowInclusive, highInclusive)(random_);
}
bool MonkeyPlayer::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

engine::Vec2 MonkeyPlayer::randomPoint() {
  return onScreen({static_cast<float>(uniform(0, 1919)), static_cast<float>(uniform(0, 1079))});
}

// Everything that reacts to a finger, found afresh in the world: buttons and scroll bars through
// their images, colliders through the camera, and any other image that catches the pointer.
void MonkeyPlayer::collectTargets() {
  targets_.clear();
  puzzleMoves_.clear();
  targetWeights_ = 0;
  const engine::Camera* camera = engine::Camera::main(*world_);
  // The sum grows with the list, and pickTarget() relies on the two agreeing.
  auto add = [this](engine::Vec2 at, int weight) {
    targets_.push_back({onScreen(at), weight});
    targetWeights_ += weight;
  };
  for (const auto& object : world_->objects()) {
    if (!object->activeInHierarchy() || object->pendingDestroy()) continue;
    const auto* image = object->getBehaviour<engine::Image>();
    const bool imageCatches = image && image->isActiveAndEnabled() && image->raycastTarget;
    const engine::Vec2 middle = imageCatches ? engine::Vec2{image->screenRect().x + image->screenRect().width / 2,
                                                            image->screenRect().y + image->screenRect().height / 2}
                                             : engine::Vec2{};
    const auto* button = object->getBehaviour<engine::Button>();
    const auto* bar = object->getBehaviour<engine::ScrollBar>();
    // A control that lies under another picture is still worth a try, but far less often.
    const bool onTop = imageCatches && (button || bar) && reaches(engine::uiHitTest(*world_, middle), *object);
    if (imageCatches && button && button->isActiveAndEnabled() && button->interactable) {
      add(middle, onTop ? 10 : 1);
    } else if (imageCatches && bar && bar->isActiveAndEnabled()) {
      add(middle, onTop ? 5 : 1);
    } else if (imageCatches) {
      // A button that is switched off or not interactable ends up here too, so it still gets a tap
      // now and then.
      add(middle, 1);
    }
    const auto* collider = object->getBehaviour<engine::Collider2D>();
    // Tested apart from the image, so an object with both a catching image and a collider enters
    // the list twice.
    if (camera && collider && collider->isActiveAndEnabled()) {
      const engine::Vec2 offset = std::visit([](const auto& shape) { return shape.offset; }, collider->shape);
      const engine::Vec3 place = object->transform().position();
      add(camera->worldToScreen({place.x + offset.x, place.y + offset.y, place.z}), 12);
    }
    const auto* piece = object->getBehaviour<puzzle::PuzzlePiece>();
    const engine::GameObject* home = piece ? piece->targetPiecePosition.get() : nullptr;
    // Only a loose piece with a home still in the world gives a move; a locked one has nowhere
    // left to go.
    if (camera && home && piece->isActiveAndEnabled() && !piece->locked) {
      puzzleMoves_.push_back({onScreen(camera->worldToScreen(object->transform().position())),
                              onScreen(camera->worldToScreen(home->transform().position()))});
    }
  }
}

engine::Vec2 MonkeyPlayer::pickTarget() {
  // The empty test must come first: with no targets the weights sum to 0 and the draw below would
  // ask for a range from 0 to -1.
  if (targets_.empty() || chance(0.1)) return randomPoint();
  // A weighted draw. With weights 10, 1 and 12 the ticket runs from 0 to 22: ticket 10 fails the
  // first test, drops to 0 and picks the second target.
  int ticket = uniform(0, targetWeights_ - 1);
  for (const Target& target : targets_) {
    if (ticket < target.weight) {
      // A child's finger is never quite in the middle.
      return onScreen({target.at.x + static_cast<float>(uniform(-12, 12)),
                       target.at.y + static_cast<float>(uniform(-12, 12))});
    }
    ticket -= target.weight;
  }
  return randomPoint();
}

// ---- The events ----

// A press and a release of the mouse at one place, a frame apart.
void MonkeyPlayer::clickAt(engine::Vec2 at) {
  queueMove(at);
  queueDown(at);
  step();
  queueMove(at);
  queueUp(at);
  step();
}

void MonkeyPlayer::tapSomething() {
  const engine::Vec2 at = pickTarget();
  // Three taps in ten come as finger 0 and the rest as the mouse, so both input paths get played.
  const bool finger = chance(0.3);
  if (finger) {
    queueTouch(0, engine::TouchPhase::Began, at);
    step();
    queueTouch(0, engine::TouchPhase::Ended, at);
    step();
    return;
  }
  clickAt(at);
}

void MonkeyPlayer::dragSomething() {
  const engine::Vec2 from = pickTarget();
  // Half the drags aim at another target, so that things are also dropped onto each other; the
  // rest end at a random point or wherever pickTarget() falls back to.
  const engine::Vec2 to = chance(0.5) ? pickTarget() : randomPoint();
  const int moves = uniform(1, 14);
  const bool finger = chance(0.4);
  if (finger) {
    queueTouch(0, engine::TouchPhase::Began, from);
  } else {
    queueMove(from);
    queueDown(from);
  }
  step();
  for (int i = 1; i <= moves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    // t ends at exactly 1, so the last move lies on the goal before the release. From x 100 to 200
    // in four moves it passes 125, 150, 175 and 200.
    const engine::Vec2 at = onScreen(from + (to - from) * t);
    if (finger) {
      queueTouch(0, engine::TouchPhase::Moved, at);
    } else {
      queueMove(at);
    }
    step();
  }
  if (finger) {
    // One touch drag in ten ends in a cancel instead of a lift, so the game must also let go of
    // what it holds that way.
    queueTouch(0, chance(0.1) ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended, to);
  } else {
    queueUp(to);
  }
  step();
}

// Now and then a child does get a piece where it belongs, so that items get done and gifts granted.
void MonkeyPlayer::dragAPieceHome() {
  // Needs at least one entry in puzzleMoves_, which sendOneEvent() checks before it calls.
  const PuzzleMove move = puzzleMoves_[static_cast<std::size_t>(uniform(0, static_cast<int>(puzzleMoves_.size()) - 1))];
  queueMove(move.from);
  queueDown(move.from);
  step();
  constexpr int kMoves = 8;
  for (int i = 1; i <= kMoves; ++i) {
    // Eight even steps instead of one jump, each seen by the game in a frame of its own; the
    // eighth is the home place itself.
    queueMove(onScreen(move.from + (move.to - move.from) * (static_cast<float>(i) / kMoves)));
    step();
  }
  queueUp(move.to);
  step();
}

void MonkeyPlayer::manyFingers() {
  // A finger's number is also its index in places, which holds where it was last sent.
  const int fingers = uniform(2, 5);
  std::vector<engine::Vec2> places;
  for (int finger = 0; finger < fingers; ++finger) {
    places.push_back(pickTarget());
    queueTouch(finger, engine::TouchPhase::Began, places.back());
    if (chance(0.5)) step();  // fingers land together or one after another
  }
  step();
  const int frames = uniform(0, 4);
  for (int frame = 0; frame < frames; ++frame) {
    for (int finger = 0; finger < fingers; ++finger) {
      if (!chance(0.6)) continue;
      // The new place is stored, so a finger wanders on from where it was and is lifted there, not
      // where it landed.
      places[static_cast<std::size_t>(finger)] = onScreen(places[static_cast<std::size_t>(finger)] +
                                                          engine::Vec2{static_cast<float>(uniform(-60, 60)),
                                                                       static_cast<float>(uniform(-60, 60))});
      queueTouch(finger, engine::TouchPhase::Moved, places[static_cast<std::size_t>(finger)]);
    }
    step();
  }
  // Fingers lift in the reverse of their landing order, so finger 0 outlasts the others.
  for (int finger = fingers - 1; finger >= 0; --finger) {
    queueTouch(finger, chance(0.1) ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended,
               places[static_cast<std::size_t>(finger)]);
    if (chance(0.3)) step();
  }
  step();
}

// Yes or No on the quit confirmation when it is up; the back key brings it up otherwise.
void MonkeyPlayer::yesOrNo() {
  // Yes closes the game and costs a restart, so No is chosen nine times in ten.
  const bool yes = chance(0.1);
  const engine::GameObject* button = world_->find(yes ? scenes::names::YesButton : scenes::names::NoButton);
  const auto* image = button ? button->getBehaviour<engine::Image>() : nullptr;
  if (!image) {
    queueBack();
    step();
    return;
  }
  const engine::Rect rect = image->screenRect();
  const engine::Vec2 at = onScreen({rect.x + rect.width / 2, rect.y + rect.height / 2});
  clickAt(at);
}

void MonkeyPlayer::idle() {
  // One pause in five lasts 60 to 240 frames, which is one to four seconds of game time; the
  // others stay within half a second.
  const int frames = chance(0.2) ? uniform(60, 240) : uniform(1, 30);
  for (int i = 0; i < frames; ++i) step();
}

void MonkeyPlayer::sendOneEvent() {
  // Done anew for each event, since the last one may have moved, hidden or destroyed what was
  // listed.
  collectTargets();
  const int roll = uniform(0, 99);
  // While loose pieces exist, three events in ten take one home; otherwise the roll decides. Its
  // limits add up: below 46 is a tap, the next 14 a drag, then 10 for many fingers, 5 for back, 6
  // for Yes or No, and 19 for a pause. A roll of 72 presses back.
  if (!puzzleMoves_.empty() && chance(0.3)) {
    dragAPieceHome();
  } else if (roll < 46) {
    tapSomething();
  } else if (roll < 60) {
    dragSomething();
  } else if (roll < 70) {
    manyFingers();
  } else if (roll < 75) {
    queueBack();
    step();
  } else if (roll < 81) {
    yesOrNo();
  } else {
    idle();
  }
}

// ---- The checks ----

// A right answer to the parents' sum opens the links for this visit only. The player listens to
// every gate's answers itself, so the check does not take the scene's word for it.
void MonkeyPlayer::watchTheGates() {
  // Runs only when the scene's name changes. Listeners added on every frame would count one right
  // answer many times over.
  if (world_->activeSceneName() != lastScene_) {
    lastScene_ = world_->activeSceneName();
    answeredRightThisVisit_ = false;
    parentsArea_ = {};
    gates_.clear();
    gateWasShown_.clear();
    std::vector<shell::ParentsZoneQuestion*> questions;
    world_->findBehaviours(questions, true);
    for (shell::ParentsZoneQuestion* question : questions) {
      // Handles are kept, not pointers, because a gate may be destroyed later; get() is tested for
      // null on each use.
      gates_.push_back(question->gameObject().handle());
      gateWasShown_.push_back(question->gameObject().activeInHierarchy());
      const std::array<engine::Handle<engine::Button>, 3> buttons{question->answer1Btn, question->answer2Btn,
                                                                  question->answer3Btn};
      const std::array<engine::Handle<engine::Text>, 3> labels{question->answer1, question->answer2, question->answer3};
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].get();
        const engine::Text* label = labels[i].get();
        if (!button || !label) continue;
        button->onClick.addListener([this, question, label] {
          // The label is read at the moment of the tap and compared with the sum's value as text,
          // so it does not matter which button holds the right answer.
          if (label->text == std::to_string(question->value)) {
            answeredRightThisVisit_ = true;
            ++result_.gateAnsweredRight;
          }
        });
      }
    }
    for (const auto& object : world_->objects()) {
      if (object->name() == scenes::names::ParentsArea) parentsArea_ = object->handle();
    }
    // An area already up when the scene begins therefore counts as newly shown on this same frame.
    areaWasShown_ = false;
  }
  // A new visit begins whenever the area or its gate comes up again.
  const engine::GameObject* area = parentsArea_.get();
  const bool areaShown = area && area->activeInHierarchy();
  // Only the change from hidden to shown withdraws the answer; withdrawing it on each frame the
  // area is up would fail every link after a right answer.
  if (areaShown && !areaWasShown_) answeredRightThisVisit_ = false;
  areaWasShown_ = areaShown;
  for (std::size_t i = 0; i < gates_.size(); ++i) {
    const engine::GameObject* gate = gates_[i].get();
    const bool shown = gate && gate->activeInHierarchy();
    if (shown && !gateWasShown_[i]) answeredRightThisVisit_ = false;
    gateWasShown_[i] = shown;
  }
}

void MonkeyPlayer::checkLinksAfterFrame() {
  ++result_.invariantChecks;
  // The device outlives each world and its list keeps growing, so the length seen last time tells
  // whether something new was opened, across restarts too.
  if (device_.openedLinks.size() == linksSeen_) return;
  const std::string link = device_.openedLinks.back();
  linksSeen_ = device_.openedLinks.size();
  ++result_.linksOpened;
  if (!answeredRightThisVisit_) {
    fail(fmt::format("a link opened without the parents' sum answered right in this visit: {}", link));
  }
}

void MonkeyPlayer::checkAfterEvent() {
  checkLinksAfterFrame();
  const engine::MemoryProgressStore& store = store_.inner();
  // A key enters this map once it holds its good value and is not taken out again, so any later
  // loss shows at the next event.
  for (auto& [key, good] : keptValues_) {
    ++result_.invariantChecks;
    if (!store.stringEquals(key, good)) {
      fail(fmt::format("\"{}\" held \"{}\" and now holds \"{}\"", key, good, store.getString(key, "(absent or not text)")));
    }
  }
  for (const auto& [key, good] : keptKeys()) {
    // New good values are taken in after the check above. An item first found DONE after event 40
    // is guarded from event 41 on.
    if (!keptValues_.contains(key) && store.stringEquals(key, good)) keptValues_[key] = good;
  }
  for (auto& [key, wasYes] : milestoneWasYes_) {
    ++result_.invariantChecks;
    const bool yes = store.stringEquals(key, model::values::YES);
    if (wasYes && !yes) fail(fmt::format("milestone \"{}\" went from YES to \"{}\"", key, store.getString(key)));
    // The count goes up only on a change to YES, because the increment stands behind the other two
    // tests. A milestone that was YES from the start is not counted.
    if (yes && !wasYes && ++milestoneYesCount_[key] > 1) fail(fmt::format("milestone \"{}\" reached YES twice", key));
    wasYes = yes;
  }
  // These counts run over the whole play and are not cleared by a restart, so the limit of two
  // holds for each episode scene across all launches.
  for (const auto& [scene, grants] : store_.grantsByScene()) {
    ++result_.invariantChecks;
    if (grants > 2) fail(fmt::format("{} gift grants in episode \"{}\"", grants, scene));
    if (!isEpisodeScene(scene)) fail(fmt::format("a gift grant outside the episodes, in \"{}\"", scene));
  }
  // The store counts as changes exactly the writes that held something new.
  ++result_.invariantChecks;
  // Both sides are growth since the last event, which leaves out the preset's writes and ties a
  // mismatch to the event that caused it.
  const std::uint64_t mine = store_.writesThatChanged() - changingWritesSeen_;
  const std::uint64_t theirs = store.changingWrites() - innerChangesSeen_;
  if (mine != theirs) {
    fail(fmt::format("the store counted {} changing writes where {} writes changed a value", theirs, mine));
  }
  changingWritesSeen_ = store_.writesThatChanged();
  innerChangesSeen_ = store.changingWrites();
  ++result_.invariantChecks;
  // Kept for last, since startGame() replaces the world that the checks above belong to.
  if (device_.closeRequests > closesSeen_) {
    // Yes on the quit confirmation: the child starts the game again, with what was saved.
    ++result_.restarts;
    if (options_.record) {
      // The frames up to the close must stand before the restart line, or the replay would leave
      // the old world too early.
      flushFrames(result_.replay, pendingFrames_, true);
      result_.replay += fmt::format("{}\n", kRestartLine);
    }
    startGame();
  }
}

void MonkeyPlayer::fail(std::string what) {
  // Only the first failure is kept, as later ones may just follow from it. A non-empty text is
  // also what stops run() and replay().
  if (!result_.failure.empty()) return;
  result_.failure = fmt::format("seed {}, event {}, frame {}, scene \"{}\": {}", options_.seed, eventIndex_,
                                result_.framesRun, sceneName(), what);
  result_.failedAtEvent = eventIndex_;
}

MonkeyResult MonkeyPlayer::run() {
  startGame();
  // The failure is tested before each event, so one found during the start sends none. The event
  // that fails is still counted as sent.
  for (eventIndex_ = 0; eventIndex_ < options_.events && result_.failure.empty(); ++eventIndex_) {
    sendOneEvent();
    ++result_.eventsSent;
    // Called before the checks, so whatever the hook does to the world or the store is checked
    // with this same event.
    if (options_.afterEvent) options_.afterEvent(*world_, eventIndex_);
    checkAfterEvent();
  }
  // Frames stepped after the last input have no later line to write them out; without this a
  // failure during a final pause would lie beyond the script's end.
  flushFrames(result_.replay, pendingFrames_, options_.record);
  finishFigures();
  return result_;
}

void MonkeyPlayer::finishFigures() {
  result_.stateHash = stateHash(store_.inner(), *world_);
  result_.storeWrites = store_.writes();
  result_.changingWrites = store_.inner().changingWrites();
  result_.giftGrants = 0;
  for (const auto& [scene, grants] : store_.grantsByScene()) result_.giftGrants += grants;
  result_.itemsDone = 0;
  result_.giftsOwned = 0;
  // Counted from the store as it stands, so items and gifts that came with the preset are
  // included.
  for (const auto& [key, good] : keptKeys()) {
    if (!store_.stringEquals(key, good)) continue;
    ++(good == model::values::DONE ? result_.itemsDone : result_.giftsOwned);
  }
}

MonkeyResult MonkeyPlayer::replay(std::string_view script) {
  // Recording is off while the script plays, so the replayed input is not written down again; the
  // old setting comes back at the end.
  const bool record = std::exchange(options_.record, false);
  startGame();
  std::istringstream lines{std::string(script)};
  std::string line;
  while (std::getline(lines, line) && result_.failure.empty()) {
    // Restarts follow the script's lines and not the device's close requests. The count must rise
    // first here too, so that each world gets the seed it had in the recorded play.
    if (line == kRestartLine) {
      ++result_.restarts;
      startGame();
      continue;
    }
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "frames") {
      int frames = 0;
      words >> frames;
      // step() brings the gate and link checks with it; the store checks of checkAfterEvent() are
      // not part of a replay.
      for (int i = 0; i < frames; ++i) step();
      continue;
    }
    if (command != "queue") continue;
    std::string kind;
    words >> kind;
    // Takes the next word of the line, so the words before the point must be read first, as the
    // touch branch does with finger and phase.
    auto readPoint = [&words] {
      std::string point;
      words >> point;
      float x = 0.0f;
      float y = 0.0f;
      // Numbers that cannot be read leave x and y at 0.
      std::sscanf(point.c_str(), "@%f,%f", &x, &y);
      return engine::Vec2{x, y};
    };
    if (kind == "pointer-move") world_->input().queuePointerMove(readPoint());
    if (kind == "pointer-down") world_->input().queuePointerDown(readPoint());
    if (kind == "pointer-up") world_->input().queuePointerUp(readPoint());
    if (kind == "back") world_->input().queueBackKey();
    if (kind == "touch") {
      int finger = 0;
      std::string phase;
      words >> finger >> phase;
      world_->input().queueTouch(finger, phaseOf(phase), readPoint());
    }
  }
  options_.record = record;
  finishFigures();
  return result_;
}

// Boils the store and the visible world down to one number, so that two plays can be compared by
// it: equal states give equal hashes.
std::uint64_t MonkeyPlayer::stateHash(const engine::MemoryProgressStore& store, const engine::World& world) {
  std::vector<const std::pair<const std::string, engine::StoreValue>*> entries;
  for (const auto& entry : store.values()) entries.push_back(&entry);
  // Sorted by key because the hash depends on order, and the order in which the store lists its
  // entries should not count.
  std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const auto* entry : entries) {
    hash = fnv(hash, entry->first);
    // The type goes in as well: the integer 0 and the float 0.0 are the same four zero bytes and
    // would otherwise hash alike.
    const std::size_t type = entry->second.index();
    hash = fnv(hash, &type, sizeof type);
    std::visit(
        [&hash](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            hash = fnv(hash, value);
          } else {
            hash = fnv(hash, &value, sizeof value);
          }
        },
        entry->second);
  }
  for (const auto& object : world.objects()) {
    // Hidden objects are left out, so a difference in them shows only through the store or once
    // they appear.
    if (!object->activeInHierarchy()) continue;
    hash = fnv(hash, object->name());
    const engine::Vec3 place = object->transform().position();
    // The exact bits are hashed without rounding, so the smallest drift in a position changes the
    // result. Objects are taken in the world's own order, which counts too.
    const std::array<std::uint32_t, 3> bits{std::bit_cast<std::uint32_t>(place.x), std::bit_cast<std::uint32_t>(place.y),
                                            std::bit_cast<std::uint32_t>(place.z)};
    hash = fnv(hash, bits.data(), sizeof bits);
  }
  hash = fnv(hash, world.activeSceneName());
  return hash;
}

}  // namespace reliability
