/*
 * Delays and drops outgoing messages before a wrapped transport sees them; subscriptions, incoming
 * messages and state pass straight through. A publish draws loss first, then a due time, and puts
 * the survivor in a heap that is emptied of due messages there and on each update. The clock moves
 * only through update, so a delayed message stays held until update is called.
 */
#include <algorithm>
#include <random>

#include "net/transport.h"

namespace kick::net {

namespace {

class ShapedTransport final : public Transport {
 public:
  ShapedTransport(std::unique_ptr<Transport> inner, Shaping s) : inner_(std::move(inner)), s_(s), rng_(s.seed) {}
  State state() const override { return inner_->state(); }
  void subscribe(const std::string& subject) override { inner_->subscribe(subject); }
  void publish(const std::string& subject, ByteView data) override {
    std::uniform_real_distribution<double> unit(0, 1);
    if (unit(rng_) * 100 < s_.lossPercent) return;
    // With delayMs 100 and jitterMs 30, a draw of 0.25 gives 100 + (0.5 - 1) * 30 = 85 ms, or
    // 0.085 s. Jitter beyond the delay is cut off at zero.
    const double wait = std::max(0.0, s_.delayMs + (unit(rng_) * 2 - 1) * s_.jitterMs) / 1000;
    held_.push_back({now_ + wait, order_++, {subject, Bytes(data.begin(), data.end())}});
    std::push_heap(held_.begin(), held_.end(), later);
    release();
  }
  void poll(std::vector<Packet>& out) override { inner_->poll(out); }
  void update(double now) override {
    now_ = now;
    release();
    inner_->update(now);
  }

 private:
  struct Held {
    double due;
    std::uint64_t order;
    Packet packet;
  };
  // The standard heap keeps its greatest element in front, so comparing by "later" puts the
  // earliest due there; equal times leave in publish order.
  static bool later(const Held& a, const Held& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  void release() {
    while (!held_.empty() && held_.front().due <= now_) {
      std::pop_heap(held_.begin(), held_.end(), later);
      inner_->publish(held_.back().packet.subject, held_.back().packet.data);
      held_.pop_back();
    }
  }

  std::unique_ptr<Transport> inner_;
  Shaping s_;
  std::mt19937_64 rng_;
  std::vector<Held> held_;
  std::uint64_t order_ = 0;
  double now_ = 0;
};

}  // namespace

std::unique_ptr<Transport> shaped(std::unique_ptr<Transport> inner, Shaping shaping) {
  if (!shaping.any()) return inner;
  return std::make_unique<ShapedTransport>(std::move(inner), shaping);
}

}  // namespace kick::net
