#pragma once
// SIGTERM and SIGINT end a run at its next frame instead of at once, so that what is pending is
// written before the process goes: the handler only notes the signal, and the frame loop asks
// the engine to quit when it sees one.
namespace kick {

// Installs the handlers (without SA_RESTART: a script waiting for its next line stops waiting).
// Called before any library that would take these signals for itself (SDL turns them into a
// quit event only where nobody handles them yet).
void catchStopSignals();
// The signal caught so far, or 0.
int stopSignal();
// The exit status of a run a signal stopped: 128 + the signal, as a shell reports it.
inline int exitCodeForSignal(int signal) { return 128 + signal; }

}  // namespace kick
