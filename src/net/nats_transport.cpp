// The desktop's relay client: the NATS C client (libnats). Its own threads read the socket and
// call onMessage, which only queues; the game takes the queue once a frame.
#ifndef __EMSCRIPTEN__
#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "net/transport.h"

namespace kick::net {

namespace {

class NatsTransport final : public Transport {
 public:
  explicit NatsTransport(const std::string& url) {
    natsOptions* opts = nullptr;
    if (natsOptions_Create(&opts) != NATS_OK) return;
    // "nats://a:4222,nats://b:4222": the servers of a cluster, any of which will do.
    std::vector<std::string> servers;
    for (std::size_t at = 0; at <= url.size();) {
      const std::size_t comma = std::min(url.find(',', at), url.size());
      if (comma > at) servers.push_back(url.substr(at, comma - at));
      at = comma + 1;
    }
    std::vector<const char*> names;
    for (const std::string& s : servers) names.push_back(s.c_str());
    natsOptions_SetServers(opts, names.data(), static_cast<int>(names.size()));
    natsOptions_SetName(opts, "kickabout");
    // Connect in the background and keep trying: a relay restarting mid-match is waited for,
    // and what is published meanwhile is sent once it is back (the match then catches up).
    natsOptions_SetRetryOnFailedConnect(opts, true, &NatsTransport::onConnected, this);
    natsOptions_SetReconnectedCB(opts, &NatsTransport::onConnected, this);
    natsOptions_SetAllowReconnect(opts, true);
    natsOptions_SetMaxReconnect(opts, -1);
    natsOptions_SetReconnectWait(opts, 250);
    natsOptions_SetReconnectJitter(opts, 100, 100);
    natsOptions_SetTimeout(opts, 2000);
    natsOptions_SetPingInterval(opts, 2000);
    natsOptions_SetMaxPingsOut(opts, 2);
    natsOptions_SetReconnectBufSize(opts, 256 * 1024);
    // Inputs go out the moment they are made, not when a buffer fills.
    natsOptions_SetSendAsap(opts, true);
    natsOptions_SetNoEcho(opts, true);
    natsStatus s = natsConnection_Connect(&nc_, opts);
    natsOptions_Destroy(opts);
    if (s == NATS_OK) everConnected_ = true;
    if (s != NATS_OK && s != NATS_NOT_YET_CONNECTED) nc_ = nullptr;
  }
  ~NatsTransport() override {
    for (natsSubscription* sub : subs_) natsSubscription_Destroy(sub);
    if (nc_) natsConnection_Destroy(nc_);
  }

  State state() const override {
    if (!nc_) return State::Closed;
    switch (natsConnection_Status(nc_)) {
      case NATS_CONN_STATUS_CONNECTED: return State::Connected;
      case NATS_CONN_STATUS_CLOSED: return State::Closed;
      default: return everConnected_ ? State::Reconnecting : State::Connecting;
    }
  }
  void subscribe(const std::string& subject) override {
    if (!nc_) return;
    natsSubscription* sub = nullptr;
    if (natsConnection_Subscribe(&sub, nc_, subject.c_str(), &NatsTransport::onMessage, this) == NATS_OK)
      subs_.push_back(sub);
  }
  void publish(const std::string& subject, ByteView data) override {
    if (nc_) natsConnection_Publish(nc_, subject.c_str(), data.data(), static_cast<int>(data.size()));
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
    p.subject = natsMsg_GetSubject(msg);
    const auto* data = reinterpret_cast<const std::uint8_t*>(natsMsg_GetData(msg));
    p.data.assign(data, data + natsMsg_GetDataLength(msg));
    natsMsg_Destroy(msg);
    std::lock_guard lock(t->mutex_);
    // A game that stopped taking its messages must not fill the memory.
    if (t->queue_.size() < 4096) t->queue_.push_back(std::move(p));
  }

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
