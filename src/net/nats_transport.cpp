// The desktop's relay client: the NATS C client (libnats). Its own threads read the socket and
// call onMessage, which only queues; the game takes the queue once a frame.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "net/transport.h"

namespace kick::net {

namespace {

// What the game calls of the client.
// clang-format off
#define KICK_NATS_CALLS(X)                                                                                 \
  X(natsOptions_Create) X(natsOptions_SetServers) X(natsOptions_SetName)                                   \
  X(natsOptions_SetRetryOnFailedConnect) X(natsOptions_SetReconnectedCB) X(natsOptions_SetAllowReconnect)  \
  X(natsOptions_SetMaxReconnect) X(natsOptions_SetReconnectWait) X(natsOptions_SetReconnectJitter)         \
  X(natsOptions_SetTimeout) X(natsOptions_SetPingInterval) X(natsOptions_SetMaxPingsOut)                   \
  X(natsOptions_SetReconnectBufSize) X(natsOptions_SetSendAsap) X(natsOptions_SetNoEcho)                   \
  X(natsOptions_Destroy) X(natsConnection_Connect) X(natsConnection_Destroy) X(natsConnection_Status)      \
  X(natsConnection_Subscribe) X(natsConnection_Publish) X(natsSubscription_Destroy)                        \
  X(natsMsg_GetSubject) X(natsMsg_GetData) X(natsMsg_GetDataLength) X(natsMsg_Destroy)
// clang-format on

// The client's library, loaded when online play first connects: it and the TLS libraries it
// brings (2 MB of a window's memory, and their loading at every start) serve no game played
// offline. nullptr when it cannot be loaded (said once on standard error).
struct NatsLibrary {
#define KICK_NATS_MEMBER(f) decltype(&::f) f = nullptr;
  KICK_NATS_CALLS(KICK_NATS_MEMBER)
#undef KICK_NATS_MEMBER
};

const NatsLibrary* nats() {
  static const NatsLibrary* loaded = []() -> const NatsLibrary* {
    void* library = ::dlopen(KICK_NATS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      std::fprintf(stderr, "online: cannot load the relay client: %s\n", ::dlerror());
      return nullptr;
    }
    static NatsLibrary calls;
    bool all = true;
#define KICK_NATS_LOAD(f)                                           \
  calls.f = reinterpret_cast<decltype(&::f)>(::dlsym(library, #f)); \
  all = all && calls.f;
    KICK_NATS_CALLS(KICK_NATS_LOAD)
#undef KICK_NATS_LOAD
    if (!all) std::fprintf(stderr, "online: the relay client %s lacks a call the game makes\n", KICK_NATS_LIBRARY);
    return all ? &calls : nullptr;
  }();
  return loaded;
}

class NatsTransport final : public Transport {
 public:
  explicit NatsTransport(const std::string& url) : n_(nats()) {
    natsOptions* opts = nullptr;
    if (!n_ || n_->natsOptions_Create(&opts) != NATS_OK) return;
    // "nats://a:4222,nats://b:4222": the servers of a cluster, any of which will do.
    std::vector<std::string> servers;
    for (std::size_t at = 0; at <= url.size();) {
      const std::size_t comma = std::min(url.find(',', at), url.size());
      if (comma > at) servers.push_back(url.substr(at, comma - at));
      at = comma + 1;
    }
    std::vector<const char*> names;
    for (const std::string& s : servers) names.push_back(s.c_str());
    n_->natsOptions_SetServers(opts, names.data(), static_cast<int>(names.size()));
    n_->natsOptions_SetName(opts, "kickabout");
    // Connect in the background and keep trying: a relay restarting mid-match is waited for,
    // and what is published meanwhile is sent once it is back (the match then catches up).
    n_->natsOptions_SetRetryOnFailedConnect(opts, true, &NatsTransport::onConnected, this);
    n_->natsOptions_SetReconnectedCB(opts, &NatsTransport::onConnected, this);
    n_->natsOptions_SetAllowReconnect(opts, true);
    n_->natsOptions_SetMaxReconnect(opts, -1);
    n_->natsOptions_SetReconnectWait(opts, 250);
    n_->natsOptions_SetReconnectJitter(opts, 100, 100);
    n_->natsOptions_SetTimeout(opts, 2000);
    n_->natsOptions_SetPingInterval(opts, 2000);
    n_->natsOptions_SetMaxPingsOut(opts, 2);
    n_->natsOptions_SetReconnectBufSize(opts, 256 * 1024);
    // Inputs go out the moment they are made, not when a buffer fills.
    n_->natsOptions_SetSendAsap(opts, true);
    n_->natsOptions_SetNoEcho(opts, true);
    natsStatus s = n_->natsConnection_Connect(&nc_, opts);
    n_->natsOptions_Destroy(opts);
    if (s == NATS_OK) everConnected_ = true;
    if (s != NATS_OK && s != NATS_NOT_YET_CONNECTED) nc_ = nullptr;
  }
  ~NatsTransport() override {
    for (natsSubscription* sub : subs_) n_->natsSubscription_Destroy(sub);
    if (nc_) n_->natsConnection_Destroy(nc_);
  }

  State state() const override {
    if (!nc_) return State::Closed;
    switch (n_->natsConnection_Status(nc_)) {
      case NATS_CONN_STATUS_CONNECTED: return State::Connected;
      case NATS_CONN_STATUS_CLOSED: return State::Closed;
      default: return everConnected_ ? State::Reconnecting : State::Connecting;
    }
  }
  void subscribe(const std::string& subject) override {
    if (!nc_) return;
    natsSubscription* sub = nullptr;
    if (n_->natsConnection_Subscribe(&sub, nc_, subject.c_str(), &NatsTransport::onMessage, this) == NATS_OK)
      subs_.push_back(sub);
  }
  void publish(const std::string& subject, ByteView data) override {
    if (nc_) n_->natsConnection_Publish(nc_, subject.c_str(), data.data(), static_cast<int>(data.size()));
  }
  void poll(std::vector<Packet>& out) override {
    std::lock_guard lock(mutex_);
    for (auto& p : queue_) out.push_back(std::move(p));
    queue_.clear();
  }

 private:
  static void onConnected(natsConnection*, void* self) { static_cast<NatsTransport*>(self)->everConnected_ = true; }
  static void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* self) {
    auto* t = static_cast<NatsTransport*>(self);
    Packet p;
    p.at = monotonicSeconds();
    const NatsLibrary* n = t->n_;
    p.subject = n->natsMsg_GetSubject(msg);
    const auto* data = reinterpret_cast<const std::uint8_t*>(n->natsMsg_GetData(msg));
    p.data.assign(data, data + n->natsMsg_GetDataLength(msg));
    n->natsMsg_Destroy(msg);
    std::lock_guard lock(t->mutex_);
    // A game that stopped taking its messages must not fill the memory.
    if (t->queue_.size() < 4096) t->queue_.push_back(std::move(p));
  }

  const NatsLibrary* n_;
  natsConnection* nc_ = nullptr;
  std::vector<natsSubscription*> subs_;
  std::mutex mutex_;
  std::vector<Packet> queue_;
  std::atomic<bool> everConnected_ = false;
};

}  // namespace

std::unique_ptr<Transport> connectRelay(const std::string& url) { return std::make_unique<NatsTransport>(url); }

std::string pageAddress() { return {}; }
std::optional<std::string> takePageInvite() { return std::nullopt; }
bool pageInviteWaiting() { return false; }
double pageNumber(const std::string&) { return 0; }
bool sharePageLink(const std::string&) { return false; }
bool pageCanShare() { return false; }

double monotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kick::net
#endif
