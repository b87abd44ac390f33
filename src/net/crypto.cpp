/*
 * Wraps mbed TLS and getentropy behind calls that report failure as false or nullopt, while small
 * owner types free the library's objects on every return path. Two ends that each call newKeyPair
 * and swap the public halves get the same 32 bytes from sharedKey. Those bytes are raw key
 * agreement output, to be run through hmacSha256 before use as keys.
 */
#include "net/crypto.h"

#include <mbedtls/ecdh.h>
#include <mbedtls/md.h>
#include <unistd.h>

#include <cstring>

namespace kick::net {

Tag hmacSha256(ByteView key, ByteView data) {
  Tag tag{};
  const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
  mbedtls_md_hmac(sha256, key.data(), key.size(), data.data(), data.size(), tag.data());
  return tag;
}

bool sameInConstantTime(ByteView a, ByteView b) {
  if (a.size() != b.size()) return false;
  // Differences pile up in diff with no early exit; only unequal lengths return at once.
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

bool randomBytes(std::span<std::uint8_t> out) {
  // getentropy gives at most 256 bytes a call; in the page it is the browser's
  // crypto.getRandomValues.
  for (std::size_t done = 0; done < out.size();) {
    // 600 bytes are filled in three calls: 256, 256 and 88.
    const std::size_t n = std::min<std::size_t>(256, out.size() - done);
    if (getentropy(out.data() + done, n) != 0) return false;
    done += n;
  }
  return true;
}

namespace {
// mbed TLS's random callback: 0 means success, anything else makes the calling operation fail.
int systemRandom(void*, unsigned char* out, size_t n) { return randomBytes({out, n}) ? 0 : -1; }

// X25519 through mbed TLS's ECDH on Curve25519: only the point's x is used, little-endian.
struct Curve {
  mbedtls_ecp_group group;
  Curve() {
    mbedtls_ecp_group_init(&group);
    ok = mbedtls_ecp_group_load(&group, MBEDTLS_ECP_DP_CURVE25519) == 0;
  }
  ~Curve() { mbedtls_ecp_group_free(&group); }
  // The default is set before the constructor's body runs, so the load's result stands.
  bool ok = false;
};
struct Mpi {
  mbedtls_mpi v;
  Mpi() { mbedtls_mpi_init(&v); }
  ~Mpi() { mbedtls_mpi_free(&v); }
};
struct Point {
  mbedtls_ecp_point v;
  Point() { mbedtls_ecp_point_init(&v); }
  ~Point() { mbedtls_ecp_point_free(&v); }
};
}  // namespace

std::optional<KeyPair> newKeyPair() {
  Curve c;
  Mpi d;
  Point q;
  if (!c.ok || mbedtls_ecdh_gen_public(&c.group, &d.v, &q.v, systemRandom, nullptr) != 0) return std::nullopt;
  KeyPair k;
  // Both numbers are written at the full 32 bytes, zero-padded at the high end, so keys have one
  // fixed size.
  if (mbedtls_mpi_write_binary_le(&d.v, k.secret.data(), k.secret.size()) != 0 ||
      mbedtls_mpi_write_binary_le(&q.v.X, k.pub.data(), k.pub.size()) != 0)
    return std::nullopt;
  return k;
}

std::optional<std::array<std::uint8_t, 32>> sharedKey(const KeyPair& mine, ByteView peerPublic) {
  if (peerPublic.size() != 32) return std::nullopt;
  Curve c;
  Mpi d, z;
  Point q;
  // The peer sends x alone; Z = 1 completes the point so that x is taken as it stands.
  if (!c.ok || mbedtls_mpi_read_binary_le(&d.v, mine.secret.data(), mine.secret.size()) != 0 ||
      mbedtls_mpi_read_binary_le(&q.v.X, peerPublic.data(), peerPublic.size()) != 0 || mbedtls_mpi_lset(&q.v.Z, 1) != 0)
    return std::nullopt;
  if (mbedtls_ecp_check_pubkey(&c.group, &q.v) != 0) return std::nullopt;
  // The random source here blinds the computation and does not change its result.
  if (mbedtls_ecdh_compute_shared(&c.group, &z.v, &q.v, &d.v, systemRandom, nullptr) != 0) return std::nullopt;
  std::array<std::uint8_t, 32> out{};
  if (mbedtls_mpi_write_binary_le(&z.v, out.data(), out.size()) != 0) return std::nullopt;
  // An all-zero value comes from a low-order point: a peer trying to force a known key.
  std::array<std::uint8_t, 32> zero{};
  if (sameInConstantTime(out, zero)) return std::nullopt;
  return out;
}

}  // namespace kick::net
