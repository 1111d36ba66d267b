#include "engine/world.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/device.hpp"
#include "engine/guarded.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace engine {
namespace {

// Game time is summed frame by frame; a due time this close to the clock counts as reached, so a
// call 1 s ahead falls in the frame that reaches 1 s however the frame lengths round.
constexpr double kTimeTolerance = 1e-6;

// Hook cascades (a destroy hook that destroys, a created object that creates) settle within
// this many rounds in any sane scene; more means a loop in the scene's logic.
constexpr int kMaxSettleRounds = 64;

bool callLater(const auto& a, const auto& b) {
  return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.sequence > b.sequence;
}

}  // namespace

World::World(WorldServices services)
    : store_(services.store),
      device_(services.device),
      audio_(services.audio),
      random_(services.randomSeed),
      input_(std::make_unique<Input>()),
      tweens_(std::make_unique<Tweens>()) {
  assert(store_ && "a world needs a progress store");
  if (!device_) {
    ownedDevice_ = std::make_unique<RecordingDevice>();
    device_ = ownedDevice_.get();
  }
  if (!audio_) {
    ownedAudio_ = std::make_unique<SilentAudio>();
    audio_ = ownedAudio_.get();
  }
}

World::~World() {
  // The run ends without hooks: behaviours may refer to things their owner has already let go
  // (the test, the frontend), and nothing of the game's progress waits for an exit hook, since
  // every change is written when it happens. Routine frames go first, then the objects.
  for (RunningRoutine& routine : routines_) routine.coroutine.destroy();
  routines_.clear();
  store_->flush();
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::step(float unscaledSeconds) {
  assert(!inFrame_ && "step is called from inside a frame");
  inFrame_ = true;
  beginFrame(unscaledSeconds);
  runGuarded("input", [this] { input_->beginFrame(*this); });
  runDueTimedCalls();
  runStarts();
  runPass(TickPass::Update);
  runRoutines();
  runGuarded("tweens", [this] { tweens_->advance(*this, time_.deltaTime); });
  runPass(TickPass::Animation);
  runPass(TickPass::Media);
  endFrame();
  inFrame_ = false;
}

void World::setTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    debugLog("a time scale that is not a finite number was ignored");
    return;
  }
  time_.timeScale = std::max(0.0f, scale);
}

void World::beginFrame(float unscaledSeconds) {
  // A frame of no real length stands in for a broken clock reading, so no clock becomes NaN.
  const float real = std::isfinite(unscaledSeconds) ? std::max(0.0f, unscaledSeconds) : 0.0f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.deltaTime = real * time_.timeScale;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;
  if (sceneJustLoaded_) {
    levelLoadTime_ = time_.time;
    sceneJustLoaded_ = false;
  }
  time_.timeSinceLevelLoad = time_.time - levelLoadTime_;
  takeInPending();
}

void World::runDueTimedCalls() {
  dueScratch_.clear();
  while (!timedCalls_.empty() && timedCalls_.front().dueTime <= time_.time + kTimeTolerance) {
    std::pop_heap(timedCalls_.begin(), timedCalls_.end(), [](const auto& a, const auto& b) { return callLater(a, b); });
    dueScratch_.push_back(timedCalls_.back());
    timedCalls_.pop_back();
  }
  // Calls scheduled by these calls go into the heap, not into this frame's list.
  for (const TimedCall& call : dueScratch_) {
    Behaviour* target = call.target.get();
    if (!target || target->flags_.destroyed) continue;
    runGuarded(target->calls_[call.callIndex].name, [&] { target->calls_[call.callIndex].operation(); });
  }
}

void World::runStarts() {
  if (!startsMayBeDue_) return;
  startsMayBeDue_ = false;  // a start hook that makes another behaviour startable sets it again
  for (auto& list : unstarted_) {
    if (list.empty()) continue;
    const std::size_t count = list.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* behaviour = list[i];
      if (behaviour->flags_.started || !behaviour->isActiveAndEnabled()) continue;
      behaviour->fireStart();
      anyStarted = true;
    }
    // One that is inactive now waits here for a later frame.
    if (anyStarted) std::erase_if(list, [](const Behaviour* b) { return b->flags_.started; });
  }
}

