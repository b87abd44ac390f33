#pragma once
// The room screen "Online": open a room (its code and its link for the friend) or join one by
// typing its code on the screen's own keys; the host lets in a friend who typed the code.
// What it shows is read from the online play every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kick {

namespace net {
class Transport;
}

class OnlineRoom : public Behaviour {
 public:
  // Where the relay is: the desktop's --online (nats://127.0.0.1:4222 unless told); empty in
  // the page, which reads its config.json.
  static inline std::string relay;
  // The seed of a hosted match (a fresh one each room unless a test fixes it).
  static inline std::uint64_t seed = 0;
  // A test's relay in memory and its virtual clock (seconds); unset: the relay above and the
  // monotonic clock.
  static inline std::function<std::unique_ptr<net::Transport>()> connect;
  static inline std::function<double()> clock;
  // Seconds of trying before the screen says the relay is out of reach (tests shorten it).
  static inline double noServerSeconds = 4;
  // The letters and digits a room's code is made of: the screen's keys.
  static std::string_view codeLetters();
  static int codeLength();

  Text* txtStatus = nullptr;
  Text* txtTeam = nullptr;           // "Takımın: ..." (the exhibition's own choice)
  Text* txtCode = nullptr;           // the room's code, large (host)
  Text* txtLink = nullptr;           // the link or the invite to send (host)
  Text* txtTyped = nullptr;          // the code typed so far (guest)
  GameObject* btnAccept = nullptr;   // "Kabul et": shown while a friend waits (host)
  GameObject* btnDecline = nullptr;  // "Reddet": beside it
  GameObject* btnShare = nullptr;    // "Paylaş": the link to a messaging app (a page that can)
  GameObject* btnCopy = nullptr;     // "Kopyala": the link (page) or the invite (desktop) copied
  Text* txtCopy = nullptr;           // its caption, which says "Kopyalandı" for a moment
  GameObject* hostPanel = nullptr;
  GameObject* joinPanel = nullptr;

  void onStart() override;
  void onFrame() override;

  void ButtonHost();
  void ButtonKey(char c);
  void ButtonDelete();
  void ButtonJoin();
  void ButtonAccept();
  void ButtonDecline();
  void ButtonShare();
  void ButtonCopy();
  void ButtonBack();

  const std::string& typed() const { return typed_; }

 private:
  void join(const std::string& text);
  void showCopied();
  std::string sent() const;  // what the host sends his friend: the link, or on the desktop the invite
  std::string typed_;
  double copiedAt_ = -1;  // when a copy was asked for (real seconds); -1: none on show
  std::string page_;      // the page's address (empty on the desktop)
};

}  // namespace kick
