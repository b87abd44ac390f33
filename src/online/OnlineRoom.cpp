/*
 * Turns the room screen's buttons and keys into calls on the current online match, and redraws its
 * texts, panels and buttons from that match each frame. Hosting and joining both take their
 * settings from optionsFor, and a typed code and a page's invite both pass through join, which
 * parses them before a match is opened. The screen itself keeps just the typed code, the page's
 * address and the time of the last copy. With no current match it falls back to the join view, and
 * handlers that need a match do nothing.
 */
#include "online/OnlineRoom.h"

#include <array>

#include "net/crypto.h"
#include "net/room.h"
#include "net/transport.h"
#include "online/OnlinePlay.h"
#include "platform/services/services.h"
#include "platform/store/save_store.h"
#include "state/UITeam.h"
#include "state/keys.h"
#include "state/names.h"
#include "state/rules.h"
#include "state/stored.h"

namespace kick {

namespace {
constexpr const char* kDesktopRelay = "nats://127.0.0.1:4222";
constexpr const char* kCopyCaption = "Kopyala";
constexpr double kCopiedSeconds = 2;  // how long the button says what became of a copy

std::string statusOf(const OnlinePlay* p) {
  if (!p) return "Oda kur ya da arkadaşının kodunu yaz";
  switch (p->stage()) {
    case OnlinePlay::Stage::Connecting: return "Sunucuya bağlanılıyor...";
    case OnlinePlay::Stage::NoServer: return "Sunucuya bağlanılamadı";
    case OnlinePlay::Stage::Waiting: return "Arkadaşın bekleniyor: kodu ya da bağlantıyı gönder";
    case OnlinePlay::Stage::Knocked: return "Arkadaşın odaya girmek istiyor";
    case OnlinePlay::Stage::Knocking: return "Ev sahibinin onayı bekleniyor...";
    case OnlinePlay::Stage::Joining: return "Odaya bağlanılıyor...";
    case OnlinePlay::Stage::NotFound: return "Oda bulunamadı";
    case OnlinePlay::Stage::Declined: return "Ev sahibi katılma isteğini reddetti";
    case OnlinePlay::Stage::Abandoned: return "Maç kurulamadı";
    default: return "Maç başlıyor...";
  }
}

// Skips a null label and an unchanged text, so onFrame can call it each frame for labels a scene
// may have left out.
void setText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

OnlinePlay::Options optionsFor() {
  OnlinePlay::Options o;
  o.relay = OnlineRoom::relay;
#ifndef __EMSCRIPTEN__
  if (o.relay.empty()) o.relay = kDesktopRelay;
#endif
  o.connect = OnlineRoom::connect;
  o.clock = OnlineRoom::clock;
  o.times.noServer = OnlineRoom::noServerSeconds;
  o.seed = OnlineRoom::seed;
  // Zero means "draw a fresh seed". The eight random bytes are shifted in with the first one
  // ending up highest: 01, 02, 03... gives 0x010203...
  if (o.seed == 0) {
    std::array<std::uint8_t, 8> b{};
    net::randomBytes(b);
    for (std::uint8_t x : b) o.seed = o.seed << 8 | x;
  }
  // A test's page may ask for a short clock (config.json: "matchSeconds").
  if (const double s = net::pageNumber("matchSeconds"); s >= 1 && s <= kMatchSeconds)
    o.matchSeconds = static_cast<float>(s);
  return o;
}
}  // namespace

std::string_view OnlineRoom::codeLetters() { return net::kCodeAlphabet; }
int OnlineRoom::codeLength() { return net::kCodeLength; }

void OnlineRoom::onStart() {
  // Read first, because the button layout below and sent() take an empty address to mean there is
  // no page to link to.
  page_ = net::pageAddress();
  // Where there is no share sheet "Kopyala" stands alone, in the middle of the two places.
  if (btnCopy && btnShare && (page_.empty() || !net::pageCanShare()))
    btnCopy->localPosition.x = (btnCopy->localPosition.x + btnShare->localPosition.x) / 2;
  if (UITeam* teams = UITeam::instance.get())
    setText(txtTeam, "Takımın: " + teams->nameOf(stored::team(store(), keys::valuePlayer, log())));
  // A friend's link opened the page: join its room at once.
  if (auto invite = net::takePageInvite()) join(*invite);
}

void OnlineRoom::ButtonHost() {
  OnlinePlay::host(engine(), optionsFor(), stored::team(store(), keys::valuePlayer, log()));
}

// Keys pressed once the code is full are dropped, so typed_ never outgrows the places onFrame pads
// to. Which letters are valid is left to parseInvite in join.
void OnlineRoom::ButtonKey(char c) {
  if (static_cast<int>(typed_.size()) < net::kCodeLength) typed_ += c;
}

void OnlineRoom::ButtonDelete() {
  if (!typed_.empty()) typed_.pop_back();
}

void OnlineRoom::ButtonJoin() { join(typed_); }

void OnlineRoom::join(const std::string& text) {
  auto invite = net::parseInvite(text);
  if (!invite) {
    // The text must keep its "Kod " beginning: onFrame knows a typing mistake by that prefix and
    // would otherwise overwrite it with the usual status on the next frame.
    setText(txtStatus, "Kod 6 harf ve rakamdan oluşur");
    return;
  }
  OnlinePlay::join(engine(), optionsFor(), *invite, stored::team(store(), keys::valuePlayer, log()));
}

void OnlineRoom::ButtonAccept() {
  if (OnlinePlay* p = OnlinePlay::current()) p->accept();
}

void OnlineRoom::ButtonDecline() {
  if (OnlinePlay* p = OnlinePlay::current()) p->decline();
}

// Empty until the match has a room; ButtonShare and ButtonCopy take that as nothing to send.
std::string OnlineRoom::sent() const {
  const OnlinePlay* p = OnlinePlay::current();
  if (!p || !p->room()) return {};
  return page_.empty() ? p->invite() : net::linkOf(page_, *p->room());
}

void OnlineRoom::ButtonShare() {
  if (!page_.empty() && !sent().empty()) net::sharePageLink(sent());
}

void OnlineRoom::ButtonCopy() {
  Clipboard* clipboard = engine().services().clipboard.get();
  const std::string text = sent();
  if (!clipboard || text.empty()) return;
  clipboard->copy(text);
  // Stamped before showCopied, which compares this time with the clock to decide whether a result
  // is due.
  copiedAt_ = time().realtime();
  showCopied();
}

void OnlineRoom::showCopied() {
  std::string caption = kCopyCaption;
  // A copy made at 10.0 s shows its result until just before 12.0 s; at 12.0 the difference is no
  // longer below 2, so the time goes back to -1 and the plain caption returns. Any result other
  // than Copied or Failed leaves the plain caption too.
  if (copiedAt_ >= 0 && time().realtime() - copiedAt_ < kCopiedSeconds) {
    const Clipboard* clipboard = engine().services().clipboard.get();
    const auto result = clipboard ? clipboard->last() : Clipboard::Result::Failed;
    if (result == Clipboard::Result::Copied) caption = "Kopyalandı";
    if (result == Clipboard::Result::Failed) caption = "Kopyalanamadı";
  } else {
    copiedAt_ = -1;
  }
  setText(txtCopy, caption);
}

void OnlineRoom::ButtonBack() {
  // The match is closed at once, while loadScene just notes the request and the screen stays until
  // the end of the frame.
  OnlinePlay::close();
  engine().loadScene(scene::kExhibition);
}

void OnlineRoom::onFrame() {
  const OnlinePlay* p = OnlinePlay::current();
  // A typing mistake stays said until something happens.
  if (txtStatus && (p || txtStatus->text.rfind("Kod ", 0) != 0)) setText(txtStatus, statusOf(p));
  const bool hosting = p && p->isHost();
  if (hostPanel) hostPanel->setActive(hosting);
  if (joinPanel) joinPanel->setActive(!hosting);
  // A host may not have a room yet; until then the code and link labels keep their former text.
  if (hosting && p->room()) {
    setText(txtCode, p->room()->code);
    setText(txtLink, page_.empty() ? p->invite() : net::linkOf(page_, *p->room()));
  }
  const bool knocked = p && p->stage() == OnlinePlay::Stage::Knocked;
  if (btnAccept) btnAccept->setActive(knocked);
  if (btnDecline) btnDecline->setActive(knocked);
  if (btnShare) btnShare->setActive(hosting && !page_.empty() && net::pageCanShare());
  if (btnCopy) btnCopy->setActive(hosting && engine().services().clipboard);
  showCopied();
  // Pads a copy, not typed_ itself: with a code length of 6, "AB" is shown as "AB____".
  std::string shown = typed_;
  while (static_cast<int>(shown.size()) < net::kCodeLength) shown += '_';
  setText(txtTyped, shown);
}

}  // namespace kick
