/*
 * Makes rooms and turns them into text and back. newRoom draws the secret and the code; inviteOf
 * joins them as code#secret, and linkOf puts that behind a page address. parseInvite takes any of
 * these forms, or a code alone, and rebuilds the parts through normaliseCode and decodeSecret.
 * Malformed text gives nullopt, never a partial invite.
 */
#include "net/room.h"

#include <cctype>

#include "net/crypto.h"

namespace kick::net {

namespace {
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int base64Value(char c) {
  const auto at = kBase64Url.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}
}  // namespace

std::optional<Room> newRoom() {
  Room room;
  if (!randomBytes(room.secret)) return std::nullopt;
  // Each letter from a byte below the largest multiple of the alphabet's size: no letter is
  // likelier than another.
  const int n = static_cast<int>(kCodeAlphabet.size());
  // For an alphabet of 30 letters the limit would be 240: bytes 240 to 255 are thrown away, as
  // they would favour the first 16 letters.
  const int limit = 256 - 256 % n;
  // Discarded bytes may leave the code short after one pool, so pools are drawn until it is full.
  while (static_cast<int>(room.code.size()) < kCodeLength) {
    std::array<std::uint8_t, 16> pool{};
    if (!randomBytes(pool)) return std::nullopt;
    for (std::uint8_t b : pool)
      if (b < limit && static_cast<int>(room.code.size()) < kCodeLength) room.code += kCodeAlphabet[b % n];
  }
  return room;
}

// Gives the one spelling newRoom uses. Both ends derive the room's inbox names from the code, so a
// difference in case or spacing would keep them apart.
std::optional<std::string> normaliseCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kCodeAlphabet.find(up) == std::string_view::npos) return std::nullopt;
    code += up;
    // Stops at the first letter too many, however long the typed text is.
    if (static_cast<int>(code.size()) > kCodeLength) return std::nullopt;
  }
  if (static_cast<int>(code.size()) != kCodeLength) return std::nullopt;
  return code;
}

std::string encodeSecret(const Secret& s) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t b : s) {
    acc = (acc << 8) | b;
    bits += 8;
    // Three bytes make four letters: the bits left over after each byte are 2, 4 and 0. Older bits
    // shifted off the top of acc have already been written.
    while (bits >= 6) {
      bits -= 6;
      out += kBase64Url[(acc >> bits) & 63];
    }
  }
  // The leftover bits go to the top of the last letter, with zeros below them, which decodeSecret
  // insists on.
  if (bits > 0) out += kBase64Url[(acc << (6 - bits)) & 63];
  return out;
}

std::optional<Secret> decodeSecret(std::string_view text) {
  // Rounded up to whole letters: 16 bytes would need 22, with 4 bits to spare.
  constexpr std::size_t kChars = (kSecretBytes * 8 + 5) / 6;
  if (text.size() != kChars) return std::nullopt;
  Secret s{};
  std::uint32_t acc = 0;
  int bits = 0;
  std::size_t at = 0;
  for (char c : text) {
    const int v = base64Value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      if (at < s.size()) s[at++] = static_cast<std::uint8_t>(acc >> bits);
    }
  }
  // The last letter's spare bits must be zero: one secret has one spelling.
  if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return s;
}

std::string inviteOf(const Room& room) { return room.code + "#" + encodeSecret(room.secret); }

std::string linkOf(std::string_view page, const Room& room) {
  // The page's own query and fragment are cut off, so an invite in the current address is
  // replaced, not added to. The secret lands behind the '#', and browsers do not send that part to
  // the server.
  const auto cut = page.find_first_of("?#");
  std::string link(page.substr(0, cut));
  return link + "?oda=" + inviteOf(room);
}

std::optional<Invite> parseInvite(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // A link: the code follows "oda=" in its query.
  if (const auto q = text.find("oda="); q != std::string_view::npos) {
    const auto start = q + 4;
    const bool inQuery = q > 0 && (text[q - 1] == '?' || text[q - 1] == '&');
    // "oda=" at the very start or inside another field's name is refused.
    if (!inQuery) return std::nullopt;
    text = text.substr(start);
    const auto end = text.find_first_of("&#");
    if (end != std::string_view::npos && text[end] == '&') {
      // Other query fields between the code and the fragment are left behind.
      const auto hash = text.find('#', end);
      const std::string_view code = text.substr(0, end);
      const std::string_view rest = hash == std::string_view::npos ? std::string_view{} : text.substr(hash);
      std::string joined(code);
      joined += rest;
      // "?oda=CODE&x=1#SECRET" is parsed again as "CODE#SECRET".
      return parseInvite(joined);
    }
  }
  Invite invite;
  const auto hash = text.find('#');
  auto code = normaliseCode(text.substr(0, hash));
  if (!code) return std::nullopt;
  invite.code = *code;
  if (hash != std::string_view::npos) {
    auto secret = decodeSecret(text.substr(hash + 1));
    // A damaged secret refuses the whole invite; it does not fall back to joining by code alone.
    if (!secret) return std::nullopt;
    invite.secret = *secret;
  }
  return invite;
}

}  // namespace kick::net
