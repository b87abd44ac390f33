#pragma once
// A relay in memory: the session's tests run two clients through it on a virtual clock, with
// the same shaping as the real relay's tests, and can take it down and bring it back.
#include <map>
#include <memory>
#include <set>

#include "net/transport.h"

namespace kick::net {

class MemoryRelay {
 public:
  class Client final : public Transport {
   public:
    explicit Client(MemoryRelay& relay) : relay_(relay) {}
    State state() const override { return relay_.up ? State::Connected : State::Reconnecting; }
    void subscribe(const std::string& subject) override { subjects_.insert(subject); }
    void publish(const std::string& subject, ByteView data) override {
      if (!relay_.up) return;  // lost with the relay
      ++relay_.published;
      for (Client* c : relay_.clients_)
        if (c->subjects_.count(subject)) c->queue_.push_back({subject, Bytes(data.begin(), data.end()), relay_.now});
    }
    void poll(std::vector<Packet>& out) override {
      for (auto& p : queue_) out.push_back(std::move(p));
      queue_.clear();
    }
    ~Client() override { relay_.clients_.erase(this); }

   private:
    MemoryRelay& relay_;
    std::set<std::string> subjects_;
    std::vector<Packet> queue_;
  };

  std::unique_ptr<Client> connect() {
    auto c = std::make_unique<Client>(*this);
    clients_.insert(c.get());
    return c;
  }
  bool up = true;
  long long published = 0;
  double now = 0;  // the test's clock: what arrives is stamped with it

 private:
  std::set<Client*> clients_;
};

}  // namespace kick::net