bool World::isUpdatable(const Behaviour& behaviour) {
  // Started, switched on, not destroyed, its object active: the four flags as one word.
  constexpr auto kUpdatable = std::bit_cast<std::uint32_t>(
      Behaviour::PassFlags{.enabled = true, .started = true, .destroyed = false, .ownerActive = true});
  return std::bit_cast<std::uint32_t>(behaviour.flags_) == kUpdatable;
}

void World::runPass(TickPass pass) {
  auto& list = passes_[static_cast<std::size_t>(pass)];
  const std::size_t count = list.size();  // behaviours taken in later join at the end of the frame
  bool anyUpdatesNothing = false;
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = list[i];
    if (!isUpdatable(*behaviour)) continue;
    runGuarded("onUpdate", [behaviour] { behaviour->onUpdate(); });
    anyUpdatesNothing = anyUpdatesNothing || behaviour->updatesNothing_;
  }
  // Those whose update turned out to be the empty default are never walked again.
  if (anyUpdatesNothing) std::erase_if(list, [](const Behaviour* b) { return b->updatesNothing_; });
}

void World::runRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].finished) continue;
    if (!routines_[i].owner.get()) {
      routines_[i].finished = true;
      continue;
    }
    // A condition or a resumed routine may start others, which go at the end of the list and may
    // move it: the routine is named by its place once the scene's code has run.
    const RunningRoutine& routine = routines_[i];
    Routine::Handle coroutine = routine.coroutine;
    if (time_.frameCount <= routine.waitFrame) continue;
    bool ready = true;
    if (routine.waitKind == RoutineWait::Kind::Seconds) {
      ready = time_.time + kTimeTolerance >= routine.waitDueTime;
    } else if (routine.waitKind == RoutineWait::Kind::Condition) {
      ready = false;
      const RoutineWait& wait = coroutine.promise().wait;
      runGuarded("routine condition", [&] { ready = !wait.condition || wait.condition(); });
    }
    if (!ready) continue;
    coroutine.resume();  // a routine's own errors end it inside the promise
    if (coroutine.done()) {
      routines_[i].finished = true;
    } else {
      routines_[i].noteWait();
    }
  }
  std::erase_if(routines_, [](RunningRoutine& routine) {
    if (routine.finished) routine.coroutine.destroy();
    return routine.finished;
  });
}

void World::endFrame() {
  settleAll();
  store_->endFrame();
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject& World::createObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref.creation_ = nextCreation_++;
  if (parent) ref.setParent(parent, false);
  pendingObjects_.push_back(std::move(object));
  return ref;
}

void World::onBehaviourAttached(Behaviour& behaviour) {
  // Behaviours of an object that is not live yet are taken in with it.
  if (!behaviour.owner_->live_) return;
  pendingBehaviours_.push_back(&behaviour);
  // A collider, camera or canvas counts from now on, as its live object does.
  listComponent(behaviour);
}

namespace {

// Puts the component after every one of the same or an earlier object: the lists keep the order
// in which a walk over the objects and their behaviours would meet them.
template <class T>
void insertInObjectOrder(std::vector<T*>& list, T& component, std::uint64_t creation, auto creationOf) {
  const auto place = std::upper_bound(list.begin(), list.end(), creation,
                                      [&](std::uint64_t c, const T* listed) { return c < creationOf(*listed); });
  list.insert(place, &component);
}

}  // namespace

void World::listComponent(Behaviour& behaviour) {
  const std::uint64_t creation = behaviour.owner_->creation_;
  auto creationOf = [](const Behaviour& listed) { return listed.owner_->creation_; };
  if (auto* collider = behaviourAs<Collider2D>(&behaviour)) insertInObjectOrder(colliders_, *collider, creation, creationOf);
  if (auto* camera = behaviourAs<Camera>(&behaviour)) insertInObjectOrder(cameras_, *camera, creation, creationOf);
  if (auto* canvas = behaviourAs<Canvas>(&behaviour)) insertInObjectOrder(canvases_, *canvas, creation, creationOf);
  insertInObjectOrder(byClass_[behaviour.madeAs_], behaviour, creation, creationOf);
}

