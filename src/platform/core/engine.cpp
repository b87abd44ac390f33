/*
 * Runs the frame loop and owns what lives in it: game objects, their behaviours' hooks, scenes,
 * queued pointer events and timed sequences. tick() guards runFrame(), which takes an uncovered
 * frame through posted work, clocks and services, starts, input, physics, frame hooks, sequences
 * and drawing to endOfFrame(). Changes that would pull objects from under running code wait for
 * that end: destroy() marks an object and loadScene() notes an index. Objects and sequences sit in
 * reusable slots whose generation moves on when freed, so an id kept too long no longer matches.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/core/simulation.h"
#include "platform/core/stop_signal.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"

namespace kick {

namespace {
// Sums of frame lengths can fall a hair short: ten additions of 0.1 give 0.9999999999999999, which
// would end a wait until 1.0 one frame late. With this slack it ends on time.
constexpr double kTimeEpsilon = 1e-9;

// A slot from the free list, else a new one at the end.
template <class Slots>
std::uint32_t takeSlot(Slots& slots, std::vector<std::uint32_t>& freeList) {
  if (freeList.empty()) {
    // Growing the list can move its elements, so callers take their reference to the slot after
    // this call, not before.
    slots.push_back({});
    return static_cast<std::uint32_t>(slots.size() - 1);
  }
  const std::uint32_t index = freeList.back();
  freeList.pop_back();
  return index;
}
}  // namespace

// Starts with a store in memory and a simulation that does nothing, so the frame loop can call
// both without null checks until setStore and installSimulation replace them.
Engine::Engine(EngineConfig config)
    : serial_(nextSerial_++),
      random_(config.seed),
      store_(std::make_unique<MemoryStore>()),
      simulation_(std::make_unique<NoSimulation>()),
      services_(std::make_unique<Services>([this](const std::string& l) { log_.line(l); })),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  // The newest engine becomes the current one, the one Behaviour's static waits and ObjectRef look
  // up.
  current_ = this;
  log_.setQuiet(config.quietLog);
  // Scripts and tests see a local clock that runs on with the virtual clock.
  services_->clock = std::make_unique<SettableLocalClock>([this] { return time_.realtime(); });
}

// The order matters. Sequences go first, while the objects their suspended code may refer to still
// stand; then objects are detached from the simulation and freed; the simulation itself goes last.
Engine::~Engine() {
  unloading_ = true;
  simulation_->setDelivering(false);
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  for (auto& slot : slots_)
    if (slot.object) simulation_->detachObject(*slot.object);
  slots_.clear();
  simulation_.reset();
  // A newer engine may have become current meanwhile; it must stay so.
  if (current_ == this) current_ = nullptr;
}

void Engine::setStore(std::unique_ptr<SaveStore> store) { store_ = std::move(store); }

void Engine::installSimulation(std::unique_ptr<Simulation> simulation) { simulation_ = std::move(simulation); }

// --- scenes -------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
  // Names and builders are parallel lists, and the shared position is the index loadScene(int)
  // takes. Under a repeated name, lookup finds the first entry.
  sceneNames_.push_back(std::move(name));
  sceneBuilders_.push_back(std::move(builder));
}

int Engine::sceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < sceneNames_.size(); ++i)
    if (sceneNames_[i] == name) return static_cast<int>(i);
  return -1;
}

void Engine::loadScene(std::string_view name) {
  const int idx = sceneIndex(name);
  if (idx < 0) {
    log_.line("scene: there is no scene named \"" + std::string(name) + "\"; staying on " + sceneName_);
    return;
  }
  // Just a note for endOfFrame, so the caller's objects live on for the rest of the frame. Of
  // several requests in one frame the last known scene wins; an unknown name leaves an earlier
  // request in place.
  pendingScene_ = idx;
}

void Engine::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(sceneNames_.size())) {
    log_.line("scene: there is no scene at position " + std::to_string(index) + "; staying on " + sceneName_);
    return;
  }
  pendingScene_ = index;
}

void Engine::loadSceneInBackground(std::string_view name) {
  const int idx = sceneIndex(name);
  if (idx < 0) {
    log_.line("scene: there is no scene named \"" + std::string(name) + "\"; staying on " + sceneName_);
    return;
  }
  backgroundScene_ = idx;
  backgroundFrames_ = 2;  // the switch comes at the end of the next frame
}

// Swaps the scene before returning, unlike loadScene. Objects that don't persist are freed here,
// so a hook of such an object must not go on using it afterwards.
void Engine::loadSceneNow(std::string_view name) {
  const int idx = sceneIndex(name);
  if (idx < 0) {
    log_.line("scene: there is no scene named \"" + std::string(name) + "\"");
    return;
  }
  unloadScene();
  buildScene(idx);
}

void Engine::unloadScene() {
  unloading_ = true;
  // No contacts are delivered while the old scene comes apart, so trigger and collision hooks
  // don't run on half-removed objects.
  simulation_->setDelivering(false);
  for (std::uint32_t i : order_) {
    GameObject* o = slots_[i].object.get();
    // Just the roots are picked, since destroy() goes down to the children. A persistent root
    // therefore keeps its whole tree.
    if (o && !o->destroyed_ && !o->parent_.valid() && !o->persistent_) destroy(*o);
  }
  flushDestroyed();
  simulation_->setDelivering(true);
  unloading_ = false;
}

void Engine::buildScene(int index) {
  // Cleared before the builder runs, not after: a loadScene called by the builder or by an
  // onCreate or onStart hook then survives and is carried out at the next end of a frame.
  pendingScene_.reset();
  backgroundScene_.reset();
  sceneName_ = sceneNames_[static_cast<std::size_t>(index)];
  // Physics time left over from the old scene is dropped, so the new one begins at a step
  // boundary.
  physicsAccumulator_ = 0;
  simulation_->renewIfEmpty();  // the broad phase remembers old bodies; a scene replays only in a fresh world
  beginBuild();
  sceneBuilders_[static_cast<std::size_t>(index)](*this);
  endBuild();
  ++scenesLoaded_;
  services_->screenShown(sceneName_, time_.realtime_);
  // Started hooks run as soon as the scene stands, so a freshly loaded screen shows its state
  // before its first frame.
  runPendingStarts();
}

// --- prefabs and objects ------------------------------------------------------------------

void Engine::registerPrefab(std::string name, PrefabRecipe recipe) {
  for (auto& p : prefabs_)
    if (p.first == name) {
      // Registering a name again replaces its recipe; copies already made are untouched.
      p.second = std::move(recipe);
      return;
    }
  prefabs_.emplace_back(std::move(name), std::move(recipe));
}

Prefab Engine::prefab(std::string_view name) const {
  for (auto& p : prefabs_)
    if (p.first == name) return Prefab{p.first};
  return {};
}

GameObject* Engine::instantiate(const Prefab& prefab, Vec3 position, float rotation) {
  for (auto& p : prefabs_) {
    if (p.first != prefab.name) continue;
    beginBuild();
    GameObject& root = newObject(p.first, nullptr);
    p.second(*this, root);
    // Set after the recipe, so it overrides any place the recipe gave the root, and before
    // endBuild, so onCreate already sees the final position.
    root.localPosition = position;
    root.localRotation = rotation;
    endBuild();
    // Create hooks may have run in endBuild, so the copy is looked up again by its id.
    return get(root.id());
  }
  log_.line("prefab: there is no prefab named \"" + prefab.name + "\"");
  return nullptr;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) { return newObject(std::move(name), parent); }

GameObject& Engine::newObject(std::string name, GameObject* parent) {
  const std::uint32_t index = takeSlot(slots_, freeSlots_);
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
  // The object is held by pointer, so this reference stays good even if the slot list grows later.
  GameObject& o = *slot.object;
  order_.push_back(index);
  hooksStale_ = true;
  if (parent) o.setParent(parent);
  // Within a batch the object waits for endBuild to attach it and run its hooks. Outside one there
  // is no endBuild to come, so it counts as built at once.
  if (buildDepth_ > 0)
    building_.push_back(o.id());
  else
    o.built_ = true;
  return o;
}

void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  // Marked before going down to the children, so a second destroy() returns early and an object is
  // queued once. The memory is freed later, in flushDestroyed.
  object.destroyed_ = true;
  pendingDestroy_.push_back(object.id());
  for (ObjectId c : object.children_)
    if (GameObject* child = get(c)) destroy(*child);
}

void Engine::keepAcrossLoads(GameObject& object) {
  // unloadScene checks persistence on roots alone; left under a parent, the object would be
  // destroyed along with it.
  if (object.parent()) object.setParent(nullptr);
  object.persistent_ = true;
}

std::vector<GameObject*> Engine::liveObjects() const {
  std::vector<GameObject*> out;
  out.reserve(order_.size());
  for (std::uint32_t i : order_) {
    GameObject* o = slots_[i].object.get();
    if (o && !o->destroyed_) out.push_back(o);
  }
  return out;
}

// Visits objects in the order they were made, skipping destroyed ones, and hidden ones unless
// asked for. The callback returns false to stop, which is how find() takes the first match and
// findAll() goes on to the end.
template <class Found>
void Engine::scan(std::string_view key, Lookup how, Found found) const {
  for (std::uint32_t i : order_) {
    GameObject* o = slots_[i].object.get();
    if (!o || o->destroyed_ || (!how.hiddenToo && !o->activeInHierarchy_)) continue;
    // Lookup::Tag rules out the name and Lookup::Name rules out the tag; another setting accepts
    // either.
    const bool match = (how.by != Lookup::Tag && o->name == key) || (how.by != Lookup::Name && o->tag == key);
    if (match && !found(o)) return;
  }
}

GameObject* Engine::find(std::string_view key, Lookup how) const {
  GameObject* first = nullptr;
  scan(key, how, [&](GameObject* o) {
    first = o;
    return false;
  });
  return first;
}

std::vector<GameObject*> Engine::findAll(std::string_view key, Lookup how) const {
  std::vector<GameObject*> out;
  scan(key, how, [&](GameObject* o) {
    out.push_back(o);
    return true;
  });
  return out;
}

// --- build batches and hooks --------------------------------------------------------------

void Engine::beginBuild() { ++buildDepth_; }

void Engine::endBuild() {
  // Only the outermost batch goes on. An instantiate inside a scene builder takes the depth from 1
  // to 2 and back to 1, so its copies wait until the whole scene is built.
  if (--buildDepth_ > 0) return;
  // Hooks may build more objects (a prefab copy made in onCreate): take the list first.
  while (!building_.empty()) {
    std::vector<ObjectId> built;
    // At this point the depth is 0, so an instantiate made by a hook runs through its own endBuild
    // completely. It must not find the outer batch still in building_, or that batch would be
    // handled twice.
    built.swap(building_);
    for (ObjectId id : built)
      if (GameObject* o = get(id)) o->built_ = true;
    // The whole batch is marked and attached before the first hook runs, so an onCreate can rely
    // on its neighbours being in the simulation.
    simulation_->attachObjects(built);
    for (ObjectId id : built)
      if (GameObject* o = get(id)) runCreateHooks(*o);
  }
}

void Engine::runCreateHooks(GameObject& o) {
  // By index, since a hook may add a behaviour to this object and the list may move. created_ then
  // keeps a behaviour from being created twice.
  for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour* b = o.behaviours_[i];
    if (o.destroyed_) return;  // destroyed by an earlier hook: the rest never run
    if (b->created_) continue;
    b->created_ = true;
    b->onCreate();
    if (o.destroyed_) return;
    // On a hidden object the behaviour is created but not enabled; onBecameActive catches up once
    // it is shown. onStart is only queued here, so it comes after the hooks of the batch.
    if (o.activeInHierarchy_ && !b->enableNotified_) {
      b->enableNotified_ = true;
      b->onEnable();
      pendingStart_.emplace_back(o.id(), b);
    }
  }
}

// The same create, enable and queued start as in runCreateHooks, for a single behaviour outside
// that loop.
void Engine::lateBehaviour(GameObject& o, Behaviour& b) {
  if (b.created_ || o.destroyed_) return;
  b.created_ = true;
  b.onCreate();
  if (!o.destroyed_ && o.activeInHierarchy_) {
    b.enableNotified_ = true;
    b.onEnable();
    pendingStart_.emplace_back(o.id(), &b);
  }
}

void Engine::onBecameActive(GameObject& o) {
  for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour* b = o.behaviours_[i];
    if (o.destroyed_ || !o.activeInHierarchy_) return;
    // A behaviour not yet created is left to runCreateHooks, which enables it itself; one already
    // told stays as it is.
    if (!b->created_ || b->enableNotified_) continue;
    b->enableNotified_ = true;
    b->onEnable();
    if (!b->started_) pendingStart_.emplace_back(o.id(), b);
  }
}

void Engine::onBecameInactive(GameObject& o) {
  for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour* b = o.behaviours_[i];
    // Only those told onEnable are told onDisable, which keeps the two in pairs.
    if (!b->enableNotified_) continue;
    b->enableNotified_ = false;
    b->onDisable();
  }
}

void Engine::runPendingStarts() {
  while (!pendingStart_.empty()) {
    // Taken out first because onStart may make objects that queue starts of their own. Those land
    // in the emptied list and run in the next turn of the loop, before this returns.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& [id, b] : pending) {
      GameObject* o = get(id);
      // A behaviour hidden and shown again before its start is queued twice; started_ lets just
      // the first through. One still hidden is dropped here and queued again by onBecameActive.
      if (!o || !o->activeInHierarchy_ || b->started_ || !b->enableNotified_) continue;
      b->started_ = true;
      b->onStart();
    }
  }
}

// --- the frame ------------------------------------------------------------------------------

void Engine::postToNextFrame(std::function<void()> work) { nextFrameWork_.push_back(std::move(work)); }

// An exception ends the frame where it was thrown, so the later phases and endOfFrame are skipped
// and pending destroys and scene changes wait for a later frame. Where asserts are on, the program
// stops instead.
void Engine::tick(double frameSeconds) {
  try {
    runFrame(frameSeconds);
  } catch (const std::exception& e) {
    log_.lineOnce(std::string("engine: a frame stopped early: ") + e.what());
    assert(!"an exception escaped a frame hook");
  } catch (...) {
    log_.lineOnce("engine: a frame stopped early: an unknown error");
    assert(!"an exception escaped a frame hook");
  }
}

void Engine::runFrame(double frameSeconds) {
  // NaN or a negative length is no time at all; the clocks stay finite whatever a caller passes.
  if (!std::isfinite(frameSeconds) || frameSeconds < 0) frameSeconds = 0;
  // A stop signal ends the run here, at a frame's start, with everything before it written.
  if (stopSignal() != 0) quitRequested_ = true;
  // Moved out first, so work posted by this work waits for the next frame instead of extending the
  // loop.
  auto work = std::move(nextFrameWork_);
  nextFrameWork_.clear();
  for (auto& w : work) w();

  ++time_.frameCount_;
  // Real time takes the full length and runs on even while the game is covered; game time below is
  // capped, scaled and stopped.
  time_.realtime_ += frameSeconds;
  // The advert and review services answer here, on the main thread, between frames' work.
  services_->update(time_.realtime_);
  // A save whose writes failed tries them again on its own clock.
  store_->update(time_.realtime_);
  // Only what covers the screen can pause the game.
  const bool covered = services_->covering();
  // Any cover silences the sound, but the game stands still only if pausesGame() says so as well.
  silenceSound(covered);
  if (covered && services_->pausesGame()) {
    // An advert card or the rating dialog covers the game: it stands still where it is, and a
    // click meant for the card never lands on the screen behind it. Releases wait, without
    // their clicks, so no button stays held once the game goes on.
    time_.unscaledDelta_ = time_.delta_ = 0;
    std::erase_if(input_, [](const PointerEvent& e) { return e.kind == PointerEvent::Down; });
    for (PointerEvent& e : input_) e.kind = PointerEvent::Cancel;
    if (onDraw) onDraw(*this);
    // Pending destroys and scene changes still go through under a cover; input, hooks, physics and
    // sequences do not run.
    endOfFrame();
    return;
  }
  // After a long stall the game moves on by at most kMaxFrame times the time scale, which also
  // limits how many physics steps physicsPhase has to catch up on.
  const double capped = std::min(frameSeconds, Time::kMaxFrame);
  time_.unscaledDelta_ = capped;
  time_.delta_ = capped * time_.timeScale_;
  time_.gameTime_ += time_.delta_;

  if (!pendingStart_.empty()) runPendingStarts();
  processInput();
  runHooks(Behaviour::kInputHook, [](Behaviour& b) { b.onInput(); });
  physicsPhase();
  // Input or physics may have made objects; starting them now lets them take part in this frame's
  // onFrame with onStart behind them.
  if (!pendingStart_.empty()) runPendingStarts();
  framePhase();
  sequencePhase();
  if (onDraw) onDraw(*this);
  endOfFrame();
}

void Engine::processInput() {
  if (input_.empty()) return;
  // Swapped with a kept buffer: a press costs no allocation.
  inputNow_.swap(input_);
  input_.clear();
  // Targets are ids looked up at delivery, so an event whose object is gone is dropped. Events
  // queued by a handler go into input_ and wait for the next frame.
  for (const PointerEvent& e : inputNow_) {
    GameObject* o = get(e.target);
    if (!o) continue;
    PointerTarget* t = o->pointerTarget_;
    if (!t) continue;
    switch (e.kind) {
      case PointerEvent::Down: t->pointerDown(); break;
      case PointerEvent::Up: t->pointerUp(); break;
      case PointerEvent::Cancel: t->pointerCancel(); break;
    }
  }
  inputNow_.clear();
}

// `kind` is a single hook bit, and its position picks the list: kFrameHook is 4, so countr_zero
// gives 2, the list rebuildHooks fills for 1 << 2.
template <class Hook>
void Engine::runHooks(std::uint8_t kind, Hook hook) {
  if (hooksStale_) rebuildHooks();
  // By index, over the list as it stood: an object made during the hooks waits for the next round.
  const std::vector<Hooked>& hooked = hooked_[std::countr_zero(kind)];
  const std::size_t n = hooked.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Hooked& h = hooked[k];
    const Slot& s = slots_[h.slot];
    // The slot was freed, and perhaps reused, since the list was made, so the behaviour pointer
    // must not be touched.
    if (s.generation != h.generation) continue;
    GameObject* o = s.object.get();
    if (!o || o->destroyed_ || !o->activeInHierarchy_) continue;
    Behaviour* b = h.behaviour;
    if (!b->started_ || !b->enableNotified_) continue;
    hook(*b);
    // The default hook has just marked itself unused. The list is rebuilt before the next round,
    // not under this loop.
    if (b->unusedHooks_ & kind) hooksStale_ = true;
  }
}

// Walks objects in the order they were made and their behaviours in the order held, which fixes
// the order in which hooks run.
void Engine::rebuildHooks() {
  for (auto& list : hooked_) list.clear();
  for (std::uint32_t i : order_) {
    const Slot& s = slots_[i];
    if (!s.object) continue;
    for (Behaviour* b : s.object->behaviours_)
      for (std::uint8_t k = 0; k < 3; ++k)
        if (!(b->unusedHooks_ & (1u << k))) hooked_[k].push_back({i, s.generation, b});
  }
  hooksStale_ = false;
}

// Cuts game time into steps of fixed length: a frame worth 2.5 steps runs two and leaves half a
// step for the next frame. A time scale of 0 adds nothing.
void Engine::physicsPhase() {
  physicsAccumulator_ += time_.delta_;
  while (physicsAccumulator_ >= Time::kPhysicsStep - kTimeEpsilon) {
    physicsAccumulator_ -= Time::kPhysicsStep;
    time_.inPhysics_ = true;
    // Hooks run before the step, so what they set on bodies acts in that same step.
    runHooks(Behaviour::kPhysicsHook, [](Behaviour& b) { b.onPhysicsStep(); });
    simulation_->step(static_cast<float>(Time::kPhysicsStep));
    time_.inPhysics_ = false;
  }
  // The tolerance lets a step run slightly early: an accumulator 1e-10 short of a step leaves
  // -1e-10, which is cleared here.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

void Engine::framePhase() {
  runHooks(Behaviour::kFrameHook, [](Behaviour& b) { b.onFrame(); });
}

void Engine::pointerDown(ObjectId button) { input_.push_back({PointerEvent::Down, button}); }
void Engine::pointerUp(ObjectId button) { input_.push_back({PointerEvent::Up, button}); }
void Engine::pointerCancel(ObjectId button) { input_.push_back({PointerEvent::Cancel, button}); }

template <class Hook>
void Engine::tellShown(Hook hook) {
  // Walks a snapshot, so a hook may make objects without disturbing the loop; the new ones are not
  // told.
  for (GameObject* o : liveObjects()) {
    if (!o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i)
      if (o->behaviours_[i]->enableNotified_) hook(*o->behaviours_[i]);
  }
}

void Engine::silenceSound(bool covered) {
  if (services_->sound) services_->sound->setSilenced(covered || appAway());
}

void Engine::setAppPaused(bool paused) {
  appPaused_ = paused;
  silenceSound(services_->covering());
  tellShown([paused](Behaviour& b) { b.onAppPause(paused); });
}

void Engine::setAppFocused(bool focused) {
  // A repeated report of the same state stops here, so onAppFocus comes on changes only.
  if (focused == appFocused_) return;
  appFocused_ = focused;
  silenceSound(services_->covering());
  tellShown([focused](Behaviour& b) { b.onAppFocus(focused); });
}

void Engine::endOfFrame() {
  if (!pendingDestroy_.empty()) flushDestroyed();
  // Requested during frame N, the count goes from 2 to 1 at the end of N and to 0 at the end of
  // N+1, when the switch happens. A direct loadScene pending at that moment goes first, and
  // buildScene then drops the background request.
  if (backgroundScene_ && --backgroundFrames_ <= 0 && !pendingScene_) {
    pendingScene_ = *backgroundScene_;
    backgroundScene_.reset();
  }
  if (pendingScene_) {
    // Copied, because buildScene clears pendingScene_.
    const int idx = *pendingScene_;
    unloadScene();
    buildScene(idx);
  }
}

void Engine::flushDestroyed() {
  if (pendingDestroy_.empty()) return;
  // An onDisable hook or a destructor may destroy more objects; they form a new batch, and the
  // loop goes on until none is left.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : batch) {
      Slot& s = slots_[id.index];
      if (s.generation != id.generation || !s.object) continue;
      GameObject& o = *s.object;
      // First pass: the whole batch is disabled and detached before the second pass frees
      // anything, so an onDisable can still reach the others. Objects that were never built get no
      // onDisable.
      if (o.activeInHierarchy_ && o.built_) onBecameInactive(o);
      simulation_->detachObject(o);
    }
    for (ObjectId id : batch) {
      Slot& s = slots_[id.index];
      if (s.generation != id.generation || !s.object) continue;
      // Finds a parent that is still standing, to take this child off its list. A parent freed
      // earlier has an empty slot and gives null.
      if (GameObject* p = s.object->parent_.valid() && s.object->parent_.index < slots_.size()
                              ? slots_[s.object->parent_.index].object.get()
                              : nullptr) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
      }
      s.object.reset();
      // From here on, ids still held for the old object no longer match, even after the slot is
      // reused.
      ++s.generation;
      freeSlots_.push_back(id.index);
    }
  }
  order_.erase(std::remove_if(order_.begin(), order_.end(), [&](std::uint32_t i) { return !slots_[i].object; }),
               order_.end());
  // The hook lists need no rebuild: a freed slot's generation moved on, so its entries are passed over.
  // Sequences end with their owner.
  for (std::uint32_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].handle && !sequences_[i].running && !get(sequences_[i].owner)) freeSequence(i);
}

// --- sequences ------------------------------------------------------------------------------

SequenceHandle Behaviour::startSequence(Sequence s) { return engine().startSequence(*this, std::move(s)); }

void Behaviour::stopSequence(SequenceHandle& h) {
  engine().stopSequence(h);
  h = {};
}

WaitAwaiter Behaviour::waitSeconds(double seconds) {
  WaitState w;
  w.kind = WaitKind::GameSeconds;
  // The end is fixed when the wait is made. Being static, this reads the current engine's clock.
  w.until = Engine::current()->time().gameTime() + seconds;
  return WaitAwaiter{std::move(w)};
}

WaitAwaiter Behaviour::waitUntilGameTime(double gameTime) {
  WaitState w;
  w.kind = WaitKind::GameSeconds;
  w.until = gameTime;
  return WaitAwaiter{std::move(w)};
}

bool Behaviour::gameTimeReached(double gameTime) {
  // The same test as waitOver uses, so both agree on the frame in which a time is reached.
  return Engine::current()->time().gameTime() + kTimeEpsilon >= gameTime;
}

WaitAwaiter Behaviour::waitRealSeconds(double seconds) {
  WaitState w;
  w.kind = WaitKind::RealSeconds;
  // Real time runs on under a pausing cover but sequences are not looked at, so a wait that ends
  // meanwhile goes on in the first frame after it.
  w.until = Engine::current()->time().realtime() + seconds;
  return WaitAwaiter{std::move(w)};
}

WaitAwaiter Behaviour::nextFrame() {
  WaitState w;
  w.kind = WaitKind::NextFrame;
  // waitOver asks for a higher frame count, so a sequence begun earlier in a frame does not pass
  // this wait in the same frame.
  w.afterFrame = Engine::current()->time().frameCount();
  return WaitAwaiter{std::move(w)};
}

WaitAwaiter Behaviour::waitUntil(std::function<bool()> condition) {
  WaitState w;
  w.kind = WaitKind::Until;
  w.condition = std::move(condition);
  return WaitAwaiter{std::move(w)};
}

Time& Behaviour::time() const { return engine().time(); }
Random& Behaviour::random() const { return engine().random(); }
Log& Behaviour::log() const { return engine().log(); }
SaveStore& Behaviour::store() const { return engine().store(); }

SequenceHandle Engine::startSequence(Behaviour& owner, Sequence s) {
  // The slot takes over the coroutine from the Sequence; freeSequence destroys it.
  Sequence::Handle h = s.release();
  if (!h) return {};
  const std::uint32_t index = takeSlot(sequences_, freeSequences_);
  SeqSlot& slot = sequences_[index];
  slot.handle = h;
  slot.owner = owner.gameObject().id();
  slot.running = false;
  slot.stopRequested = false;
  // Made before resume(), since a sequence without waits ends in there and its slot's generation
  // moves on. The handle returned is then already out of date and sequenceRunning() says false.
  const SequenceHandle handle{SequenceId{index, slot.generation}};
  resume(index);  // runs at once, up to its first wait
  return handle;
}

void Engine::resume(std::uint32_t index) {
  // While this is set, stopSequence and flushDestroyed leave the coroutine alone; destroying it in
  // the middle of its own run is not allowed.
  sequences_[index].running = true;
  Sequence::Handle h = sequences_[index].handle;
  h.resume();
  SeqSlot& slot = sequences_[index];  // the vector may have grown meanwhile
  slot.running = false;
  // Rethrown just to get at its message. The error ends this one sequence, and the frame goes on.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      log_.line(std::string("sequence: stopped by an error: ") + e.what());
    } catch (...) {
      log_.line("sequence: stopped by an unknown error");
    }
    freeSequence(index);
    return;
  }
  if (h.done() || slot.stopRequested) freeSequence(index);
}

void Engine::freeSequence(std::uint32_t index) {
  SeqSlot& slot = sequences_[index];
  // An already freed slot is left alone, so its index can't enter the free list twice.
  if (!slot.handle) return;
  slot.handle.destroy();
  slot.handle = {};
  ++slot.generation;
  slot.stopRequested = false;
  freeSequences_.push_back(index);
}

void Engine::stopSequence(SequenceHandle h) {
  if (!h.valid() || h.id.index >= sequences_.size()) return;
  SeqSlot& slot = sequences_[h.id.index];
  if (slot.generation != h.id.generation || !slot.handle) return;
  // A sequence that stops itself is still running at this point, so the request is noted and
  // resume() frees it once control comes back.
  if (slot.running)
    slot.stopRequested = true;
  else
    freeSequence(h.id.index);
}

bool Engine::sequenceRunning(SequenceHandle h) const {
  if (!h.valid() || h.id.index >= sequences_.size()) return false;
  const SeqSlot& slot = sequences_[h.id.index];
  // A sequence asked to stop counts as over at once, though its slot is held until it next gives
  // up control.
  return slot.generation == h.id.generation && slot.handle && !slot.stopRequested;
}

int Engine::runningSequences() const {
  int n = 0;
  for (auto& s : sequences_)
    if (s.handle) ++n;
  return n;
}

bool Engine::waitOver(const WaitState& w) const {
  switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::GameSeconds: return time_.gameTime_ + kTimeEpsilon >= w.until;
    case WaitKind::RealSeconds: return time_.realtime_ + kTimeEpsilon >= w.until;
    case WaitKind::NextFrame: return time_.frameCount_ > w.afterFrame;
    // An empty condition is over at once. Otherwise it is called each time the wait is checked, so
    // it should be cheap.
    case WaitKind::Until: return !w.condition || w.condition();
  }
  return true;
}

void Engine::sequencePhase() {
  // Counted beforehand, so slots added at the end during this phase are first looked at in the
  // next frame.
  const std::uint32_t n = static_cast<std::uint32_t>(sequences_.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    SeqSlot& slot = sequences_[i];
    if (!slot.handle || slot.running) continue;
    // Catches a sequence that was running when its owner was freed, which flushDestroyed had to
    // pass over.
    if (!get(slot.owner)) {
      freeSequence(i);
      continue;
    }
    // A sequence started during this phase waits for its own next frame.
    if (!waitOver(slot.handle.promise().wait)) continue;
    resume(i);
  }
}

// --- handles --------------------------------------------------------------------------------

ObjectRef& ObjectRef::operator=(GameObject* o) {
  if (o) {
    // Keeps the id and the engine's serial instead of the pointer, so the reference can outlive
    // the object.
    id_ = o->id();
    serial_ = o->engine().serial();
  } else {
    id_ = {};
    serial_ = 0;
  }
  return *this;
}

GameObject* ObjectRef::get() const {
  Engine* e = Engine::current();
  // An id from an earlier engine could match a slot of this one by chance; the serial tells them
  // apart.
  if (!e || e->serial() != serial_) return nullptr;
  return e->get(id_);
}

}  // namespace kick
