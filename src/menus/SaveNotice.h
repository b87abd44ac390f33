#pragma once
// A small notice over every screen while progress is not being written: the disk refuses the
// writes (they are tried again), or another copy of the game has the save. It covers no button,
// blocks no press and goes as soon as writing works again. It reads only the store's status, so
// any front end that decides the status (the browser's tabs) shows the same notice.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

class SaveNotice : public Behaviour {
 public:
  static constexpr const char* kFailingText = "Kayıt yapılamıyor";
  static constexpr const char* kElsewhereText = "Oyun başka bir pencerede açık";

  // The plate shown while there is something to say, and its label.
  GameObject* panel = nullptr;
  Text* label = nullptr;

  void onStart() override { show(); }
  void onFrame() override;

 private:
  void show();
  int shown_ = -1;  // the status shown, so a frame with nothing new to say changes nothing
};

}  // namespace kick