void World::settle() {
  assert(!inFrame_ && "settle is for building outside a frame; a frame settles itself at its end");
  settleAll();
}

void World::settleAll() {
  // A hook of this round (a created object that loads a scene, a destroy hook that creates) only
  // queues its change; the next round carries it out, so no list is changed under a running loop.
  const bool outer = !settling_;
  settling_ = true;
  for (int round = 0; round < kMaxSettleRounds; ++round) {
    takeInPending();
    destroyMarked();
    if (loadIsDue()) {
      PendingLoad load = std::move(*pendingLoad_);
      pendingLoad_.reset();
      switchScene(std::move(load));
      continue;
    }
    if (pendingObjects_.empty() && pendingBehaviours_.empty() && !anyMarkedForDestroy_) break;
  }
  if (outer) settling_ = false;
}

bool World::loadIsDue() const {
  if (!pendingLoad_) return false;
  // A background load switches at the end of a frame after the one that asked for it.
  return !pendingLoad_->handle || (inFrame_ && time_.frameCount > pendingLoad_->requestFrame);
}

void World::takeInPending() {
  while (!pendingObjects_.empty() || !pendingBehaviours_.empty()) {
    // Take the batch out first: hooks of this batch may create the next one.
    const std::size_t firstNew = objects_.size();
    for (auto& object : pendingObjects_) {
      object->live_ = true;
      for (const auto& behaviour : object->behaviours_) {
        takeIn(*behaviour);
        listComponent(*behaviour);
      }
      objects_.push_back(std::move(object));
    }
    pendingObjects_.clear();
    const std::size_t newObjectsEnd = objects_.size();

    // The batch's list keeps its room from one take-in to the next, so that attaching a behaviour
    // during play costs no allocation once the scene has run a while.
    std::vector<Behaviour*> attached = std::move(attaching_);
    attached.clear();
    attached.swap(pendingBehaviours_);
    for (Behaviour* behaviour : attached) takeIn(*behaviour);

    for (std::size_t i = firstNew; i < newObjectsEnd; ++i) {
      GameObject& object = *objects_[i];
      const std::size_t count = object.behaviours_.size();
      for (std::size_t b = 0; b < count && object.activeInHierarchy(); ++b) {
        Behaviour& behaviour = *object.behaviours_[b];
        if (!behaviour.takenIn_) continue;
        behaviour.fireCreate();
        behaviour.fireEnable();
      }
    }
    for (Behaviour* behaviour : attached) {
      if (!behaviour->owner_->activeInHierarchy() || behaviour->flags_.destroyed) continue;
      behaviour->fireCreate();
      behaviour->fireEnable();
    }
    attached.clear();
    attaching_ = std::move(attached);
  }
}

void World::takeIn(Behaviour& behaviour) {
  behaviour.takenIn_ = true;
  const auto pass = static_cast<std::size_t>(behaviour.pass_);
  passes_[pass].push_back(&behaviour);
  if (!behaviour.flags_.started) {
    unstarted_[pass].push_back(&behaviour);
    noteStartsMayBeDue();
  }
}

void World::destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  anyMarkedForDestroy_ = true;
  for (GameObject* child : object.children_) destroy(*child);
}

void World::keepAcrossLoads(GameObject& object) { object.root()->keptAcrossLoads_ = true; }

