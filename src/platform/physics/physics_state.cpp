// Snapshot and restore of a Box2D 2.4 world, in place. Box2D keeps the state that decides its
// next steps in members it does not expose: the bodies' sweeps, forces and flags, the contacts'
// flags and time of impact, the broad phase's tree and move buffer. They are reached here, and
// only here, through pointers to those members, which C++ lets an explicit instantiation name.
// The library itself is called, never changed.
#include <box2d/box2d.h>

#include <cstring>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/physics/physics.h"

namespace kick {

namespace {

// member<Tag>() is the pointer to the member that Tag names.
template <class Tag, typename Tag::type Member>
struct Reach {
  // Defining the friend here gives member(Tag) its body when Reach is instantiated. The call finds
  // it by argument lookup through the tag, so each tag must be its own type.
  friend typename Tag::type member(Tag) { return Member; }
};
// One use declares the tag with its member pointer type, then instantiates Reach for it. Access
// checks do not apply to the names in an explicit instantiation, which is why &CLASS::NAME may
// name a private member.
#define KICK_REACH(TAG, CLASS, TYPE, NAME) \
  struct TAG {                             \
    using type = TYPE CLASS::*;            \
    friend type member(TAG);               \
  };                                       \
  template struct Reach<TAG, &CLASS::NAME>;

// Each TYPE must be the member's exact declared type, as uint16 is here, or the instantiation does
// not compile.
KICK_REACH(BodyFlags, b2Body, uint16, m_flags)
KICK_REACH(BodyIsland, b2Body, int32, m_islandIndex)
KICK_REACH(BodyXf, b2Body, b2Transform, m_xf)
KICK_REACH(BodySweep, b2Body, b2Sweep, m_sweep)
KICK_REACH(BodyV, b2Body, b2Vec2, m_linearVelocity)
KICK_REACH(BodyW, b2Body, float, m_angularVelocity)
KICK_REACH(BodyForce, b2Body, b2Vec2, m_force)
KICK_REACH(BodyTorque, b2Body, float, m_torque)
KICK_REACH(BodySleep, b2Body, float, m_sleepTime)
KICK_REACH(ContactFlags, b2Contact, uint32, m_flags)
KICK_REACH(ContactToiCount, b2Contact, int32, m_toiCount)
KICK_REACH(ContactToi, b2Contact, float, m_toi)
KICK_REACH(FixtureProxies, b2Fixture, b2FixtureProxy*, m_proxies)
KICK_REACH(WorldInvDt0, b2World, float, m_inv_dt0)
KICK_REACH(WorldNewContacts, b2World, bool, m_newContacts)
KICK_REACH(WorldStepComplete, b2World, bool, m_stepComplete)
KICK_REACH(PhaseTree, b2BroadPhase, b2DynamicTree, m_tree)
KICK_REACH(PhaseMoves, b2BroadPhase, int32*, m_moveBuffer)
KICK_REACH(PhaseMoveCapacity, b2BroadPhase, int32, m_moveCapacity)
KICK_REACH(PhaseMoveCount, b2BroadPhase, int32, m_moveCount)
KICK_REACH(TreeRoot, b2DynamicTree, int32, m_root)
KICK_REACH(TreeNodes, b2DynamicTree, b2TreeNode*, m_nodes)
KICK_REACH(TreeNodeCount, b2DynamicTree, int32, m_nodeCount)
KICK_REACH(TreeCapacity, b2DynamicTree, int32, m_nodeCapacity)
KICK_REACH(TreeFreeList, b2DynamicTree, int32, m_freeList)
KICK_REACH(TreeInsertions, b2DynamicTree, int32, m_insertionCount)
#undef KICK_REACH

template <class Tag, class Object>
auto& field(Object& o) {
  // Gives a reference to the member itself, so the same call reads it in save and writes it in
  // restore.
  return o.*member(Tag{});
}

}  // namespace

// Bodies and fixtures are held as pointers into the live world, not as copies. A state therefore
// fits only the world it was taken of, while those objects live; writeState turns the pointers
// into numbers for use elsewhere.
struct PhysicsState::Data {
  struct Body {
    // Identity only: restore compares it with the body at the same place in the world's list
    // before it changes anything.
    const b2Body* body;
    b2Transform xf;
    b2Sweep sweep;
    b2Vec2 v, force;
    float w, torque, sleep;
    int32 island;
    uint16 flags;
  };
  struct Contact {
    b2Fixture* a;
    b2Fixture* b;
    int32 indexA, indexB;
    uint32 flags;
    // Carries the normal and tangent impulses that the solver starts from in the next step.
    // Without them a resting stack would solve differently after a restore.
    b2Manifold manifold;
    int32 toiCount;
    float toi, friction, restitution, restitutionThreshold, tangentSpeed;
  };
  std::vector<Body> bodies;
  std::vector<const b2Fixture*> fixtures;
  std::vector<b2AABB> proxyBoxes;  // every fixture's proxies, in fixture order
  std::vector<Contact> contacts;   // newest first, as the world lists them
  // The tree's whole node array, free nodes included, because the free list is linked through
  // them.
  std::vector<b2TreeNode> nodes;
  int32 root = 0, nodeCount = 0, freeList = 0, insertions = 0;
  std::vector<int32> moves;
  // Box2D scales the warm-starting impulses by this times the new step length, so it belongs to
  // the state even though no body holds it.
  float invDt0 = 0;
  bool newContacts = false, stepComplete = true;
};

PhysicsState::PhysicsState() : d_(std::make_unique<Data>()) {}
PhysicsState::~PhysicsState() = default;
// A deep copy, so the two states share no buffers. With no move constructor declared, moving a
// state also copies it, and d_ is never left null.
PhysicsState::PhysicsState(const PhysicsState& o) : d_(std::make_unique<Data>(*o.d_)) {}
PhysicsState& PhysicsState::operator=(const PhysicsState& o) {
  if (this != &o) *d_ = *o.d_;
  return *this;
}

std::size_t PhysicsState::bytes() const {
  // Counts the elements in use, not the spare capacity the vectors keep from earlier saves.
  return sizeof(Data) + d_->bodies.size() * sizeof(Data::Body) + d_->fixtures.size() * sizeof(void*) +
         d_->proxyBoxes.size() * sizeof(b2AABB) + d_->contacts.size() * sizeof(Data::Contact) +
         d_->nodes.size() * sizeof(b2TreeNode) + d_->moves.size() * sizeof(int32);
}

void PhysicsWorld::save(PhysicsState& into) const {
  // Clearing and assigning keep the vectors' capacity, so saving again and again into the same
  // state soon stops allocating.
  PhysicsState::Data& d = *into.d_;
  b2World& w = *world_;
  d.bodies.clear();
  d.fixtures.clear();
  d.proxyBoxes.clear();
  // This walk fixes the order that the rest relies on: bodies as listed, each body's fixtures as
  // listed, each fixture's children by index. restore, writeState and readState walk the same way,
  // so plain positions match.
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    d.bodies.push_back({b, field<BodyXf>(*b), field<BodySweep>(*b), field<BodyV>(*b), field<BodyForce>(*b),
                        field<BodyW>(*b), field<BodyTorque>(*b), field<BodySleep>(*b), field<BodyIsland>(*b),
                        field<BodyFlags>(*b)});
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      d.fixtures.push_back(f);
      const b2FixtureProxy* proxies = field<FixtureProxies>(*f);
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) d.proxyBoxes.push_back(proxies[i].aabb);
    }
  }
  d.contacts.clear();
  for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
    d.contacts.push_back({c->GetFixtureA(), c->GetFixtureB(), c->GetChildIndexA(), c->GetChildIndexB(),
                          field<ContactFlags>(*c), *c->GetManifold(), field<ContactToiCount>(*c), field<ContactToi>(*c),
                          c->GetFriction(), c->GetRestitution(), c->GetRestitutionThreshold(), c->GetTangentSpeed()});
  // Box2D hands out its contact manager as const only; the cast gives the reach helpers an object
  // they accept. Nothing is written through it here.
  auto& phase = const_cast<b2ContactManager&>(w.GetContactManager()).m_broadPhase;
  b2DynamicTree& tree = field<PhaseTree>(phase);
  const b2TreeNode* nodes = field<TreeNodes>(tree);
  // Copies up to the capacity, not the node count, since nodes in use may lie anywhere in the
  // array and the free ones hold the links to the next free node.
  d.nodes.assign(nodes, nodes + field<TreeCapacity>(tree));
  d.root = field<TreeRoot>(tree);
  d.nodeCount = field<TreeNodeCount>(tree);
  d.freeList = field<TreeFreeList>(tree);
  d.insertions = field<TreeInsertions>(tree);
  const int32* moves = field<PhaseMoves>(phase);
  // The proxies waiting for a pair search in the next step. Losing them could delay or drop a new
  // contact.
  d.moves.assign(moves, moves + field<PhaseMoveCount>(phase));
  d.invDt0 = field<WorldInvDt0>(w);
  d.newContacts = field<WorldNewContacts>(w);
  d.stepComplete = field<WorldStepComplete>(w);
}

