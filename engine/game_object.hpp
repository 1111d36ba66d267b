#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace engine {

class World;
class GameObject;

// Position, turn and scale of an object, local to its parent. World values are derived through
// the parents each time they are asked for; the game's hierarchies are shallow.
class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  [[nodiscard]] Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q; }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void setRotation(Quat world);
  // The world turn about z in degrees, as a 2D editor shows it.
  [[nodiscard]] float zAngle() const { return rotation().zDegrees(); }
  [[nodiscard]] Vec3 lossyScale() const;

  // Moves by `delta` in world space.
  void translate(Vec3 delta) { setPosition(position() + delta); }
  // Turns about the object's own z axis.
  void rotateZ(float degrees) { localRotation_ = localRotation_ * Quat::aroundZ(degrees); }
  // Turns the forward axis (+z) toward a world point, with `up` as up.
  void lookAt(Vec3 target, Vec3 up = {0.0f, 1.0f, 0.0f});

  // Local point to world point and back.
  [[nodiscard]] Vec3 toWorld(Vec3 local) const;
  [[nodiscard]] Vec3 toLocal(Vec3 world) const;

  [[nodiscard]] GameObject& gameObject() const { return owner_; }

private:
  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

// A scene object: a name, a tag, an active flag, a place in the hierarchy, a transform and the
// behaviours attached to it. Objects are owned by their world; everything else refers to them
// through handles.
class GameObject final {
public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // The object's own flag, and whether it and all its parents are active. The second is kept up
  // to date as flags and parents change, since every update and every input test asks it.
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation hooks run at once, in hierarchy order (parent first); deactivation hooks too.
  void setActive(bool active);

  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
  [[nodiscard]] GameObject* root();
  // Re-parents the object. By default its world position stays; `keepWorldPosition = false`
  // keeps its local values instead.
  void setParent(GameObject* parent, bool keepWorldPosition = true);
  // The first child (depth first, the object itself excluded) with this name, active or not.
  [[nodiscard]] GameObject* findChild(std::string_view name) const;

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  [[nodiscard]] World& world() const { return world_; }
  [[nodiscard]] Handle<GameObject> handle() const { return Handle<GameObject>(id_); }

  // Attaches a new behaviour. Its created and enabled hooks run when the frame ends (or, while a
  // scene is being built, once the scene is complete), so the caller can fill its fields first.
  template <class T, class... Args>
  T& addBehaviour(Args&&... args);

  // The first behaviour of type T on this object, or nullptr.
  template <class T>
  [[nodiscard]] T* getBehaviour() const;
  // The first behaviour of type T on this object or below it (depth first), active or not.
  template <class T>
  [[nodiscard]] T* getBehaviourInChildren() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  [[nodiscard]] bool pendingDestroy() const { return pendingDestroy_; }
  [[nodiscard]] bool keptAcrossLoads() const;

private:
  friend class World;
  friend class Behaviour;

  void attach(std::unique_ptr<Behaviour> behaviour);
  // Recomputes activeInHierarchy for the object and everything below it, and hands it to their
  // behaviours; called whenever an own flag or a parent changes.
  void refreshActiveInHierarchy();
  void runActivation();
  void runDeactivation();

  // What every frame reads (the transform, the parent its world values go through, the flags)
  // comes first, side by side; names and bookkeeping follow. The behaviours come last, so that
  // they are destroyed first, while everything else of their object is still there.
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of the object and of all its parents
  bool pendingDestroy_ = false;
  bool keptAcrossLoads_ = false;
  // False until the world has taken the object in (at the end of the frame that created it).
  bool live_ = false;
  std::vector<GameObject*> children_;
  World& world_;
  std::uint64_t creation_ = 0;  // its place in the world's creation order
  std::string name_;
  std::string tag_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  HandleRegistry::Id id_;
};

template <class T, class... Args>
T& GameObject::addBehaviour(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours attach to objects");
  auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
  behaviour->Behaviour::madeAs_ = &detail::kBehaviourClass<T>;
  T& ref = *behaviour;
  attach(std::move(behaviour));
  return ref;
}

template <class T>
T* GameObject::getBehaviour() const {
  for (const auto& behaviour : behaviours_) {
    if (auto* typed = behaviourAs<T>(behaviour.get()); typed && !behaviour->destroyed()) return typed;
  }
  return nullptr;
}

template <class T>
T* GameObject::getBehaviourInChildren() const {
  if (T* own = getBehaviour<T>()) return own;
  for (const GameObject* child : children_) {
    if (T* found = child->getBehaviourInChildren<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
