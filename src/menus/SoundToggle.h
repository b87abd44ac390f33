#pragma once
// The speaker button: shows whether sound is on and flips it. The choice lives in the store
// (keys::sound, 1 = on, the default), so every screen and the desktop's M key agree.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class SoundToggle : public Behaviour {
 public:
  // The speaker picture on the button.
  Image* icon = nullptr;
  Sprite spriteOn = "icon_sound_on";
  Sprite spriteOff = "icon_sound_off";

  void onStart() override { show(); }
  // Reads the key every frame: the M key may have flipped it meanwhile.
  void onFrame() override { show(); }
  // Button target: sound on becomes off and off becomes on.
  void ButtonSound();

 private:
  void show();
};

}  // namespace kick