bool PhysicsWorld::restore(const PhysicsState& state) {
  const PhysicsState::Data& d = *state.d_;
  b2World& w = *world_;
  auto& manager = const_cast<b2ContactManager&>(w.GetContactManager());
  auto& phase = manager.m_broadPhase;
  b2DynamicTree& tree = field<PhaseTree>(phase);
  // Only the world the state was taken of: the same bodies and fixtures, the same tree size.
  {
    // i counts bodies and k counts fixtures across all bodies. Extra ones in the world fail inside
    // the loops, missing ones fail at the totals after them: with 3 saved bodies and 2 in the
    // world, i ends at 2 and restore refuses.
    std::size_t i = 0, k = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext(), ++i) {
      if (i >= d.bodies.size() || d.bodies[i].body != b) return false;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext(), ++k)
        if (k >= d.fixtures.size() || d.fixtures[k] != f) return false;
    }
    if (i != d.bodies.size() || k != d.fixtures.size()) return false;
    // The nodes are copied over the existing array, so its size must match exactly. The move
    // buffer below only has to be large enough, as its count is stored apart.
    if (static_cast<std::size_t>(field<TreeCapacity>(tree)) != d.nodes.size()) return false;
    if (static_cast<std::size_t>(field<PhaseMoveCapacity>(phase)) < d.moves.size()) return false;
  }
  setRecording(false);  // contacts taken away and made again are no events
  while (b2Contact* c = w.GetContactList()) manager.Destroy(c);
  // Oldest first: each is put at the head of the world's list and of its bodies' lists, so both
  // come back in their old order.
  for (auto it = d.contacts.rbegin(); it != d.contacts.rend(); ++it) {
    // The child index picks the proxy in the fixture's array; a fixture has one proxy for each
    // child of its shape.
    b2FixtureProxy* a = field<FixtureProxies>(*it->a) + it->indexA;
    b2FixtureProxy* b = field<FixtureProxies>(*it->b) + it->indexB;
    // AddPair returns nothing and quietly makes no contact when the pair is filtered out or
    // already there. The count before it shows whether one was made, and a new one stands at the
    // head of the list.
    const int32 before = w.GetContactCount();
    manager.AddPair(a, b);
    b2Contact* c = w.GetContactList();
    if (w.GetContactCount() != before + 1 || c->GetFixtureA() != it->a || c->GetFixtureB() != it->b) {
      setRecording(true);
      return false;  // cannot happen while filters stand as they were; the world is still sound
    }
    // Brings back the touching flag as well, so the next step does not take an old contact for one
    // that has just begun and report it again.
    field<ContactFlags>(*c) = it->flags;
    *c->GetManifold() = it->manifold;
    field<ContactToiCount>(*c) = it->toiCount;
    field<ContactToi>(*c) = it->toi;
    // Friction, restitution, threshold and tangent speed can be set per contact, so the saved
    // values replace those AddPair mixed from the fixtures.
    c->SetFriction(it->friction);
    c->SetRestitution(it->restitution);
    c->SetRestitutionThreshold(it->restitutionThreshold);
    c->SetTangentSpeed(it->tangentSpeed);
  }
  // The bodies after the contacts: making a contact wakes its bodies.
  std::size_t i = 0, box = 0;
  // The check at the top proved that the lists match, so i and box can run along the saved arrays
  // without further tests.
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext(), ++i) {
    const PhysicsState::Data::Body& s = d.bodies[i];
    field<BodyXf>(*b) = s.xf;
    field<BodySweep>(*b) = s.sweep;
    field<BodyV>(*b) = s.v;
    field<BodyForce>(*b) = s.force;
    field<BodyW>(*b) = s.w;
    field<BodyTorque>(*b) = s.torque;
    field<BodySleep>(*b) = s.sleep;
    field<BodyIsland>(*b) = s.island;
    // The flags are written straight into the body. Putting it to sleep through SetAwake would
    // clear the velocity, force and sleep time just restored.
    field<BodyFlags>(*b) = s.flags;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureProxy* proxies = field<FixtureProxies>(*f);
      for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) proxies[c].aabb = d.proxyBoxes[box++];
    }
  }
  // The leaves point to fixture proxies. Those pointers still hold after a raw copy because the
  // world's fixtures are the same objects as when the state was saved.
  std::memcpy(static_cast<void*>(field<TreeNodes>(tree)), d.nodes.data(), d.nodes.size() * sizeof(b2TreeNode));
  field<TreeRoot>(tree) = d.root;
  field<TreeNodeCount>(tree) = d.nodeCount;
  field<TreeFreeList>(tree) = d.freeList;
  field<TreeInsertions>(tree) = d.insertions;
  std::copy(d.moves.begin(), d.moves.end(), field<PhaseMoves>(phase));
  field<PhaseMoveCount>(phase) = static_cast<int32>(d.moves.size());
  field<WorldInvDt0>(w) = d.invDt0;
  field<WorldNewContacts>(w) = d.newContacts;
  field<WorldStepComplete>(w) = d.stepComplete;
  setRecording(true);
  // Events gathered before the restore belong to steps that no longer count, so they must not
  // reach the behaviours.
  events_.clear();
  // The bodies have jumped back; the transforms must follow before anything reads them.
  syncTransforms();
  return true;
}

}  // namespace kick

