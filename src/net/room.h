#pragma once
// Rooms: a short code a friend can type, and a secret that signs every message of the match.
// The invite is "CODE#SECRET"; as a link, PAGE?oda=CODE#SECRET, so the secret rides in the
// fragment, which browsers never send to a server.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kick::net {

// Letters and digits that cannot be read as one another: no 0/O, 1/I/L, and no U (V).
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr int kCodeLength = 6;
inline constexpr int kSecretBytes = 16;

using Secret = std::array<std::uint8_t, kSecretBytes>;

struct Room {
  std::string code;
  Secret secret{};
};

// A new room from the system's cryptographic random source; nothing when it fails.
std::optional<Room> newRoom();

// A code as typed: case and spaces or dashes between the letters do not matter. Nothing when it
// is not six letters of the alphabet.
std::optional<std::string> normaliseCode(std::string_view typed);

std::string encodeSecret(const Secret& s);  // base64url, 22 characters
std::optional<Secret> decodeSecret(std::string_view text);

// "CODE#SECRET": everything a friend needs to join.
std::string inviteOf(const Room& room);
// The page's address with the invite: PAGE?oda=CODE#SECRET (PAGE without query or fragment).
std::string linkOf(std::string_view page, const Room& room);

// What someone gave us to join by: a code alone, an invite, or a whole link.
struct Invite {
  std::string code;
  std::optional<Secret> secret;  // absent: joined by the code alone, the host must let us in
};
std::optional<Invite> parseInvite(std::string_view text);

}  // namespace kick::net
