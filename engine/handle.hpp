#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

// Every live object and behaviour has a slot here. A handle names a slot and the generation it
// was issued for; when the target is destroyed the slot's generation moves on, so every handle
// to it reads as empty from then on. The registry lives for the process, so a handle never
// dangles, not even after its world is gone.
class HandleRegistry {
public:
  struct Id {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    friend constexpr bool operator==(Id, Id) = default;
  };

  // Inline: every handle read goes through here, many times a frame.
  static HandleRegistry& instance() {
    static HandleRegistry registry;
    return registry;
  }

  Id add(void* target);
  void remove(Id id);
  [[nodiscard]] void* get(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
  }

private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Writes the "missing object" debug line that acting through an empty handle produces.
void logEmptyHandle(std::string_view what);

namespace detail {
template <class T>
T* castTarget(void* target) {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    return static_cast<T*>(static_cast<Behaviour*>(target));
  } else {
    static_assert(std::is_same_v<std::remove_const_t<T>, GameObject>, "handles name objects or behaviours");
    return static_cast<T*>(target);
  }
}
}  // namespace detail

// A non-owning reference to an object or a behaviour that reads as empty once its target is
// destroyed.
template <class T>
class Handle {
public:
  Handle() = default;
  explicit Handle(HandleRegistry::Id id) : id_(id) {}
  template <class U>
    requires std::derived_from<U, T>
  Handle(const Handle<U>& other) : id_(other.id()) {}  // NOLINT: widening is always safe

  [[nodiscard]] T* get() const {
    void* target = HandleRegistry::instance().get(id_);
    return target ? detail::castTarget<T>(target) : nullptr;
  }
  // The target, or nullptr after one debug line naming what was missing.
  [[nodiscard]] T* require(std::string_view what) const {
    T* target = get();
    if (!target) logEmptyHandle(what);
    return target;
  }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] HandleRegistry::Id id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Handle&, const Handle&) = default;

private:
  HandleRegistry::Id id_;
};

}  // namespace engine
