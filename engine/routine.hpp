#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class World;

// What a suspended routine waits for. The world checks it once per frame, in the routine pass.
struct RoutineWait {
  enum class Kind : std::uint8_t { Frame, Seconds, Condition };
  Kind kind = Kind::Frame;
  std::uint64_t frame = 0;     // every kind: resume in a later frame than this one
  double dueTime = 0.0;        // Seconds: resume once game time has reached this
  std::function<bool()> condition;  // Condition: resume in the first frame it holds
};

// A routine is a C++20 coroutine owned by a behaviour: it can wait seconds of game time, one
// frame, or until a condition holds. Write one as a member function returning Routine and hand
// it to Behaviour::startRoutine.
class [[nodiscard]] Routine {
public:
  struct promise_type {
    World* world = nullptr;
    RoutineWait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Routine frames come from a pool of the thread's own, by size: a scene that starts a routine
    // on every tap or timed call allocates nothing once each size has been used once.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
double routineNow(const World& world);
std::uint64_t routineFrame(const World& world);
}  // namespace detail

// co_await waitSeconds(1.5f): resumes once 1.5 s of game time have passed (frozen while the time
// scale is 0).
struct WaitSeconds {
  float seconds;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    // A wait of 0 s still lasts until the next frame.
    promise.wait = {RoutineWait::Kind::Seconds, detail::routineFrame(*promise.world),
                    detail::routineNow(*promise.world) + seconds, {}};
  }
  void await_resume() const noexcept {}
};

// co_await nextFrame(): resumes in the next frame.
struct WaitFrame {
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.wait = {RoutineWait::Kind::Frame, detail::routineFrame(*promise.world), 0.0, {}};
  }
  void await_resume() const noexcept {}
};

// co_await waitUntil(condition): checks once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) {
    auto& promise = handle.promise();
    promise.wait = {RoutineWait::Kind::Condition, detail::routineFrame(*promise.world), 0.0, std::move(condition)};
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }
// GCC 12 destroys a temporary of a co_await expression twice when the routine is destroyed while
// it waits there, so a condition written in place may capture only what needs no destruction
// (`this`, pointers, numbers). State the condition needs lives in the behaviour.
template <class Condition>
WaitUntil waitUntil(Condition&& condition) {
  static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                "a routine's wait condition may capture only this, pointers and numbers");
  return {std::function<bool()>(std::forward<Condition>(condition))};
}

}  // namespace engine
