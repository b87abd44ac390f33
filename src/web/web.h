#pragma once
// The browser front end: the game in a web page's canvas. The desktop's SDL drawing, input and
// sound run in the page's animation frames; the save lives on IndexedDB (src/web/js/pre.js).
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace kick {

struct WebOptions {
  std::string scene;  // the first scene; empty: position 0 of the scene list
  // Answers one automation line that only looks at the game (the page's tests ask what it
  // shows), printing to out; false when the line's command would step or change the game.
  std::function<bool(const std::string& line, std::ostream& out)> look;
};

// The save file inside the page: a folder that the page loads from IndexedDB before main().
inline constexpr const char* kWebSavePath = "/save/save.db";

// Takes the engine for the page's lifetime and starts the main loop; returns at once (the
// browser calls the loop from then on). Returns non-zero when the canvas cannot be drawn on.
int runWeb(std::unique_ptr<Engine> engine, const WebOptions& options);

// Opens links in a new tab. Called from a tap's click the frame after the tap, it is still
// within the browser's allowance for pop-ups; a blocked one opens at the next tap.
class WebLinkOpener final : public LinkOpener {
 public:
  bool open(const std::string& url) override;
};

}  // namespace kick