void World::destroyMarked() {
  if (!anyMarkedForDestroy_) return;
  // Hooks first, for every marked object, while all of them still exist. A hook that destroys
  // another object brings it into this sweep, before anything is freed.
  while (anyMarkedForDestroy_) {
    anyMarkedForDestroy_ = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (objects_[i]->pendingDestroy_) destroyNow(*objects_[i]);
    }
  }
  // Then unlink and free them. Children are marked with their parents, so a freed object's
  // parent is either kept (and unlinks it) or freed in the same sweep.
  for (auto& object : objects_) {
    if (!object->pendingDestroy_) continue;
    if (object->parent_ && !object->parent_->pendingDestroy_) std::erase(object->parent_->children_, object.get());
    object->parent_ = nullptr;
    object->children_.clear();
  }
  // Unlinked, a dying object reads as its own flag alone until it is freed, as ever.
  for (auto& object : objects_) {
    if (object->pendingDestroy_) object->refreshActiveInHierarchy();
  }
  dropPendingUnderDying();
  // Behaviours a hook attached to a dying object go with it, never taken in.
  std::erase_if(pendingBehaviours_, [](const Behaviour* b) { return b->owner_->pendingDestroy_; });
  for (auto& list : passes_) std::erase_if(list, [](const Behaviour* b) { return b->flags_.destroyed; });
  for (auto& list : unstarted_) std::erase_if(list, [](const Behaviour* b) { return b->flags_.destroyed; });
  std::erase_if(colliders_, [](const Collider2D* c) { return c->owner_->pendingDestroy_; });
  std::erase_if(cameras_, [](const Camera* c) { return c->owner_->pendingDestroy_; });
  std::erase_if(canvases_, [](const Canvas* c) { return c->owner_->pendingDestroy_; });
  for (auto& [madeAs, list] : byClass_) std::erase_if(list, [](const Behaviour* b) { return b->owner_->pendingDestroy_; });
  std::erase_if(objects_, [](const auto& object) { return object->pendingDestroy_; });
}

void World::dropPendingUnderDying() {
  // Objects a destroy hook created under a dying parent die with it, without hooks. Marked first,
  // freed after, since a pending parent and its pending child may sit in either order.
  for (bool marked = true; marked;) {
    marked = false;
    for (const auto& object : pendingObjects_) {
      if (!object->pendingDestroy_ && object->parent_ && object->parent_->pendingDestroy_) {
        object->pendingDestroy_ = true;
        marked = true;
      }
    }
  }
  for (const auto& object : pendingObjects_) {
    if (object->pendingDestroy_ && object->parent_ && !object->parent_->pendingDestroy_) {
      std::erase(object->parent_->children_, object.get());
    }
  }
  std::erase_if(pendingObjects_, [](const auto& object) { return object->pendingDestroy_; });
}

void World::destroyNow(GameObject& object) {
  const bool wasActive = object.activeInHierarchy();
  // By index over the behaviours that were there: a hook may attach another one.
  const std::size_t count = object.behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = object.behaviours_[i].get();
    if (behaviour->flags_.destroyed || !behaviour->takenIn_) continue;
    if (wasActive) behaviour->fireDisable();
    behaviour->fireDestroy();
    behaviour->flags_.destroyed = true;
    stopRoutines(*behaviour);
  }
}

GameObject* World::instantiate(std::string_view templateName, GameObject* parent) {
  const auto found = std::find_if(templates_.begin(), templates_.end(),
                                  [&](const auto& entry) { return entry.first == templateName; });
  if (found == templates_.end()) {
    debugLog("no template named " + std::string(templateName));
    return nullptr;
  }
  GameObject& root = createObject(std::string(templateName) + "(Clone)", parent);
  runGuarded("template", [&] { found->second(root); });
  return &root;
}

void World::registerTemplate(std::string name, TemplateBuilder build) {
  templates_.emplace_back(std::move(name), std::move(build));
}

bool World::isFindable(const GameObject& object) { return object.activeInHierarchy(); }

const std::vector<Behaviour*>& World::listOfClass(const char* madeAs) const {
  static const std::vector<Behaviour*> none;
  const auto found = byClass_.find(madeAs);
  return found == byClass_.end() ? none : found->second;
}