// --- The state as bytes for another machine ---------------------------------------------------

namespace kick {

namespace {

// Box2D's vectors and boxes on the engine's little-endian writer and reader.
void put(Writer& o, const b2Vec2& p) {
  o.f32(p.x);
  o.f32(p.y);
}
void put(Writer& o, const b2AABB& a) {
  put(o, a.lowerBound);
  put(o, a.upperBound);
}
b2Vec2 vec(Reader& in) {
  // Reads x in a statement of its own, so the order matches put: x, then y.
  const float x = in.f32();
  return {x, in.f32()};
}
b2AABB box(Reader& in) {
  b2AABB a;
  a.lowerBound = vec(in);
  a.upperBound = vec(in);
  return a;
}

// Written first and compared first, so bytes that do not start with it are refused before any
// count is read.
constexpr std::uint32_t kStateMark = 0x4b505331;  // "KPS1"

// Every fixture proxy of the world, in body, fixture and child order.
std::vector<const b2FixtureProxy*> proxiesOf(b2World& w) {
  // Built from the live world in the order save stores the boxes, so a proxy's position here is
  // the number that stands for it in the bytes.
  std::vector<const b2FixtureProxy*> all;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) all.push_back(field<FixtureProxies>(*f) + c);
  return all;
}

}  // namespace

