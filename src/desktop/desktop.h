#pragma once
// The desktop front end's entry point: the game in a window (or SDL's offscreen one), with the
// frame loop, input, sound and the script commands that need pictures.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/frontend/script_command.h"

namespace kick {

struct DesktopOptions {
  std::string scene;  // the first scene; empty: position 0 of the scene list
  bool offscreen = false;
  bool window = false;  // a script in a shown window
  int screenWidth = 1280;
  int screenHeight = 720;
  // A script run: steps the engine on the virtual clock and answers the script's commands, with
  // the ones only this front end can answer (a screenshot, a key) among them; returns the exit
  // code. The front end draws every frame meanwhile. Empty: interactive play.
  std::function<int(std::vector<ScriptCommand> frontendCommands)> runScript;
};

// Runs the engine as the options say: interactively from the first scene until the window
// closes or the game quits, or a script in a window (--window) or offscreen (--offscreen).
// Returns the process exit code.
int runDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace kick
