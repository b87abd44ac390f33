#pragma once
// The browser front end: the game in a web page's canvas. The desktop's SDL drawing, input and
// sound run in the page's animation frames; the save lives on IndexedDB (web/page_store.h).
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

// The store page the page's settings name: <meta name="kickabout-store-page"> in index.html,
// an address of any site or one beside the page (by default our own store.html), made absolute.
std::string pageStorePage();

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
