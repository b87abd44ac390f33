// The start-up reference: the least an SDL game must do before its first frame is on screen.
// It opens a 1280 x 720 window and an audio device (playing silence, as a game with sound does
// from its start), makes SDL's software renderer, clears and presents one frame, and quits.
// scripts/bench-startup.sh times it against the game's first drawn menu frame.
//
//   kickabout_minimal_sdl [--offscreen] [--silent] [--width W] [--height H]
//
// --silent opens no audio device (the game's offscreen runs open none either).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The device's callback: silence.
void silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

int main(int argc, char** argv) {
  int w = 1280, h = 720;
  bool sound = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (std::strcmp(argv[i], "--silent") == 0) sound = false;
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) w = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc) h = std::atoi(argv[++i]);
  }
  // The same choice the game makes for its software renderer: draw straight into the window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
    return 1;
  }
  // The same device the game asks for; no device (no sound server) is not an error for a game.
  SDL_AudioDeviceID audio = 0;
  if (sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &silence;
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (audio) SDL_PauseAudioDevice(audio, 0);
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
  if (audio) SDL_CloseAudioDevice(audio);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
