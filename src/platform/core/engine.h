#pragma once
// The engine: objects, scenes, prefabs, the frame loop, clocks, sequences, input and services.
// One frame is one call of tick(); a front end (headless, desktop, browser) only calls tick()
// with the measured or virtual frame time and draws in between.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace kick {

class SaveStore;
class Services;
class Simulation;

using SceneBuilder = std::function<void(Engine&)>;
using PrefabRecipe = std::function<void(Engine&, GameObject& root)>;

// A named recipe that builds an object; copies are made with Engine::instantiate.
struct Prefab {
  std::string name;
  bool valid() const { return !name.empty(); }
};

struct EngineConfig {
  std::uint64_t seed = 1;
  int screenWidth = 800;
  int screenHeight = 480;
  bool quietLog = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; checked handles resolve through it.
  static Engine* current() { return current_; }
  std::uint64_t serial() const { return serial_; }

  // --- scenes -------------------------------------------------------------------------------
  // Appends a scene to the scene list; its position is its build index.
  void registerScene(std::string name, SceneBuilder builder);
  // Loads a scene at the end of this frame (by name or by position in the scene list).
  // An unknown name or position logs one line and keeps the current scene.
  void loadScene(std::string_view name);
  void loadScene(int index);
  // Starts loading in the background; the switch comes a frame or more later.
  void loadSceneInBackground(std::string_view name);
  // Builds a scene now, outside any frame (start-up and tests).
  void loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex(std::string_view name) const;
  const std::vector<std::string>& sceneList() const { return sceneNames_; }
  // Scene loads completed so far (tests and scripts watch it).
  int scenesLoaded() const { return scenesLoaded_; }

  // --- prefabs and objects ------------------------------------------------------------------
  void registerPrefab(std::string name, PrefabRecipe recipe);
  Prefab prefab(std::string_view name) const;
  // Builds a copy of a prefab at a position; its created hooks run before this returns.
  GameObject* instantiate(const Prefab& prefab, Vec3 position, float rotation = 0);
  // Creates an empty object in the loaded scene (under parent when given).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // The live object behind an id, or nullptr when it is gone or being destroyed.
  GameObject* get(ObjectId id) const;
  // Destroys an object and what it holds at the end of the frame; it is dead to lookups at once.
  void destroy(GameObject& object);
  // The object (a root) survives scene loads.
  void keepAcrossLoads(GameObject& object);

  // Which objects a lookup sees. Every lookup goes through find(key, Lookup); the shorthands
  // below only name a choice.
  struct Lookup {
    enum By { Name, Tag, NameOrTag } by = Name;
    bool hiddenToo = false;  // also hidden objects (scripts and tests address panels by name)
  };
  // The first / every live object the key matches, in creation order.
  GameObject* find(std::string_view key, Lookup how) const;
  std::vector<GameObject*> findAll(std::string_view key, Lookup how) const;

  GameObject* findWithTag(std::string_view tag) const { return find(tag, {Lookup::Tag, false}); }
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const { return findAll(tag, {Lookup::Tag, false}); }
  GameObject* find(std::string_view name) const { return find(name, {Lookup::Name, false}); }
  GameObject* findAnyNamed(std::string_view name) const { return find(name, {Lookup::Name, true}); }
  std::vector<GameObject*> findAllNamedOrTagged(std::string_view nameOrTag) const {
    return findAll(nameOrTag, {Lookup::NameOrTag, true});
  }
  // First live component of type T on an active object.
  template <class T>
  T* findObjectOfType() const {
    for (auto* o : liveObjects())
      if (o->activeInHierarchy())
        if (auto* c = o->get<T>()) return c;
    return nullptr;
  }
  // Every live object in creation order (hidden ones included).
  std::vector<GameObject*> liveObjects() const;

  // --- build batches: hooks of objects built inside run when the outermost batch ends -------
  void beginBuild();
  void endBuild();