GameObject* World::find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object->name_ == name && isFindable(*object)) return object.get();
  }
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->tag_ == tag && isFindable(*object)) return object.get();
  }
  return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& object : objects_) {
    if (object->tag_ == tag && isFindable(*object)) out.push_back(object.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Timed calls and routines

void World::scheduleCall(Behaviour& behaviour, std::size_t callIndex, float seconds) {
  timedCalls_.push_back({time_.time + std::max(0.0f, seconds), nextCallSequence_++, behaviour.handle(), callIndex});
  std::push_heap(timedCalls_.begin(), timedCalls_.end(), [](const auto& a, const auto& b) { return callLater(a, b); });
}

void World::cancelCalls(const Behaviour& behaviour, std::optional<std::size_t> callIndex) {
  const Handle<Behaviour> target = behaviour.handle();
  std::erase_if(timedCalls_, [&](const TimedCall& call) {
    return call.target == target && (!callIndex || call.callIndex == *callIndex);
  });
  std::make_heap(timedCalls_.begin(), timedCalls_.end(), [](const auto& a, const auto& b) { return callLater(a, b); });
}

bool World::hasPendingCall(const Behaviour& behaviour, std::size_t callIndex) const {
  const Handle<Behaviour> target = behaviour.handle();
  return std::any_of(timedCalls_.begin(), timedCalls_.end(),
                     [&](const TimedCall& call) { return call.target == target && call.callIndex == callIndex; });
}

void World::startRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle coroutine = routine.release();
  if (!coroutine) return;
  if (owner.flags_.destroyed || !owner.owner_->activeInHierarchy()) {
    debugLog("a routine cannot start on an inactive object: " + owner.owner_->name());
    coroutine.destroy();
    return;
  }
  coroutine.promise().world = this;
  coroutine.promise().wait = {RoutineWait::Kind::Frame, time_.frameCount, 0.0, {}};
  coroutine.resume();
  if (coroutine.done()) {
    coroutine.destroy();
    return;
  }
  routines_.push_back({coroutine, owner.handle(), false});
  routines_.back().noteWait();
}

void World::stopRoutines(const Behaviour& owner) {
  // Only marked here: the routine may be the one running right now. Its frame is freed in the
  // routine pass.
  const Handle<Behaviour> target = owner.handle();
  for (RunningRoutine& routine : routines_) {
    if (routine.owner == target) routine.finished = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::setBuildList(std::vector<SceneEntry> entries) { buildList_ = std::move(entries); }

const SceneEntry* World::entryByIndex(int buildIndex) const {
  for (const SceneEntry& entry : buildList_) {
    if (entry.buildIndex == buildIndex) return &entry;
  }
  return nullptr;
}

const SceneEntry* World::entryByName(std::string_view name) const {
  for (const SceneEntry& entry : buildList_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void World::loadScene(int buildIndex) {
  requestLoad(entryByIndex(buildIndex), nullptr, "build index " + std::to_string(buildIndex));
}

void World::loadScene(std::string_view name) { requestLoad(entryByName(name), nullptr, std::string(name)); }

std::shared_ptr<const SceneLoad> World::loadSceneAsync(int buildIndex) {
  auto handle = std::make_shared<SceneLoad>();
  requestLoad(entryByIndex(buildIndex), handle, "build index " + std::to_string(buildIndex));
  return handle;
}

void World::requestLoad(const SceneEntry* entry, std::shared_ptr<SceneLoad> handle, std::string_view what) {
  if (!entry) {
    debugLog("no scene " + std::string(what) + " in the build list");
    return;
  }
  // The latest request wins: a scene asked for later in the same frame replaces an earlier one.
  const bool atOnce = !handle;
  pendingLoad_ = PendingLoad{*entry, std::move(handle), time_.frameCount};
  if (atOnce && !inFrame_ && !settling_) settleAll();
}

void World::switchScene(PendingLoad load) {
  takeInPending();
  for (auto& object : objects_) {
    if (!object->keptAcrossLoads()) destroy(*object);
  }
  destroyMarked();
  activeScene_ = {load.entry.buildIndex, load.entry.name};
  runGuarded("scene build", [&] { load.entry.build(*this); });
  takeInPending();
  sceneJustLoaded_ = true;
  if (load.handle) load.handle->done_ = true;
}

}  // namespace engine
