#include "app/app.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which Cairo and SDL_ttf use to find the font, keeps its caches until exit on
// purpose; LeakSanitizer would fail every run of the drawn game on them. Only that library's
// own allocations are let through; a leak of ours still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
  kick::AppOptions options;
  if (int code = kick::parseOptions(argc, argv, options); code >= 0) return code;
  return kick::runApp(options);
}