  // --- the frame ------------------------------------------------------------------------------
  // Runs one frame of the given length in seconds (capped at 1/3 s on the game clock). An
  // exception thrown by a hook stops at this frame's boundary: it is logged (once per message)
  // and the game goes on with the next frame; debug builds stop on it, since it is a bug.
  void tick(double frameSeconds);
  // Called in each frame after the sequences, before the end of the frame (drawing).
  std::function<void(Engine&)> onDraw;
  // One game frame's turn, as a front end runs it every 1/60 s: one frame, unless a driver is
  // installed. Online play installs one that steps the match as its peer allows: none (waiting
  // for the peer's clock), one, or several (a rollback stepped again within the turn).
  void turn(double frameSeconds) {
    if (turnDriver)
      turnDriver(frameSeconds);
    else
      tick(frameSeconds);
  }
  std::function<void(double frameSeconds)> turnDriver;
  // Queued pointer events reach their buttons now, ahead of the next frame (online play takes
  // the player's record of the turn before it steps it).
  void deliverInput() { processInput(); }
  // Work handed over to the start of the next frame (for services calling from elsewhere).
  void postToNextFrame(std::function<void()> work);

  // --- input: buttons are pressed through these, by front ends and scripts alike -----------
  void pointerDown(ObjectId button);
  void pointerUp(ObjectId button);      // release over the button: a click when it was pressed
  void pointerCancel(ObjectId button);  // pointer left the button: release without a click
  // Play goes on after a stop that ignored presses (a goal pause): a front end presses again
  // what its keys and sticks still hold, as a held key repeats. Fingers and the mouse are not
  // pressed again: a touch held through the stop must be lifted first.
  void pressHeldKeysAgain() {
    if (onPressHeldKeysAgain) onPressHeldKeysAgain();
  }
  std::function<void()> onPressHeldKeysAgain;

  // The app goes to (true) or returns from (false) the background.
  void setAppPaused(bool paused);
  // The window loses (false) or gets back (true) the focus while it stays open.
  void setAppFocused(bool focused);
  // The player is away: the app is in the background or its window has lost the focus. Sound
  // is held quiet meanwhile.
  bool appAway() const { return appPaused_ || !appFocused_; }

  // --- services -------------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  SaveStore& store() { return *store_; }
  void setStore(std::unique_ptr<SaveStore> store);
  // The world simulation the frame loop steps (nothing until one is installed: the physics
  // layer installs its world, reached as PhysicsWorld::of(engine)).
  Simulation& simulation() { return *simulation_; }
  const Simulation& simulation() const { return *simulation_; }
  void installSimulation(std::unique_ptr<Simulation> simulation);
  Services& services() { return *services_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  void requestQuit() { quitRequested_ = true; }
  // A front end that stays open after a quit (a web page) takes the request back.
  void clearQuitRequest() { quitRequested_ = false; }
  bool quitRequested() const { return quitRequested_; }

  // --- the game clock as a value (match snapshots) ---------------------------------------------
  // What the next frames of game time depend on: the scaled clock, the physics steps' leftover
  // and the time scale. Real time and the frame count run on regardless.
  struct ClockState {
    double gameTime = 0;
    double physicsAccumulator = 0;
    float timeScale = 1;
  };
  ClockState clockState() const { return {time_.gameTime_, physicsAccumulator_, time_.timeScale_}; }
  void setClockState(const ClockState& c) {
    time_.gameTime_ = c.gameTime;
    physicsAccumulator_ = c.physicsAccumulator;
    time_.timeScale_ = c.timeScale;
  }

  // --- sequences (used through Behaviour) ---------------------------------------------------
  SequenceHandle startSequence(Behaviour& owner, Sequence s);
  void stopSequence(SequenceHandle h);
  bool sequenceRunning(SequenceHandle h) const;
  int runningSequences() const;

 private:
  void runFrame(double frameSeconds);
  friend class GameObject;
  struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<GameObject> object;
  };
  struct SeqSlot {
    std::uint32_t generation = 1;
    Sequence::Handle handle{};
    ObjectId owner{};
    bool running = false;
    bool stopRequested = false;
  };
  struct PointerEvent {
    enum Kind { Down, Up, Cancel } kind;
    ObjectId target;
  };

