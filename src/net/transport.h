#pragma once
// A relay's publish and subscribe, as the game sees it: messages on subjects, taken from a
// queue once a frame on the game's thread. On the desktop it is the NATS C client; in the page,
// the NATS JavaScript client bundled into it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/bytes.h"

namespace kick::net {

struct Packet {
  std::string subject;
  Bytes data;
  double at = 0;  // when it arrived, on monotonicSeconds()'s clock; 0: not known
};

class Transport {
 public:
  enum class State { Connecting, Connected, Reconnecting, Closed };
  virtual ~Transport() = default;
  virtual State state() const = 0;
  // Messages on the subject reach poll() from now on (and again after a reconnection).
  virtual void subscribe(const std::string& subject) = 0;
  // Sends now, or as soon as the relay is back; never blocks the frame.
  virtual void publish(const std::string& subject, ByteView data) = 0;
  // Moves what arrived since the last call into out, in arrival order.
  virtual void poll(std::vector<Packet>& out) = 0;
  // Called once a frame with the monotonic clock in seconds (shaping, keep-alive).
  virtual void update(double /*now*/) {}
};

// Connects to the relay at url (nats://HOST:PORT on the desktop, ws://HOST:PORT in the page).
// The connection is made in the background: state() says when it is up.
std::unique_ptr<Transport> connectRelay(const std::string& url);

// Seconds on a monotonic clock.
double monotonicSeconds();

// The page this game runs in (the browser build): its address without query or fragment, the
// invite a friend's link carried (given once, then forgotten), a number from its config.json.
// Empty, nothing and 0 on the desktop.
std::string pageAddress();
std::optional<std::string> takePageInvite();
bool pageInviteWaiting();
double pageNumber(const std::string& name);
// Hands a link to the page's share sheet, inside a tap as browsers want it; false where there
// is none (the desktop, most desktop browsers).
bool sharePageLink(const std::string& link);
bool pageCanShare();

// Test-only shaping of what this client sends: every message waits delay ± jitter
// milliseconds (drawn per message, so messages may overtake one another) and a share of them
// is lost, all drawn from a fixed seed.
struct Shaping {
  double delayMs = 0, jitterMs = 0, lossPercent = 0;
  std::uint64_t seed = 1;
  bool any() const { return delayMs > 0 || jitterMs > 0 || lossPercent > 0; }
};
std::unique_ptr<Transport> shaped(std::unique_ptr<Transport> inner, Shaping shaping);

}  // namespace kick::net
