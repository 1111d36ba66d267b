#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace engine {

// An event the scene wires to operations of behaviours. Listeners run in the order attached.
// A listener may attach more listeners or clear the event while it runs: one attached during a
// raise first runs at the next raise, and a clear takes effect once the raise is over. Listeners
// sit in a deque so that attaching never moves the one that is running.
template <class... Args>
class Event {
public:
  using Listener = std::function<void(Args...)>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void clear() {
    if (raising_ > 0) {
      clearAfterRaise_ = true;
    } else {
      listeners_.clear();
    }
  }
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

  // A listener that throws ends the raise; the error goes on to the caller's guard, and the
  // event is left as usable as after a normal raise.
  void raise(Args... args) {
    const std::size_t count = listeners_.size();
    const RaiseScope scope(*this);
    for (std::size_t i = 0; i < count && !clearAfterRaise_; ++i) listeners_[i](args...);
  }

private:
  class RaiseScope {
  public:
    explicit RaiseScope(Event& event) : event_(event) { ++event_.raising_; }
    ~RaiseScope() {
      --event_.raising_;
      if (event_.raising_ == 0 && event_.clearAfterRaise_) {
        event_.clearAfterRaise_ = false;
        event_.listeners_.clear();
      }
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

  private:
    Event& event_;
  };

  std::deque<Listener> listeners_;
  int raising_ = 0;
  bool clearAfterRaise_ = false;
};

}  // namespace engine
