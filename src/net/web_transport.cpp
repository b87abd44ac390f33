// The page's relay client: the NATS JavaScript client (src/web/js/net.js and the bundled
// relay.js), reached through a few JavaScript calls. Messages wait in the page's queue until the
// game takes them once a frame.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "net/transport.h"

// clang-format off
EM_JS(int, kick_relay_open, (const char* url), { return kickRelay.open(UTF8ToString(url)); });
EM_JS(int, kick_relay_state, (int id), { return kickRelay.state(id); });
EM_JS(void, kick_relay_subscribe, (int id, const char* subject), { kickRelay.subscribe(id, UTF8ToString(subject)); });
// The subarray is a view of the program's memory, not a copy: it shows these bytes only as long as
// the caller keeps them.
EM_JS(void, kick_relay_publish, (int id, const char* subject, const unsigned char* data, int n), {
  kickRelay.publish(id, UTF8ToString(subject), HEAPU8.subarray(data, data + n));
});
// The next message's size (-1: none), kept until kick_relay_take copies it out and returns when
// it arrived (seconds, on emscripten_get_now()'s clock).
EM_JS(int, kick_relay_peek, (int id), {
  if (!kickRelay.held) kickRelay.held = {};
  if (!kickRelay.held[id]) kickRelay.held[id] = kickRelay.next(id);
  return kickRelay.held[id] ? kickRelay.held[id].length : -1;
});
// Needs a peek that returned 0 or more just before, and room at out for that many bytes. Clearing
// the held entry is what lets the next peek fetch another message.
EM_JS(double, kick_relay_take, (int id, unsigned char* out), {
  HEAPU8.set(kickRelay.held[id], out);
  kickRelay.held[id] = null;
  return kickRelay.lastAt(id) / 1000;
});
EM_JS(void, kick_relay_close, (int id), { kickRelay.close(id); });
// stringToNewUTF8 allocates the string on the program's heap, so the caller must free it; taken()
// does.
EM_JS(char*, kick_page_address, (), { return stringToNewUTF8(location.origin + location.pathname); });
EM_JS(char*, kick_page_invite, (), {
  var i = kickRelay.takeInvite();
  return i ? stringToNewUTF8(i) : 0;
});
EM_JS(int, kick_page_invite_waiting, (), { return kickRelay.invite ? 1 : 0; });
// 1 means the sheet was asked for, not that the link was shared: the promise settles later, and
// its rejection, as when the player closes the sheet, is swallowed.
EM_JS(int, kick_page_share, (const char* link), {
  if (!navigator.share) return 0;
  navigator.share({ title: 'Kickabout', url: UTF8ToString(link) }).catch(function () {});
  return 1;
});
EM_JS(int, kick_page_can_share, (), { return navigator.share ? 1 : 0; });
// A missing config, an unknown name and a value that is not a number all give 0, so the caller
// cannot tell them from a real 0.
EM_JS(double, kick_page_number, (const char* name), {
  var v = kickRelay.config && kickRelay.config[UTF8ToString(name)];
  return typeof v === 'number' ? v : 0;
});
// clang-format on

namespace kick::net {

namespace {

// Owns one connection of the page's relay client, known here only by its id: opened on
// construction, closed on destruction.
class PageTransport final : public Transport {
 public:
  explicit PageTransport(const std::string& url) : id_(kick_relay_open(url.c_str())) {}
  ~PageTransport() override { kick_relay_close(id_); }
  State state() const override {
    switch (kick_relay_state(id_)) {
      case 0: return State::Connecting;
      case 1: return State::Connected;
      case 2: return State::Reconnecting;
      default: return State::Closed;
    }
  }
  void subscribe(const std::string& subject) override { kick_relay_subscribe(id_, subject.c_str()); }
  void publish(const std::string& subject, ByteView data) override {
    kick_relay_publish(id_, subject.c_str(), data.data(), static_cast<int>(data.size()));
  }
  void poll(std::vector<Packet>& out) override {
    // An empty message has size 0 and still counts; only a negative size ends the loop. With
    // messages of 5 and 0 bytes queued, peek gives 5, 0, then -1. Each pass must take what it
    // peeked, or the same message would come back forever.
    for (int n; (n = kick_relay_peek(id_)) >= 0;) {
      Packet p;
      p.data.resize(static_cast<std::size_t>(n));
      p.at = kick_relay_take(id_, p.data.data());
      out.push_back(std::move(p));
    }
  }

 private:
  int id_;
};

}  // namespace

std::unique_ptr<Transport> connectRelay(const std::string& url) { return std::make_unique<PageTransport>(url); }

// The same clock as the arrival times from kick_relay_take, so the two can be subtracted from one
// another.
double monotonicSeconds() { return emscripten_get_now() / 1000.0; }

namespace {
// Copies a string the page allocated and frees the original; null becomes an empty string, and
// freeing null does nothing.
std::string taken(char* s) {
  std::string out = s ? s : "";
  free(s);
  return out;
}
}  // namespace

std::string pageAddress() { return taken(kick_page_address()); }

std::optional<std::string> takePageInvite() {
  std::string invite = taken(kick_page_invite());
  if (invite.empty()) return std::nullopt;
  return invite;
}

// Only looks: the invite stays in place for takePageInvite.
bool pageInviteWaiting() { return kick_page_invite_waiting() != 0; }

double pageNumber(const std::string& name) { return kick_page_number(name.c_str()); }

bool sharePageLink(const std::string& link) { return kick_page_share(link.c_str()) != 0; }

bool pageCanShare() { return kick_page_can_share() != 0; }

}  // namespace kick::net
#endif
