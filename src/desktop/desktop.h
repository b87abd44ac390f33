#pragma once
// The desktop front end's entry point: the game in a window (or SDL's offscreen one), with the
// frame loop, input, sound and the script commands that need pictures.
#include <functional>
#include <string>

#include "headless/script.h"
#include "platform/core/engine.h"

namespace kick {

struct DesktopOptions {
  std::string scene;   // the first scene; empty: position 0 of the scene list
  std::string script;  // a script file ("-": standard input); empty: interactive play
  bool offscreen = false;
  bool window = false;  // a script in a shown window
  double fps = 60;      // the virtual clock of a script run
  int screenWidth = 1280;
  int screenHeight = 720;
  // Adds the game's own script commands to a script run's runner.
  std::function<void(ScriptRunner&)> addCommands;
};

// Runs the engine as the options say: interactively from the first scene until the window
// closes or the game quits, or a script in a window (--window) or offscreen on the virtual
// clock (--offscreen). Returns the process exit code.
int runDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace kick
