/*
 * Runs a Box2D world for the engine's objects. Attaching turns components into bodies and fixtures
 * whose user data points back at the component; a step then advances the solver, copies the body
 * poses into the objects and hands the recorded contacts to their behaviours. Contacts wait in a
 * queue until the solver is done, because Box2D's world is locked while it steps and a behaviour
 * may want to change it. The lists of fixtures to probe and bodies to copy hold raw Box2D
 * pointers, so code that adds or destroys a body or fixture must drop them through bodiesChanged.
 */
#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

#include "platform/core/engine.h"

namespace kick {

namespace {

// The pointer was stored from a Collider2D*, not from a derived box or circle, so the cast back
// has to name that same type.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
// Null for the static bodies made to carry a collider that has no rigid body above it.
Rigidbody2D* bodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }
}  // namespace

// Records contacts while Box2D steps; nothing acts inside the solver.
class PhysicsWorld::Listener final : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }
  bool recording = true;

 private:
  void record(b2Contact* c, bool begin) {
    if (!recording) return;
    Collider2D* a = colliderOf(c->GetFixtureA());
    Collider2D* b = colliderOf(c->GetFixtureB());
    if (!a || !b) return;
    const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    // The ids go along with the raw pointers because a behaviour told of an earlier event may
    // destroy either object; deliver looks the ids up before it uses the colliders.
    w_.events_.push_back({begin, trigger, a->gameObject().id(), b->gameObject().id(), a, b});
  }
  PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  world_ = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  listener_ = std::make_unique<Listener>(*this);
  world_->SetContactListener(listener_.get());
  for (auto& m : masks_) m = 0xFFFF;
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  auto world = std::make_unique<PhysicsWorld>(engine);
  PhysicsWorld& w = *world;
  engine.installSimulation(std::move(world));
  return w;
}

// Null while the engine's simulation is of another kind, such as NoSimulation.
PhysicsWorld* PhysicsWorld::in(Engine& engine) { return dynamic_cast<PhysicsWorld*>(&engine.simulation()); }

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  PhysicsWorld* world = in(engine);
  assert(world && "the engine has no physics world (PhysicsWorld::install)");
  return *world;
}

void PhysicsWorld::setRecording(bool on) { listener_->recording = on; }

void Rigidbody2D::onAttached() { gameObject().body_ = this; }

PhysicsWorld::~PhysicsWorld() {
  listener_->recording = false;
  world_.reset();
}

void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity(b2Vec2(g.x, g.y)); }
Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

// Box2D lets two fixtures collide only when each one's mask accepts the other's category, so both
// rows change together. Parting layers 3 and 5 clears bit 5 of masks_[3] (0xFFFF becomes 0xFFDF)
// and bit 3 of masks_[5] (0xFFF7). Layers outside 0..15 are ignored.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 15 || b < 0 || b > 15) return;
  auto set = [&](int x, int y) {
    if (collide)
      masks_[x] = static_cast<std::uint16_t>(masks_[x] | (1u << y));
    else
      masks_[x] = static_cast<std::uint16_t>(masks_[x] & ~(1u << y));
  };
  set(a, b);
  set(b, a);
  refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 15 || b < 0 || b > 15) return false;
  return (masks_[a] >> b) & 1u;
}

// The category is one bit of 16, so layer 5 gives 0x0020. A layer outside 0..15 collides as layer
// 0.
void PhysicsWorld::filterFor(Collider2D& c, std::uint16_t& category, std::uint16_t& mask) const {
  int layer = c.gameObject().layer;
  if (layer < 0 || layer > 15) layer = 0;
  category = static_cast<std::uint16_t>(1u << layer);
  mask = masks_[layer];
}

void PhysicsWorld::bodiesChanged() {
  probes_.clear();
  moversStale_ = true;
}

// Fixtures hold copies of their masks, so a change in the table reaches those already built only
// through this walk. The probe lists go too, since they were picked by the layers the objects had
// then.
void PhysicsWorld::refilterAll() {
  probes_.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      filterFor(*colliderOf(f), filter.categoryBits, filter.maskBits);
      f->SetFilterData(filter);
    }
}

