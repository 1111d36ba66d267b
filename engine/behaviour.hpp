#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
class ProgressStore;
struct GameTime;

// Which per-frame pass of the world a behaviour's update belongs to. The game's behaviours all
// run in the update pass; the engine's own animators and media players step in later passes
// (see docs/architecture.md for the frame order).
enum class TickPass : std::uint8_t { Update, Animation, Media };
inline constexpr std::size_t kTickPassCount = 3;

namespace detail {
// One address per behaviour class. A behaviour remembers the class it was made as, so that
// looking for a final class (which every game behaviour and engine component is) compares one
// pointer where dynamic_cast would walk the class's type information and compare its names.
template <class T>
inline constexpr char kBehaviourClass = 0;
}  // namespace detail

// The base of every behaviour. The hooks run in this order:
//   onCreate   once, when the object is first active in the hierarchy;
//   onEnable   on every activation (right after onCreate the first time);
//   onStart    once, before the behaviour's first update;
//   onUpdate   every frame while the behaviour is enabled and its object active;
//   onDisable  when the behaviour is switched off or its object deactivated;
//   onDestroy  once, when the object is destroyed (only if onCreate ran).
// Press and release reach every enabled behaviour of an active object whose collider was hit.
class Behaviour {
public:
  explicit Behaviour(TickPass pass = TickPass::Update) : pass_(pass) {}
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  [[nodiscard]] bool enabled() const { return flags_.enabled; }
  // Switching off a behaviour stops its updates and input hooks; its routines and timed calls go on.
  void setEnabled(bool enabled);
  // Inline: the start pass, input and many components ask it for every behaviour they look at.
  [[nodiscard]] bool isActiveAndEnabled() const {
    return flags_.enabled && !flags_.destroyed && owner_ && flags_.ownerActive;
  }
  [[nodiscard]] bool destroyed() const { return flags_.destroyed; }
  // False once the world has found that the behaviour keeps the empty default update (see
  // onUpdate), and so no longer calls it.
  [[nodiscard]] bool updatesEachFrame() const { return !updatesNothing_; }

  [[nodiscard]] GameObject& gameObject() const;
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] ProgressStore& store() const;
  [[nodiscard]] const GameTime& time() const;
  [[nodiscard]] Handle<Behaviour> handle() const { return Handle<Behaviour>(id_); }
  [[nodiscard]] TickPass tickPass() const { return pass_; }
  // True when the behaviour was made as exactly the class T.
  template <class T>
  [[nodiscard]] bool madeAs() const {
    return madeAs_ == &detail::kBehaviourClass<std::remove_cv_t<T>>;
  }

  // Timed calls by name: an operation registered here runs once, `seconds` of game time after
  // `invoke`. Several pending calls of one name all run. They survive deactivation and end with
  // the object.
  void invoke(std::string_view name, float seconds);
  void cancelInvoke(std::string_view name);
  [[nodiscard]] bool isInvoking(std::string_view name) const;

  // Starts a routine now: it runs until its first wait at once. It ends when the object is
  // deactivated or destroyed.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  // The input system delivers a collider's press and release through these; a switched-off
  // behaviour, an inactive object or a behaviour not yet taken in (attached this frame) gets
  // neither.
  void deliverPress();
  void deliverRelease();

protected:
  virtual void onPress() {}
  virtual void onRelease() {}
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // Does nothing, and marks the behaviour as one without an update of its own: the world calls it
  // once and then leaves the behaviour out of its update pass (most components, sprites, images,
  // buttons, colliders, never update). An override is called every frame; it never calls this.
  virtual void onUpdate();
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Makes an operation reachable by a timed call of this name; behaviours register theirs in
  // their constructor.
  void registerCall(std::string name, std::function<void()> operation);

private:
  friend class World;
  friend class GameObject;

  struct NamedCall {
    std::string name;
    std::function<void()> operation;
  };

  [[nodiscard]] std::size_t callIndex(std::string_view name) const;
  // The hooks as the world fires them: each guarded, so an error in one behaviour never crosses
  // the frame loop. (The update pass guards onUpdate itself, inline.)
  void fireCreate();
  void fireEnable();
  void fireStart();
  void fireDisable();
  void fireDestroy();

  // The four flags the update pass tests, side by side, so that it tests them as one word; they
  // come first, and share the first sixteen bytes of the behaviour with the pointer its call
  // goes through: one cache line a call. Those only the lifecycle reads share one byte, so that
  // the behaviour stays small (a scene holds hundreds).
  struct PassFlags {
    bool enabled = true;
    bool started = false;
    bool destroyed = false;
    // The owner's activeInHierarchy, kept here by the owner beside the behaviour's own flags, so
    // that the update pass reads the behaviour alone.
    bool ownerActive = true;
  };
  PassFlags flags_;
  bool updatesNothing_ = false;  // its onUpdate is this class's own, which does nothing
  bool takenIn_ : 1 = false;     // the world has taken the behaviour in; hooks may run
  bool created_ : 1 = false;
  bool enabledHookRan_ : 1 = false;  // onEnable ran without a matching onDisable yet
  TickPass pass_;
  GameObject* owner_ = nullptr;
  // The owner's world, kept here so that the clocks and the store, which updates read every
  // frame, are reached without touching the owner.
  World* world_ = nullptr;
  const char* madeAs_ = nullptr;  // the class it was made as (see detail::kBehaviourClass)
  HandleRegistry::Id id_;
  std::vector<NamedCall> calls_;
};

// The behaviour as a T, or nullptr, as dynamic_cast answers; a final T, which nothing derives
// from, is told by the class the behaviour was made as.
template <class T>
[[nodiscard]] T* behaviourAs(Behaviour* behaviour) {
  if constexpr (std::is_final_v<T> && requires { static_cast<T*>(behaviour); }) {
    return behaviour && behaviour->madeAs<T>() ? static_cast<T*>(behaviour) : nullptr;
  } else {
    return dynamic_cast<T*>(behaviour);
  }
}

}  // namespace engine
