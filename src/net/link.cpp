/*
 * Joins a transport to an envelope: bodies are sealed or wrapped on the way out and opened on the
 * way in. Both are held by reference and must outlive the link.
 */
#include "net/link.h"

namespace kick::net {

Link::Link(Transport& transport, Envelope& envelope)
    : transport_(transport), envelope_(envelope), outbox_(inboxOf(envelope.code(), other(envelope.local()))) {
  transport_.subscribe(inboxOf(envelope.code(), envelope.local()));
}

void Link::send(Kind kind, ByteView body) { transport_.publish(outbox_, envelope_.seal(kind, body)); }

void Link::sendPlain(Kind kind, ByteView body) { transport_.publish(outbox_, envelope_.plain(kind, body)); }

std::vector<Message> Link::receive() {
  // poll() appends, so the last call's packets must go first.
  packets_.clear();
  transport_.poll(packets_);
  std::vector<Message> out;
  for (const Packet& p : packets_) {
    Message m;
    // A packet the envelope refuses is dropped without a word to the caller.
    if (envelope_.open(p.data, m) == Verdict::Ok) {
      m.at = p.at;
      out.push_back(std::move(m));
    }
  }
  return out;
}

}  // namespace kick::net
