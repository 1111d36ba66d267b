/*
 * Keeps the object tree and derives state along it. World transforms are computed by recursing up
 * through the parents, while active flags are cached and pushed down to children and behaviours
 * whenever an own flag or a parent changes. setActive first refreshes the flags of the whole
 * subtree and only then runs hooks, so a hook sees the new state everywhere.
 */
#include "engine/game_object.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace engine {

// ---- Transform ----

Vec3 Transform::position() const {
  const GameObject* parent = owner_.parent();
  return parent ? parent->transform().toWorld(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const GameObject* parent = owner_.parent();
  localPosition_ = parent ? parent->transform().toLocal(world) : world;
}

Quat Transform::rotation() const {
  const GameObject* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const GameObject* parent = owner_.parent();
  // rotation() puts the parent's turn on the left, so its inverse must also be applied on the left
  // to cancel it.
  localRotation_ = parent ? parent->transform().rotation().inverse() * world : world;
}

// Multiplies the scales up the chain and ignores turns, so under a turned parent with uneven scale
// it only approximates the real stretch.
Vec3 Transform::lossyScale() const {
  const GameObject* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(Vec3 target, Vec3 up) { setRotation(Quat::lookRotation(target - position(), up)); }

Vec3 Transform::toWorld(Vec3 local) const {
  // Scale, then turn, then move: local (1, 0, 0) with scale 2, a quarter turn taking +x to +y and
  // position (5, 0, 0) gives (5, 2, 0).
  const Vec3 inParent = localRotation_.rotate(local * localScale_) + localPosition_;
  const GameObject* parent = owner_.parent();
  return parent ? parent->transform().toWorld(inParent) : inParent;
}

Vec3 Transform::toLocal(Vec3 world) const {
  const GameObject* parent = owner_.parent();
  // Undoes toWorld in reverse order: the parents first, then this object's position, turn and
  // scale.
  const Vec3 inParent = parent ? parent->transform().toLocal(world) : world;
  const Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
  // A zero scale flattens the axis; the local value along it is then taken as 0.
  auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
          divide(unrotated.z, localScale_.z)};
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), id_(HandleRegistry::instance().add(this)) {}

GameObject::~GameObject() {
  // Runs before the members are destroyed, so the registry has dropped these ids by the time the
  // behaviours' destructors run.
  for (const auto& behaviour : behaviours_) HandleRegistry::instance().remove(behaviour->id_);
  HandleRegistry::instance().remove(id_);
}

void GameObject::refreshActiveInHierarchy() {
  // Reads the parent's cached flag, so the parent must be up to date first; that is why the flag
  // is stored before the children are visited.
  const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // then nothing below it changes either
  activeInHierarchy_ = active;
  if (active) world_.noteStartsMayBeDue();
  for (const auto& behaviour : behaviours_) behaviour->flags_.ownerActive = active;
  for (GameObject* child : children_) child->refreshActiveInHierarchy();
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::keptAcrossLoads() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // Only the root's flag counts; one set on a descendant has no effect here.
  return o->keptAcrossLoads_;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  refreshActiveInHierarchy();
  // An object not yet live, or one under an inactive parent, changes its flags without running
  // hooks.
  if (!live_ || wasActive == activeInHierarchy()) return;
  if (active) {
    runActivation();
  } else {
    runDeactivation();
  }
}

void GameObject::runActivation() {
  // Hooks may add behaviours or children; those added now are taken in at the end of the frame.
  const std::size_t count = behaviours_.size();
  // Goes by index because a hook may attach a behaviour and reallocate the vector. The active test
  // is repeated because a hook may deactivate the object, which ends the pass.
  for (std::size_t i = 0; i < count && activeInHierarchy(); ++i) {
    Behaviour& behaviour = *behaviours_[i];
    if (!behaviour.takenIn_) continue;
    behaviour.fireCreate();
    behaviour.fireEnable();
  }
  for (std::size_t i = 0; i < children_.size() && activeInHierarchy(); ++i) {
    GameObject* child = children_[i];
    // This object is active here, so the child's own flag is enough to tell whether the child is.
    if (child->live_ && child->activeSelf_) child->runActivation();
  }
}

void GameObject::runDeactivation() {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour& behaviour = *behaviours_[i];
    if (!behaviour.takenIn_) continue;
    behaviour.fireDisable();
    // Done even for a switched-off behaviour, whose fireDisable does nothing, because switching
    // off leaves its routines running.
    world_.stopRoutines(behaviour);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i];
    if (child->live_ && child->activeSelf_) child->runDeactivation();
  }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  // Walks up from the new parent; meeting this object there would close a loop and make every walk
  // to the root endless.
  for (const GameObject* p = parent; p; p = p->parent_) {
    assert(p != this && "an object cannot become its own descendant");
    if (p == this) return;
  }
  // Taken while the old parent still applies. Scale is not preserved: the local scale stays, so
  // lossyScale may change with the parent.
  const Vec3 worldPosition = transform_.position();
  const Quat worldRotation = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  refreshActiveInHierarchy();
  if (keepWorldPosition) {
    transform_.setPosition(worldPosition);
    transform_.setRotation(worldRotation);
  }
  // An object placed under a parent that is on its way out goes with it.
  if (parent_ && parent_->pendingDestroy_) world_.destroy(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over the second child itself.
    if (GameObject* below = child->findChild(name)) return below;
  }
  return nullptr;
}

// Takes ownership. Owner, world, active flag and id are all set before the world is told, so it
// receives a fully linked behaviour.
void GameObject::attach(std::unique_ptr<Behaviour> behaviour) {
  behaviour->owner_ = this;
  behaviour->world_ = &world_;
  behaviour->flags_.ownerActive = activeInHierarchy_;
  behaviour->id_ = HandleRegistry::instance().add(behaviour.get());
  // The move below empties the pointer, while the behaviour itself stays at the same address.
  Behaviour& ref = *behaviour;
  behaviours_.push_back(std::move(behaviour));
  world_.onBehaviourAttached(ref);
}

}  // namespace engine
