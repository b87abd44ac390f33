#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the engine between frames.
//
//   Sequence GameController::BegintMatch() {
//     whistle();
//     for (;;) { co_await waitSeconds(1); ... }
//   }
//   SequenceHandle h = startSequence(BegintMatch());   // runs up to the first wait, here
//
// A scaled wait ends at the first frame at which that much game time has passed, so a time
// scale of 0 halts it; a real-time wait runs on regardless. Destroying the owner ends them.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/object_id.h"

namespace kick {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;          // game or real time at which the wait ends
  long long afterFrame = 0;  // NextFrame: resumes in a frame later than this one
  std::function<bool()> condition;
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // Hands the coroutine over to its new owner (the engine).
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_{};
};

// The awaitable every wait is made of: it records what the sequence waits for.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};

// Checked handle of a running sequence: stopping one that has ended does nothing.
struct SequenceHandle {
  SequenceId id;
  bool valid() const { return id.valid(); }
};

}  // namespace kick