void PhysicsWorld::writeState(const PhysicsState& state, std::vector<std::uint8_t>& out) const {
  // The pointers in the state must belong to this world, because tree leaves are matched against
  // its live proxies further down.
  const PhysicsState::Data& d = *state.d_;
  Writer o(out);
  o.u32(kStateMark);
  o.u32(static_cast<std::uint32_t>(d.bodies.size()));
  // No name goes with a body; the reader pairs it by its place in the list. Each takes 22
  // four-byte values, 88 bytes.
  for (const auto& b : d.bodies) {
    put(o, b.xf.p);
    o.f32(b.xf.q.s);
    o.f32(b.xf.q.c);
    put(o, b.sweep.localCenter);
    put(o, b.sweep.c0);
    put(o, b.sweep.c);
    o.f32(b.sweep.a0);
    o.f32(b.sweep.a);
    o.f32(b.sweep.alpha0);
    put(o, b.v);
    put(o, b.force);
    o.f32(b.w);
    o.f32(b.torque);
    o.f32(b.sleep);
    o.i32(b.island);
    // Sixteen bits widened to 32 for writing; readState narrows them again.
    o.u32(b.flags);
  }
  o.u32(static_cast<std::uint32_t>(d.fixtures.size()));
  o.u32(static_cast<std::uint32_t>(d.proxyBoxes.size()));
  for (const b2AABB& a : d.proxyBoxes) put(o, a);
  auto fixtureIndex = [&d](const b2Fixture* f) {
    for (std::size_t k = 0; k < d.fixtures.size(); ++k)
      if (d.fixtures[k] == f) return static_cast<int32>(k);
    // A fixture that is not in the state becomes -1, which readState refuses.
    return int32{-1};
  };
  o.u32(static_cast<std::uint32_t>(d.contacts.size()));
  for (const auto& c : d.contacts) {
    o.i32(fixtureIndex(c.a));
    o.i32(fixtureIndex(c.b));
    o.i32(c.indexA);
    o.i32(c.indexB);
    o.u32(c.flags);
    // Both points are written even when pointCount is 0 or 1, so every contact has the same
    // length: 27 four-byte values, 108 bytes.
    for (const b2ManifoldPoint& p : c.manifold.points) {
      put(o, p.localPoint);
      o.f32(p.normalImpulse);
      o.f32(p.tangentImpulse);
      o.u32(p.id.key);
    }
    put(o, c.manifold.localNormal);
    put(o, c.manifold.localPoint);
    o.i32(static_cast<int32>(c.manifold.type));
    o.i32(c.manifold.pointCount);
    o.i32(c.toiCount);
    o.f32(c.toi);
    o.f32(c.friction);
    o.f32(c.restitution);
    o.f32(c.restitutionThreshold);
    o.f32(c.tangentSpeed);
  }
  const std::vector<const b2FixtureProxy*> proxies = proxiesOf(*world_);
  o.u32(static_cast<std::uint32_t>(d.nodes.size()));
  for (const b2TreeNode& n : d.nodes) {
    put(o, n.aabb);
    // Branches and free nodes keep -1, as neither stands for a proxy. Free nodes have a negative
    // height, and the test below leaves them out.
    int32 proxy = -1;
    if (n.height >= 0 && n.child1 == b2_nullNode)  // a leaf: its proxy
      for (std::size_t i = 0; i < proxies.size(); ++i)
        if (proxies[i] == n.userData) proxy = static_cast<int32>(i);
    o.i32(proxy);
    // In a free node this same field holds the next free node, so writing it carries the free list
    // too.
    o.i32(n.parent);
    o.i32(n.child1);
    o.i32(n.child2);
    o.i32(n.height);
    o.u32(n.moved ? 1 : 0);
  }
  o.i32(d.root);
  o.i32(d.nodeCount);
  o.i32(d.freeList);
  o.i32(d.insertions);
  o.u32(static_cast<std::uint32_t>(d.moves.size()));
  for (int32 m : d.moves) o.i32(m);
  o.f32(d.invDt0);
  // Two flags in one number: newContacts adds 1 and stepComplete adds 2, so 3 means both.
  o.u32((d.newContacts ? 1u : 0u) | (d.stepComplete ? 2u : 0u));
}