// Bodies and colliders that are already built are skipped, so an object may be passed again after
// it gains a component and only the new part is made.
void PhysicsWorld::attachObjects(const std::vector<ObjectId>& built) {
  std::vector<Rigidbody2D*> fresh;
  bool added = false;
  // Bodies first, so colliders on children find the body above them.
  for (ObjectId id : built) {
    GameObject* o = engine_.get(id);
    if (!o || !o->body() || o->body()->body_) continue;
    Rigidbody2D& rb = *o->body();
    b2BodyDef def;
    def.type = rb.type == BodyType::Static ? b2_staticBody
                                           : (rb.type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody);
    const Vec3 p = o->position();
    def.position.Set(p.x, p.y);
    def.angle = o->rotation() * kDegToRad;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.fixedRotation;
    def.linearDamping = rb.linearDamping;
    def.allowSleep = false;  // a resting ball must still feel a one-step push
    // Continuous collision against other moving bodies too, so a fast one does not pass through
    // them within a step.
    def.bullet = rb.type == BodyType::Dynamic;
    // A velocity set before the body existed was kept aside and takes effect here.
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    fresh.push_back(&rb);
    added = true;
  }
  for (ObjectId id : built) {
    GameObject* o = engine_.get(id);
    if (!o) continue;
    for (auto& comp : o->components()) {
      auto* c = dynamic_cast<Collider2D*>(comp.get());
      if (!c || c->fixture_) continue;
      // Climbs from the object itself to the nearest ancestor with a built body; a child's
      // collider thus becomes part of its parent's body.
      GameObject* holder = o;
      while (holder && !(holder->body() && holder->body()->body_)) holder = holder->parent();
      b2Body* body;
      b2Vec2 local(0, 0);
      float angle = 0;
      const Vec3 scale = o->worldScale();
      if (holder) {
        body = holder->body()->body_;
        c->attached_ = holder->body();
        const Vec3 d = o->position() - holder->position();
        local.Set(d.x, d.y);
      } else {
        // A fixture cannot exist without a body, so a collider with none above it gets a static
        // one of its own. It is remembered in ownStaticBody_ so that detachObject can destroy it
        // with the collider.
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec3 p = o->position();
        def.position.Set(p.x, p.y);
        def.angle = o->rotation() * kDegToRad;
        body = c->ownStaticBody_ = world_->CreateBody(&def);
      }
      // The offset is scaled with the object: a child 1 to the right of its holder, with offset
      // 0.5 and scale 2, puts the shape's centre at 1 + 0.5 * 2 = 2.
      local += b2Vec2(c->offset.x * scale.x, c->offset.y * scale.y);
      b2FixtureDef fd;
      b2PolygonShape box;
      b2CircleShape circle;
      if (auto* bc = dynamic_cast<BoxCollider2D*>(c)) {
        // SetAsBox takes half sizes, and a mirrored object has a negative scale, hence the halving
        // and the absolute values.
        box.SetAsBox(std::fabs(bc->size.x * scale.x) / 2, std::fabs(bc->size.y * scale.y) / 2, local, angle);
        fd.shape = &box;
      } else if (auto* cc = dynamic_cast<CircleCollider2D*>(c)) {
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, -3)
        // gives 1.5.
        circle.m_radius = cc->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        circle.m_p = local;
        fd.shape = &circle;
      } else {
        continue;
      }
      fd.isSensor = c->isTrigger;
      fd.density = c->isTrigger ? 0.0f : 1.0f;  // zones never weigh on their footballer
      fd.friction = c->friction;
      fd.restitution = c->bounciness;
      fd.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
      filterFor(*c, fd.filter.categoryBits, fd.filter.maskBits);
      c->fixture_ = body->CreateFixture(&fd);
      added = true;
    }
  }
  if (added) bodiesChanged();
  // The mass is the body's setting, whatever the size of its colliders.
  for (Rigidbody2D* rb : fresh) {
    b2Body* b = rb->body_;
    if (b->GetType() != b2_dynamicBody) continue;
    b2MassData md;
    b->GetMassData(&md);
    const float m0 = md.mass > 0 ? md.mass : 1.0f;
    // Box2D gives the inertia about the body's origin. It is moved to the centre of mass, scaled
    // by the change of mass and moved back. With mass 4, inertia 3 and a centre 0.5 away, the
    // central part is 3 - 4 * 0.25 = 2; for a wanted mass of 1 it becomes 0.5, and 0.5 + 1 * 0.25
    // = 0.75 is set. Without a mass to scale from, a tenth of the wanted mass stands in.
    const float inertiaAtCenter = md.I - md.mass * b2Dot(md.center, md.center);
    b2MassData want;
    want.mass = rb->mass > 0 ? rb->mass : 1.0f;
    want.center = md.center;
    const float iCenter = md.mass > 0 ? inertiaAtCenter * want.mass / m0 : 0.1f * want.mass;
    want.I = iCenter + want.mass * b2Dot(want.center, want.center);
    b->SetMassData(&want);
  }
}

