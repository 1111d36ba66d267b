#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An event the scene wires to operations of behaviours. Listeners run in the order attached;
// a listener attached while the event is being raised first runs at the next raise.
template <class... Args>
class Event {
public:
  using Listener = std::function<void(Args...)>;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void clear() { listeners_.clear(); }
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

  void raise(Args... args) const {
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) listeners_[i](args...);
  }

private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
