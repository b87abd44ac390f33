/*
 * Attaches components, works out world transforms and passes visibility down the object tree.
 * Parents and children are linked by id and resolved through the engine at each use, so a
 * destroyed parent reads as none. World values are computed on demand from the local ones by
 * walking up the parents, while activeInHierarchy_ is cached and must be refreshed after a change
 * of flag or parent. Setters also tell the simulation when the object has a body.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/simulation.h"

namespace kick {

GameObject::GameObject(Engine& engine, ObjectId id, std::string n) : name(std::move(n)), engine_(&engine), id_(id) {}
GameObject::~GameObject() = default;

Engine& Component::engine() const { return owner_->engine(); }

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
    behaviours_.push_back(b);
    engine_->hooksStale_ = true;
  }
  if (!pointerTarget_) pointerTarget_ = dynamic_cast<PointerTarget*>(c.get());
  // Runs before the component joins components_, so get<T>() called from onAttached does not find
  // it yet.
  c->onAttached();
  components_.push_back(std::move(c));
  // A component added to a live object outside a build gets its hooks at once.
  if (!built_ || destroyed_) return;
  // A body or collider added to a live object joins the simulation at once.
  Component* added = components_.back().get();
  if (added->simulated()) engine_->simulation().attachObjects({id_});
  if (auto* b = dynamic_cast<Behaviour*>(added)) engine_->lateBehaviour(*this, *b);
}

GameObject* GameObject::parent() const { return parent_.valid() ? engine_->get(parent_) : nullptr; }

Vec3 GameObject::parentScale() const {
  GameObject* p = parent();
  return p ? p->worldScale() : Vec3{1, 1, 1};
}

GameObject::Place GameObject::parentPlace() const {
  const GameObject* p = parent();
  return p ? p->place() : Place{};
}

// Parent rotation turns no offsets here; only scale and position carry down. With the parent at x
// 10 and scale 2, a local x of 3 lands at 16.
GameObject::Place GameObject::place() const {
  Place at = parentPlace();
  at.position = {at.position.x + localPosition.x * at.scale.x, at.position.y + localPosition.y * at.scale.y,
                 at.position.z + localPosition.z * at.scale.z};
  at.scale = {at.scale.x * localScale.x, at.scale.y * localScale.y, at.scale.z * localScale.z};
  return at;
}

Vec3 GameObject::position() const {
  const Place at = parentPlace();
  return {at.position.x + localPosition.x * at.scale.x, at.position.y + localPosition.y * at.scale.y,
          at.position.z + localPosition.z * at.scale.z};
}

void GameObject::setPosition(Vec3 world) {
  const Place at = parentPlace();
  const Vec3 pp = at.position, ps = at.scale;
  // On an axis where the parent's scale is 0 the offset is stored undivided, which avoids
  // infinities.
  auto div = [](float a, float b) { return b == 0 ? a : a / b; };
  localPosition = {div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y), div(world.z - pp.z, ps.z)};
  if (body_) engine_->simulation().objectMoved(*this, world.xy(), rotation());
}

float GameObject::rotation() const {
  GameObject* p = parent();
  return (p ? p->rotation() : 0.0f) + localRotation;
}

void GameObject::setRotation(float degrees) {
  GameObject* p = parent();
  localRotation = degrees - (p ? p->rotation() : 0.0f);
  if (body_) engine_->simulation().objectMoved(*this, position().xy(), degrees);
}

Vec3 GameObject::worldScale() const {
  const Vec3 ps = parentScale();
  return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* p = parent();
  refreshActive(p ? p->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  const bool was = activeInHierarchy_;
  activeInHierarchy_ = now;
  // Hooks run only on a real change, with the new state already stored. Objects still being built
  // just record it.
  if (now != was && built_ && !destroyed_) {
    if (now)
      engine_->onBecameActive(*this);
    else
      engine_->onBecameInactive(*this);
  }
  // Children follow even when this object did not change; a child with its own flag off stays
  // hidden.
  for (ObjectId c : children_)
    if (GameObject* child = engine_->get(c)) child->refreshActive(now);
}

void GameObject::setParent(GameObject* p) {
  if (GameObject* old = parent()) {
    auto& v = old->children_;
    v.erase(std::remove(v.begin(), v.end(), id_), v.end());
  }
  parent_ = p ? p->id() : ObjectId{};
  if (p) p->children_.push_back(id_);
  // The local transform is kept, so the world position may change with the new parent.
  refreshActive(p ? p->activeInHierarchy() : true);
}

}  // namespace kick
