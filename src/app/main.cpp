#include "app/app.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which Cairo and SDL_ttf use to find the font, keeps its caches until exit on
// purpose; LeakSanitizer would fail every run of the drawn game on them. Only that library's
// own allocations are let through; a leak of ours still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
  kick::AppOptions options;
#if defined(KICKABOUT_HAS_WEB)
  // A page has no command line: its settings are the page's own (web/web.h), and the command
  // line's parser stays out of the page's module.
  (void)argc;
  (void)argv;
#else
  if (int code = kick::parseOptions(argc, argv, options); code >= 0) return code;
#endif
  return kick::runApp(options);
}
