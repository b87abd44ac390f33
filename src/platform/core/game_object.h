#pragma once
// A game object: name, tag, layer, active flag, parent, transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_id.h"
#include "platform/core/types.h"

namespace kick {

class Rigidbody2D;

class GameObject {
 public:
  GameObject(Engine& engine, ObjectId id, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Transform. Positions are relative to the parent (scaled by the parent's scale); rotation is
  // degrees about z, counterclockwise; scale multiplies down the hierarchy.
  Vec3 localPosition{};
  float localRotation = 0;
  Vec3 localScale{1, 1, 1};

  ObjectId id() const { return id_; }
  Engine& engine() const { return *engine_; }

  // World position; setting it moves the object's rigid body too.
  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;
  void setRotation(float degrees);
  Vec3 worldScale() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object and everything it holds; enable/disable hooks follow.
  void setActive(bool active);

  GameObject* parent() const;
  void setParent(GameObject* parent);
  const std::vector<ObjectId>& children() const { return children_; }

  // True once destroy was asked for: hooks, lookups and handles no longer see the object.
  bool destroyed() const { return destroyed_; }

  // Adds a component. During a scene build or prefab recipe its hooks wait until the build ends.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // First component of type T (or derived), or nullptr.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  Rigidbody2D* body() const { return body_; }
  // World position and scale in one walk up the parents (each level computed as position()
  // and worldScale() define it, so the figures are the same to the bit).
  struct Place {
    Vec3 position{};
    Vec3 scale{1, 1, 1};
  };
  Place place() const;

 private:
  friend class Engine;
  friend class Rigidbody2D;
  void attach(std::unique_ptr<Component> c);
  void refreshActive(bool parentActive);
  Vec3 parentScale() const;
  // Where the parent stands (the world's origin for an object at the root).
  Place parentPlace() const;

  Engine* engine_;
  ObjectId id_;
  ObjectId parent_{};
  std::vector<ObjectId> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
  Rigidbody2D* body_ = nullptr;
  PointerTarget* pointerTarget_ = nullptr;  // the first component that takes the pointer
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool built_ = false;  // hooks may run: the build that made it has ended
};

}  // namespace kick
