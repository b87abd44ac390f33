#pragma once
// One side's end of a room on a relay: what it sends goes to the peer's inbox, what it reads
// comes from its own, through the room's envelope.
#include <vector>

#include "net/transport.h"
#include "net/wire.h"

namespace kick::net {

class Link {
 public:
  Link(Transport& transport, Envelope& envelope);
  void send(Kind kind, ByteView body);
  void sendPlain(Kind kind, ByteView body);
  // The peer's messages that passed the envelope, in arrival order.
  std::vector<Message> receive();
  Transport& transport() { return transport_; }
  Envelope& envelope() { return envelope_; }

 private:
  Transport& transport_;
  Envelope& envelope_;
  std::string outbox_;
  std::vector<Packet> packets_;
};

}  // namespace kick::net