void PhysicsWorld::detachObject(GameObject& o) {
  listener_->recording = false;  // a body taken away reports no contact ends
  // A collider either owns its static body, which takes the fixture with it, or sits on another
  // component's body and gives up just its fixture. If that body went first, fixture_ is already
  // null and the test stops before it reads attached_.
  for (auto& comp : o.components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) {
      if (c->ownStaticBody_) {
        world_->DestroyBody(c->ownStaticBody_);
        c->ownStaticBody_ = nullptr;
        bodiesChanged();
      } else if (c->fixture_ && c->attached_ && c->attached_->body_) {
        c->attached_->body_->DestroyFixture(c->fixture_);
        bodiesChanged();
      }
      c->fixture_ = nullptr;
    }
  }
  if (o.body() && o.body()->body_) {
    // Fixtures of children on this body are gone with it.
    for (b2Fixture* f = o.body()->body_->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = colliderOf(f)) c->fixture_ = nullptr;
    world_->DestroyBody(o.body()->body_);
    o.body()->body_ = nullptr;
    bodiesChanged();
  }
  listener_->recording = true;
}

// Runs 8 velocity and 3 position iterations. Transforms are copied before contacts are delivered,
// so behaviours see the objects where this step left them.
void PhysicsWorld::step(float dt) {
  if (beforeStep) beforeStep(*world_);
  world_->Step(dt, 8, 3);
  ++steps_;
  syncTransforms();
  if (!delivering_) {
    events_.clear();
    return;
  }
  // Swapped with a kept buffer, so no step's events cost an allocation.
  deliveringEvents_.swap(events_);
  // Left empty before delivery, so a contact recorded while behaviours run is queued for later and
  // cannot grow the list being walked.
  events_.clear();
  for (const ContactEvent& e : deliveringEvents_) deliver(e);
  deliveringEvents_.clear();
}

// A leftover body keeps the old world. The new one takes over the gravity and needs the listener
// set again; the layer masks live outside it and stay as they were.
void PhysicsWorld::renewIfEmpty() {
  if (world_->GetBodyCount() > 0) return;
  const b2Vec2 g = world_->GetGravity();
  world_ = std::make_unique<b2World>(g);
  world_->SetContactListener(listener_.get());
  events_.clear();
  bodiesChanged();
}

void PhysicsWorld::syncTransforms() {
  if (moversStale_) {
    movers_.clear();
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() != b2_staticBody && bodyOf(b)) movers_.push_back(b);
    moversStale_ = false;
  }
  // Turns the body's world pose into one local to the parent: a body at x 5 under a parent at x 2
  // with scale 2 gets local x 1.5. On an axis with scale 0, which cannot be divided by, the world
  // coordinate is stored.
  for (b2Body* b : movers_) {
    GameObject& o = bodyOf(b)->gameObject();
    const b2Vec2 p = b->GetPosition();
    if (GameObject* parent = o.parent()) {
      const GameObject::Place at = parent->place();
      const Vec3 pp = at.position, ps = at.scale;
      o.localPosition = {ps.x ? (p.x - pp.x) / ps.x : p.x, ps.y ? (p.y - pp.y) / ps.y : p.y, o.localPosition.z};
      o.localRotation = b->GetAngle() * kRadToDeg - parent->rotation();
    } else {
      // The z as position() reads it at the root (where a -0 reads +0).
      o.localPosition = {p.x, p.y, 0.0f + o.localPosition.z};
      o.localRotation = b->GetAngle() * kRadToDeg;
    }
  }
}

void PhysicsWorld::objectMoved(GameObject& o, Vec2 position, float rotationDegrees) {
  if (Rigidbody2D* rb = o.body()) moveBody(*rb, position, rotationDegrees);
}

// The body jumps there with its velocity unchanged and hits nothing on the way. Before it is built
// there is nothing to move, as attachObjects reads the object's own position.
void PhysicsWorld::moveBody(Rigidbody2D& rb, Vec2 position, float rotationDegrees) {
  if (!rb.body_) return;
  rb.body_->SetTransform(b2Vec2(position.x, position.y), rotationDegrees * kDegToRad);
}

// Each side is told of the other's collider: first the object that holds the collider, then the
// one whose body it belongs to, so a footballer hears of contacts on a child's zone. Both ids are
// looked up again before each further round, because a behaviour may have destroyed either object.
void PhysicsWorld::deliver(const ContactEvent& e) {
  GameObject* a = engine_.get(e.a);
  GameObject* b = engine_.get(e.b);
  if (!a || !b) return;
  if (!e.trigger && !e.begin) return;  // only the start of a solid contact is reported
  auto notify = [&](GameObject* target, Collider2D& other) {
    if (!target || !target->activeInHierarchy()) return;
    // Walked by index and read afresh each time, so a callback that changes the list leaves no
    // dangling iterator.
    for (std::size_t i = 0; i < target->behaviours().size(); ++i) {
      Behaviour* beh = target->behaviours()[i];
      if (!beh->created() || !engine_.get(target->id())) continue;
      if (e.trigger) {
        if (e.begin)
          beh->onTriggerBegin(other);
        else
          beh->onTriggerEnd(other);
      } else {
        beh->onCollisionBegin(other);
      }
    }
  };
  // Null when the body is on the collider's own object, which would otherwise be told twice.
  auto bodyHolder = [](Collider2D* c, GameObject* self) -> GameObject* {
    Rigidbody2D* rb = c->attachedBody();
    GameObject* h = rb ? &rb->gameObject() : nullptr;
    return h == self ? nullptr : h;
  };
  GameObject* aBody = bodyHolder(e.ca, a);
  GameObject* bBody = bodyHolder(e.cb, b);
  notify(a, *e.cb);
  if (engine_.get(e.a) && engine_.get(e.b)) notify(aBody, *e.cb);
  if (engine_.get(e.a) && engine_.get(e.b)) notify(b, *e.ca);
  if (engine_.get(e.a) && engine_.get(e.b)) notify(bBody, *e.ca);
}

