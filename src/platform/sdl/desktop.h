#pragma once
// The desktop front end's entry point: the game in a window (or SDL's offscreen one), with the
// frame loop, input, sound and the script commands that need pictures.
#include "app/app.h"
#include "platform/core/engine.h"

namespace kick {

// Runs the engine as the options say: interactively from the first scene until the window
// closes or the game quits, or a script in a window (--window) or offscreen on the virtual
// clock (--offscreen). Returns the process exit code.
int runDesktop(Engine& engine, const AppOptions& options);

}  // namespace kick
