#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/game_time.hpp"
#include "engine/random.hpp"

namespace engine {

class AudioBackend;
class Camera;
class Canvas;
class Collider2D;
class DeviceServices;
class Input;
class ProgressStore;
class Tweens;

// A scene is a function that creates its objects.
using SceneBuilder = std::function<void(World&)>;
// A stored template: fills the root of a new copy with children and behaviours.
using TemplateBuilder = std::function<void(GameObject& root)>;

struct SceneEntry {
  int buildIndex = 0;
  std::string name;
  SceneBuilder build;
};

// A background scene load. It completes after at least one frame: the scene is switched at the
// end of the frame after the request, and the load then reads as done.
class SceneLoad {
public:
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] float progress() const { return done_ ? 1.0f : 0.0f; }

private:
  friend class World;
  bool done_ = false;
};

// The services a world talks to. The store must be given and outlive the world; the device and
// audio left empty are replaced by headless defaults that the world owns: a recording device and
// a silent audio backend.
struct WorldServices {
  ProgressStore* store = nullptr;
  DeviceServices* device = nullptr;
  AudioBackend* audio = nullptr;
  std::uint64_t randomSeed = 0x7eec0u;
};

// The whole running game: its objects, clocks, scenes, timed calls, routines, tweens and input.
// `step` runs one frame; see docs/architecture.md for the order of its passes.
class World {
public:
  explicit World(WorldServices services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- The frame ----
  // Runs one frame of `unscaledSeconds` of real time.
  void step(float unscaledSeconds);
  [[nodiscard]] const GameTime& time() const { return time_; }
  void setTimeScale(float scale);
  [[nodiscard]] bool inFrame() const { return inFrame_; }

  // ---- Objects ----
  // New objects join the scene when the frame ends (or at the next settle outside a frame):
  // until then they are not found, updated or hooked, but can be filled in.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Marks the object and everything below it for destruction at the end of the frame.
  void destroy(GameObject& object);
  // Keeps the object's root, and everything below it, across scene loads.
  void keepAcrossLoads(GameObject& object);
  // Takes in every object created since the last frame and runs their created and enabled hooks.
  // Scene loads and `step` do this themselves; tests call it after building objects by hand.
  void settle();

  void registerTemplate(std::string name, TemplateBuilder build);
  // A copy of a stored template under `parent`, named "<template name>(Clone)"; nullptr (and a
  // debug line) when no template has that name.
  GameObject* instantiate(std::string_view templateName, GameObject* parent = nullptr);

  // Lookups find active objects only, in creation order; objects kept across loads included.
  [[nodiscard]] GameObject* find(std::string_view name) const;
  [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  [[nodiscard]] T* findBehaviour() const;
  template <class T>
  void findBehaviours(std::vector<T*>& out, bool includeInactive = false) const;
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The colliders on the objects above, in the same order (objects in creation order, each
  // object's colliders in the order attached), on or off: what a press is tested against.
  [[nodiscard]] const std::vector<Collider2D*>& colliders() const { return colliders_; }
  // The cameras, listed the same way: where the main camera is looked for.
  [[nodiscard]] const std::vector<Camera*>& cameras() const { return cameras_; }
  // The canvases, listed the same way: where the user interface is drawn from and hit-tested.
  [[nodiscard]] const std::vector<Canvas*>& canvases() const { return canvases_; }

  // ---- Scenes ----
  void setBuildList(std::vector<SceneEntry> entries);
  // Loads at once: the switch happens at the end of the current frame, or right away when
  // called outside a frame. Unknown scenes change nothing and write a debug line.
  void loadScene(int buildIndex);
  void loadScene(std::string_view name);
  // Loads in the background; poll the handle. Unknown scenes give a handle that never completes.
  std::shared_ptr<const SceneLoad> loadSceneAsync(int buildIndex);
  [[nodiscard]] const std::string& activeSceneName() const { return activeScene_.name; }
  [[nodiscard]] int activeSceneBuildIndex() const { return activeScene_.buildIndex; }

  // ---- Services ----
  [[nodiscard]] ProgressStore& store() const { return *store_; }
  [[nodiscard]] DeviceServices& device() const { return *device_; }
  [[nodiscard]] AudioBackend& audio() const { return *audio_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Input& input() const { return *input_; }
  [[nodiscard]] Tweens& tweens() const { return *tweens_; }

private:
  friend class Behaviour;
  friend class GameObject;

  struct TimedCall {
    double dueTime;
    std::uint64_t sequence;
    Handle<Behaviour> target;
    std::size_t callIndex;
  };
  // A routine and a copy of what it waits for, taken each time it suspends, so that the routine
  // pass reads the routine's own frame only to resume it or to ask its condition.
  struct RunningRoutine {
    Routine::Handle coroutine;
    Handle<Behaviour> owner;
    bool finished = false;
    RoutineWait::Kind waitKind = RoutineWait::Kind::Frame;
    std::uint64_t waitFrame = 0;
    double waitDueTime = 0.0;

    void noteWait() {
      const RoutineWait& wait = coroutine.promise().wait;
      waitKind = wait.kind;
      waitFrame = wait.frame;
      waitDueTime = wait.dueTime;
    }
  };
  struct PendingLoad {
    SceneEntry entry;
    std::shared_ptr<SceneLoad> handle;  // empty for a load at once
    std::uint64_t requestFrame = 0;
  };
  struct ActiveScene {
    int buildIndex = -1;
    std::string name;
  };

  // Frame passes, in order.
  void beginFrame(float unscaledSeconds);
  void runDueTimedCalls();
  void runStarts();
  void runPass(TickPass pass);
  void runRoutines();
  void endFrame();

  // Lifecycle plumbing used by GameObject and Behaviour.
  void settleAll();
  [[nodiscard]] bool loadIsDue() const;
  void takeInPending();
  void takeIn(Behaviour& behaviour);
  // Lists a behaviour among those of its class, and a collider, a camera or a canvas among the
  // world's, in object order.
  void listComponent(Behaviour& behaviour);
  void destroyMarked();
  void destroyNow(GameObject& object);
  void dropPendingUnderDying();
  void switchScene(PendingLoad load);
  void onBehaviourAttached(Behaviour& behaviour);
  // A behaviour that has not started may be able to start now (it was taken in, switched on, or
  // its object activated): the next start pass looks at the waiting ones again.
  void noteStartsMayBeDue() { startsMayBeDue_ = true; }
  void scheduleCall(Behaviour& behaviour, std::size_t callIndex, float seconds);
  void cancelCalls(const Behaviour& behaviour, std::optional<std::size_t> callIndex);
  [[nodiscard]] bool hasPendingCall(const Behaviour& behaviour, std::size_t callIndex) const;
  void startRoutine(Behaviour& owner, Routine routine);
  void stopRoutines(const Behaviour& owner);
  void requestLoad(const SceneEntry* entry, std::shared_ptr<SceneLoad> handle, std::string_view what);
  [[nodiscard]] const SceneEntry* entryByIndex(int buildIndex) const;
  [[nodiscard]] const SceneEntry* entryByName(std::string_view name) const;
  [[nodiscard]] static bool isFindable(const GameObject& object);
  [[nodiscard]] const std::vector<Behaviour*>& listOfClass(const char* madeAs) const;
  // The update pass's test, inline: it runs for every behaviour in every frame.
  [[nodiscard]] static bool isUpdatable(const Behaviour& behaviour);

  std::unique_ptr<DeviceServices> ownedDevice_;
  std::unique_ptr<AudioBackend> ownedAudio_;
  ProgressStore* store_;
  DeviceServices* device_;
  AudioBackend* audio_;
  Random random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Tweens> tweens_;

  GameTime time_;
  double levelLoadTime_ = 0.0;
  bool sceneJustLoaded_ = true;
  bool inFrame_ = false;
  bool settling_ = false;  // taking in, destroying or switching scenes: loads asked for now wait

  std::vector<std::unique_ptr<GameObject>> objects_;        // live, in creation order
  std::vector<std::unique_ptr<GameObject>> pendingObjects_; // created, not yet taken in
  std::vector<Behaviour*> pendingBehaviours_;               // attached to live objects, not yet taken in
  std::vector<Behaviour*> attaching_;                       // the batch being taken in; kept for its room
  std::vector<Collider2D*> colliders_;                      // on live objects, in their order
  std::vector<Camera*> cameras_;                            // on live objects, in their order
  std::vector<Canvas*> canvases_;                           // on live objects, in their order
  // Every behaviour on a live object, by the class it was made as, each list in object order.
  std::unordered_map<const char*, std::vector<Behaviour*>> byClass_;
  std::uint64_t nextCreation_ = 0;
  std::array<std::vector<Behaviour*>, kTickPassCount> passes_;
  // Per pass, in the same order, the behaviours taken in that have not started yet: the start pass
  // walks these instead of every behaviour of the scene.
  std::array<std::vector<Behaviour*>, kTickPassCount> unstarted_;
  // False once a start pass has left only behaviours that cannot start (switched off, or on an
  // inactive object, as the gifts of a closed panel are), until something may change that.
  bool startsMayBeDue_ = false;
  bool anyMarkedForDestroy_ = false;

  std::vector<TimedCall> timedCalls_;  // a min-heap on (dueTime, sequence)
  std::vector<TimedCall> dueScratch_;
  std::uint64_t nextCallSequence_ = 0;

  std::vector<RunningRoutine> routines_;

  std::vector<SceneEntry> buildList_;
  std::vector<std::pair<std::string, TemplateBuilder>> templates_;
  std::optional<PendingLoad> pendingLoad_;
  ActiveScene activeScene_;
};

// A final class is looked up in the world's list of that class, which holds its behaviours in
// the order a walk over the objects would meet them; any other class by that walk.
template <class T>
T* World::findBehaviour() const {
  if constexpr (std::is_final_v<T>) {
    for (Behaviour* behaviour : listOfClass(&detail::kBehaviourClass<std::remove_cv_t<T>>)) {
      if (isFindable(*behaviour->owner_) && !behaviour->destroyed()) return static_cast<T*>(behaviour);
    }
  } else {
    for (const auto& object : objects_) {
      if (!isFindable(*object)) continue;
      if (T* found = object->getBehaviour<T>()) return found;
    }
  }
  return nullptr;
}

template <class T>
void World::findBehaviours(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  auto skipped = [includeInactive](const GameObject& object) {
    return object.pendingDestroy() || (!includeInactive && !object.activeInHierarchy());
  };
  if constexpr (std::is_final_v<T>) {
    for (Behaviour* behaviour : listOfClass(&detail::kBehaviourClass<std::remove_cv_t<T>>)) {
      if (!skipped(*behaviour->owner_) && !behaviour->destroyed()) out.push_back(static_cast<T*>(behaviour));
    }
  } else {
    for (const auto& object : objects_) {
      if (skipped(*object)) continue;
      for (const auto& behaviour : object->behaviours()) {
        if (auto* typed = behaviourAs<T>(behaviour.get()); typed && !behaviour->destroyed()) out.push_back(typed);
      }
    }
  }
}

}  // namespace engine
