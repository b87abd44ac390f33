// The start-up reference: the least an SDL game must do before its first frame is on screen.
// It opens a 1280 x 720 window, makes SDL's software renderer, clears and presents one frame,
// and quits. scripts/bench-startup.sh times it against the game's first drawn menu frame.
//
//   kickabout_minimal_sdl [--offscreen] [--width W] [--height H]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int w = 1280, h = 720;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) w = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc) h = std::atoi(argv[++i]);
  }
  // The same choice the game makes for its software renderer: draw straight into the window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Kickabout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 22, 52, 38, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