namespace {
// True when the circle (world centre, radius) overlaps the fixture's shape. Circles and polygons
// (every collider we make) take Box2D's own narrow-phase test, a few dozen instructions; other
// shapes the general distance test.
bool circleOverlaps(const b2CircleShape& circle, const b2Transform& at, b2Fixture* f) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  b2Manifold m;
  switch (f->GetType()) {
    case b2Shape::e_circle:
      b2CollideCircles(&m, static_cast<const b2CircleShape*>(f->GetShape()), xf, &circle, at);
      return m.pointCount > 0;
    case b2Shape::e_polygon:
      b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(f->GetShape()), xf, &circle, at);
      return m.pointCount > 0;
    default:
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
        if (b2TestOverlap(f->GetShape(), child, &circle, 0, xf, at)) return true;
      return false;
  }
}
}  // namespace

// Finds or builds the list of solid fixtures for one mask. Layers are read when the list is built,
// so a later change of an object's layer shows only once the lists are dropped. Unlike the
// collision masks, a probe can pick layers up to 31.
PhysicsWorld::ProbeList& PhysicsWorld::gatherProbeList(std::uint32_t mask) const {
  for (ProbeList& p : probes_)
    if (p.mask == mask) return p;
  ProbeList& p = probes_.emplace_back(ProbeList{mask, {}});
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      const Collider2D* c = colliderOf(f);
      if (!c) continue;
      const int layer = c->gameObject().layer;
      if (layer >= 0 && layer <= 31 && ((mask >> layer) & 1u)) p.fixtures.push_back(f);
    }
  return p;
}

bool PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p.Set(0, 0);
  b2Transform xf;  // unrotated: no sine and cosine to take
  xf.p.Set(center.x, center.y);
  xf.q.SetIdentity();
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  // A match holds a few dozen fixtures, a dozen of them on the ground's layers: a walk over
  // those costs less than a query of the broad phase's tree with a callback per candidate. Only
  // fixtures in the broad phase (enabled bodies) count, as a tree query would find. The answer
  // is whether any overlaps, so the one that did last time is asked first.
  ProbeList& list = probeList(layerMask);
  const std::size_t n = list.fixtures.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Puts the last hit first and shifts those before it by one, so each fixture is asked once.
    // With lastHit 3 the order is 3, 0, 1, 2, 4 and so on.
    const std::size_t i = k == 0 ? list.lastHit : (k <= list.lastHit ? k - 1 : k);
    b2Fixture* f = list.fixtures[i];
    if (!f->GetBody()->IsEnabled()) continue;
    // Only a chain has more than one child (and box); the shapes we make have one.
    bool near = b2TestOverlap(f->GetAABB(0), box);
    if (f->GetType() == b2Shape::e_chain)
      for (int child = 1; child < f->GetShape()->GetChildCount() && !near; ++child)
        near = b2TestOverlap(f->GetAABB(child), box);
    if (near && circleOverlaps(circle, xf, f)) {
      list.lastHit = i;
      return true;
    }
  }
  return false;
}

// Bodies are folded in the world's list order, so the result depends on the order of their
// creation as well as on their motion. The hash passed in lets a caller chain this onto other
// state.
std::uint64_t PhysicsWorld::digest(std::uint64_t hash) const {
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    const b2Vec2 p = b->GetPosition();
    const b2Vec2 v = b->GetLinearVelocity();
    for (float f : {p.x, p.y, b->GetAngle(), v.x, v.y, b->GetAngularVelocity()}) hash = fnv1a(hash, f);
  }
  return hash;
}

// --- Rigidbody2D ----------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

// Unlike a velocity, a push given before the body exists is lost. A force acts over the coming
// step, while an impulse changes the velocity at once: 6 on a mass of 2 adds 3.
void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::Force)
    body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
  else
    body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f; }

void Rigidbody2D::setAngularVelocity(float dps) {
  if (body_) body_->SetAngularVelocity(dps * kDegToRad);
}

// Static and kinematic bodies weigh 0 in Box2D, whatever the mass setting says.
float Rigidbody2D::simulatedMass() const { return body_ ? body_->GetMass() : mass; }

}  // namespace kick