  GameObject& newObject(std::string name, GameObject* parent);
  // The one lookup loop: calls found(o) for each match in creation order until it returns false.
  template <class Found>
  void scan(std::string_view key, Lookup how, Found found) const;
  void buildScene(int index);
  void runCreateHooks(GameObject& o);
  void lateBehaviour(GameObject& o, Behaviour& b);
  void onBecameActive(GameObject& o);
  void onBecameInactive(GameObject& o);
  void runPendingStarts();
  void processInput();
  void physicsPhase();
  void framePhase();
  // Calls hook on every started, enabled behaviour of the shown objects that uses the hook
  // `kind` (a Behaviour::k...Hook bit), in creation order.
  template <class Hook>
  void runHooks(std::uint8_t kind, Hook hook);
  void sequencePhase();
  void endOfFrame();
  void flushDestroyed();
  void unloadScene();
  void resume(std::uint32_t index);
  void freeSequence(std::uint32_t index);
  bool waitOver(const WaitState& w) const;

  static inline std::uint64_t nextSerial_ = 1;
  static inline Engine* current_ = nullptr;  // read by every checked handle, several a frame
  std::uint64_t serial_;
  Time time_;
  Random random_;
  Log log_;
  std::unique_ptr<SaveStore> store_;
  std::unique_ptr<Simulation> simulation_;
  std::unique_ptr<Services> services_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> order_;  // live object slots in creation order
  // For each of the input, physics and frame hooks, the behaviours that use it, in creation
  // order: the hooks walk only these (a match holds far more pictures and labels than
  // behaviours, and most behaviours use one hook of three). Rebuilt when objects or behaviours
  // come or go, or a behaviour turned out not to use a hook.
  struct Hooked {
    std::uint32_t slot;
    std::uint32_t generation;
    Behaviour* behaviour;
  };
  std::vector<Hooked> hooked_[3];
  bool hooksStale_ = true;
  void rebuildHooks();
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ObjectId> building_;
  int buildDepth_ = 0;
  std::vector<std::pair<ObjectId, Behaviour*>> pendingStart_;

  std::vector<SeqSlot> sequences_;
  std::vector<std::uint32_t> freeSequences_;

  std::vector<std::string> sceneNames_;
  std::vector<SceneBuilder> sceneBuilders_;
  std::vector<std::pair<std::string, PrefabRecipe>> prefabs_;
  std::string sceneName_;
  std::optional<int> pendingScene_;
  std::optional<int> backgroundScene_;
  int backgroundFrames_ = 0;
  int scenesLoaded_ = 0;

  std::vector<PointerEvent> input_;
  std::vector<PointerEvent> inputNow_;  // the frame's events while the buttons take them
  std::vector<std::function<void()>> nextFrameWork_;
  double physicsAccumulator_ = 0;
  int screenWidth_, screenHeight_;
  bool quitRequested_ = false;
  bool unloading_ = false;
  bool appPaused_ = false;
  bool appFocused_ = true;
  // Tells every shown, enabled behaviour; the sound follows at once.
  template <class Hook>
  void tellShown(Hook hook);
  void silenceSound(bool covered);
};

// A checked handle to a component: finds "no live object" once its object is gone, or when the
// engine that made it has been replaced (a process-wide static outliving a test's engine).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c) { *this = c; }  // NOLINT: implicit from a component pointer, as statics are assigned
  Ref& operator=(T* c) {
    if (c) {
      id_ = c->gameObject().id();
      serial_ = c->engine().serial();
      ptr_ = c;
    } else {
      id_ = {};
      serial_ = 0;
      ptr_ = nullptr;
    }
    return *this;
  }
  // The live component, or nullptr.
  T* get() const {
    Engine* e = Engine::current();
    if (!ptr_ || !e || e->serial() != serial_) return nullptr;
    return e->get(id_) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = nullptr; }

 private:
  ObjectId id_{};
  std::uint64_t serial_ = 0;
  T* ptr_ = nullptr;
};

// A checked handle to an object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* o) { *this = o; }  // NOLINT
  ObjectRef& operator=(GameObject* o);
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  ObjectId id_{};
  std::uint64_t serial_ = 0;
};

// In the header: every handle and parent lookup goes through it, many times a frame.
inline GameObject* Engine::get(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object || s.object->destroyed_) return nullptr;
  return s.object.get();
}

}  // namespace kick