bool PhysicsWorld::readState(const std::uint8_t* data, std::size_t size, PhysicsState& into) const {
  // Everything is read into a local state and moved to the caller's at the very end, so a refusal
  // halfway leaves `into` as it was.
  PhysicsState::Data d;
  Reader in(ByteView(data, size));
  b2World& w = *world_;
  if (in.u32() != kStateMark) return false;
  std::vector<b2Body*> bodies;
  std::vector<b2Fixture*> fixtures;
  // The live objects in list order: number n in the bytes means the nth entry here.
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    bodies.push_back(b);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
  }
  const std::vector<const b2FixtureProxy*> proxies = proxiesOf(w);
  if (in.count(4) != bodies.size()) return false;
  for (b2Body* body : bodies) {
    PhysicsState::Data::Body b{};
    b.body = body;
    b.xf.p = vec(in);
    b.xf.q.s = in.f32();
    b.xf.q.c = in.f32();
    b.sweep.localCenter = vec(in);
    b.sweep.c0 = vec(in);
    b.sweep.c = vec(in);
    b.sweep.a0 = in.f32();
    b.sweep.a = in.f32();
    b.sweep.alpha0 = in.f32();
    b.v = vec(in);
    b.force = vec(in);
    b.w = in.f32();
    b.torque = in.f32();
    b.sleep = in.f32();
    b.island = in.i32();
    b.flags = static_cast<uint16>(in.u32());
    d.bodies.push_back(b);
  }
  if (in.u32() != fixtures.size()) return false;
  d.fixtures.assign(fixtures.begin(), fixtures.end());
  if (in.count(16) != proxies.size()) return false;
  for (std::size_t i = 0; i < proxies.size(); ++i) d.proxyBoxes.push_back(box(in));
  const std::size_t contacts = in.count(4);
  // Stops as soon as the reader has failed, rather than running on to a large count; the done()
  // test at the end then decides.
  for (std::size_t i = 0; i < contacts && in.ok(); ++i) {
    PhysicsState::Data::Contact c{};
    const int32 a = in.i32(), b = in.i32();
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= fixtures.size() ||
        static_cast<std::size_t>(b) >= fixtures.size())
      return false;
    c.a = fixtures[static_cast<std::size_t>(a)];
    c.b = fixtures[static_cast<std::size_t>(b)];
    c.indexA = in.i32();
    c.indexB = in.i32();
    // restore adds these to the fixtures' proxy arrays, so they must name existing children. A
    // circle has one child, so only 0 passes for it.
    if (c.indexA < 0 || c.indexA >= c.a->GetShape()->GetChildCount() || c.indexB < 0 ||
        c.indexB >= c.b->GetShape()->GetChildCount())
      return false;
    c.flags = in.u32();
    for (b2ManifoldPoint& p : c.manifold.points) {
      p.localPoint = vec(in);
      p.normalImpulse = in.f32();
      p.tangentImpulse = in.f32();
      p.id.key = in.u32();
    }
    c.manifold.localNormal = vec(in);
    c.manifold.localPoint = vec(in);
    const int32 type = in.i32();
    // Tested while still a plain number, before it becomes an enum value the solver switches on.
    if (type < 0 || type > b2Manifold::e_faceB) return false;
    c.manifold.type = static_cast<b2Manifold::Type>(type);
    c.manifold.pointCount = in.i32();
    // The solver loops over this many points, and the manifold has room for only two.
    if (c.manifold.pointCount < 0 || c.manifold.pointCount > b2_maxManifoldPoints) return false;
    c.toiCount = in.i32();
    c.toi = in.f32();
    c.friction = in.f32();
    c.restitution = in.f32();
    c.restitutionThreshold = in.f32();
    c.tangentSpeed = in.f32();
    d.contacts.push_back(c);
  }
  auto& phase = const_cast<b2ContactManager&>(w.GetContactManager()).m_broadPhase;
  const b2DynamicTree& tree = field<PhaseTree>(phase);
  const std::size_t nodes = in.count(4);
  // The same demand restore makes: the nodes must fill the live tree's array exactly.
  if (nodes != static_cast<std::size_t>(field<TreeCapacity>(const_cast<b2DynamicTree&>(tree)))) return false;
  // With 64 nodes this accepts 0 to 63 and the null node -1, and refuses 64.
  const auto inTree = [nodes](int32 i) { return i == b2_nullNode || (i >= 0 && static_cast<std::size_t>(i) < nodes); };
  for (std::size_t i = 0; i < nodes; ++i) {
    b2TreeNode n{};
    n.aabb = box(in);
    const int32 proxy = in.i32();
    if (proxy >= static_cast<int32>(proxies.size())) return false;
    // Turns the number back into this world's own proxy; a negative one gives null, as for
    // branches and free nodes.
    n.userData = proxy >= 0 ? const_cast<b2FixtureProxy*>(proxies[static_cast<std::size_t>(proxy)]) : nullptr;
    n.parent = in.i32();
    n.child1 = in.i32();
    n.child2 = in.i32();
    n.height = in.i32();
    n.moved = in.u32() != 0;
    // A free node's children are left from its last use and never read.
    if (!inTree(n.parent) || (n.height >= 0 && (!inTree(n.child1) || !inTree(n.child2)))) return false;
    d.nodes.push_back(n);
  }
  d.root = in.i32();
  d.nodeCount = in.i32();
  d.freeList = in.i32();
  d.insertions = in.i32();
  // Both may be the null node: the root of an empty tree, the free list of a full one.
  if (!inTree(d.root) || !inTree(d.freeList)) return false;
  const std::size_t moves = in.count(4);
  // restore copies the moves into the live buffer without growing it.
  if (moves > static_cast<std::size_t>(field<PhaseMoveCapacity>(phase))) return false;
  for (std::size_t i = 0; i < moves; ++i) d.moves.push_back(in.i32());
  d.invDt0 = in.f32();
  const std::uint32_t flags = in.u32();
  d.newContacts = flags & 1;
  d.stepComplete = flags & 2;
  if (!in.done()) return false;
  *into.d_ = std::move(d);
  return true;
}

}  // namespace kick
