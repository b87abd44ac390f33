#pragma once
// The few cryptographic tools online play needs, from mbed TLS and the system's random source.
#include <array>
#include <cstdint>
#include <optional>

#include "net/bytes.h"

namespace kick::net {

using Tag = std::array<std::uint8_t, 32>;

// HMAC-SHA256 of data under key.
Tag hmacSha256(ByteView key, ByteView data);
// a == b in a time that does not depend on where they first differ.
bool sameInConstantTime(ByteView a, ByteView b);
// Fills out from the system's cryptographic random source; false when it cannot.
bool randomBytes(std::span<std::uint8_t> out);

// An ephemeral X25519 key pair: a room joined by its code alone gets the room's secret sealed
// under the key both ends derive from their pairs, so it never crosses the relay in the clear.
struct KeyPair {
  std::array<std::uint8_t, 32> secret{};
  std::array<std::uint8_t, 32> pub{};
};
std::optional<KeyPair> newKeyPair();
// The shared X25519 value of our secret and the peer's public key; nothing for a bad key.
std::optional<std::array<std::uint8_t, 32>> sharedKey(const KeyPair& mine, ByteView peerPublic);

}  // namespace kick::net
