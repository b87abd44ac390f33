/*
 * The handler does nothing but store the signal number in one flag that the caller polls; a later
 * signal overwrites an earlier one.
 */
#include "platform/core/stop_signal.h"

#include <csignal>

namespace kick {

namespace {
volatile std::sig_atomic_t caught = 0;

void noteStopSignal(int signal) { caught = signal; }
}  // namespace

void catchStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
#endif
}

int stopSignal() { return caught; }

}  // namespace kick
