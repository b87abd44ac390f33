// The room screen "Online": playing a friend over the internet. On the left, "Oda kur" opens a
// room and shows its code and the link (or, on the desktop, the invite) to send; on the right,
// the friend types the code on the screen's own keys (letters and digits that cannot be read
// as one another) and joins. A back button returns to the exhibition set-up.
//
// Layout on the reference canvas (800 x 480, scaled and anchored as every screen): two halves
// of the centre block, the status line across the bottom.
#include "online/OnlineRoom.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "state/names.h"

namespace kick {

namespace {
using namespace kit;

constexpr const char* kBackdrop = "stadiums[2]";
constexpr Vec2 kTitlePos{0, -40};
constexpr Vec2 kTitleSize{500, 50};
constexpr float kTitleFont = 36;
constexpr Vec2 kBackPos{50, -46};
constexpr Vec2 kBackSize{76, 76};

constexpr Vec2 kTeamPos{0, 165};
constexpr Vec2 kTeamSize{500, 30};
constexpr float kTeamFont = 22;

// The host's card, centred at x = kHostX; everything on it is placed from the canvas centre.
constexpr float kHostX = -200;
constexpr float kCardY = -5;
constexpr Vec2 kHostCardSize{360, 300};
constexpr Vec2 kHostButtonPos{kHostX, 90};
constexpr Vec2 kHostButtonSize{240, 70};
constexpr Vec2 kCodePos{kHostX, 10};
constexpr Vec2 kCodeSize{340, 80};
constexpr float kCodeFont = 60;
constexpr Vec2 kLinkPos{kHostX, -45};
constexpr Vec2 kLinkSize{340, 30};
constexpr float kLinkFont = 12;
// Copy (every host) and share (a page with a share sheet) side by side under the link; the
// room screen hides the share button where there is no sheet.
constexpr Vec2 kCopyPos{kHostX - 85, -100};
constexpr Vec2 kSharePos{kHostX + 85, -100};
constexpr Vec2 kSendSize{160, 52};
constexpr float kSendFont = 22;

// While hosting, the friend's card says what to do and holds the yes for a friend who typed.
constexpr Vec2 kTellPos{195, 40};
constexpr Vec2 kTellSize{380, 120};
constexpr float kTellFont = 20;
constexpr Vec2 kAcceptPos{110, -80};
constexpr Vec2 kDeclinePos{280, -80};
constexpr Vec2 kAnswerSize{160, 60};

// The friend's card: what to type, the code typed, three rows of ten keys, delete and join.
constexpr float kJoinX = 195;
constexpr Vec2 kJoinCardSize{410, 300};
constexpr Vec2 kAskPos{kJoinX, 122};
constexpr Vec2 kAskSize{380, 26};
constexpr float kAskFont = 18;
constexpr Vec2 kTypedPos{kJoinX, 88};
constexpr Vec2 kTypedSize{300, 50};
constexpr float kTypedFont = 40;
constexpr float kKeysTop = 38;
constexpr float kKeyPitch = 37;
constexpr Vec2 kKeySize{34, 34};
constexpr float kKeyFont = 19;
constexpr Vec2 kDeletePos{kJoinX - 80, -110};
constexpr Vec2 kJoinPos{kJoinX + 70, -110};
constexpr Vec2 kActionSize{140, 52};

constexpr Vec2 kStatusPos{0, -190};
constexpr Vec2 kStatusSize{760, 40};
constexpr float kStatusFont = 22;

// What the host sees once his room is open: its code and link, the ways to pass them on, and
// the answer to a friend's knock.
void addHostPanel(Engine& e, GameObject& block, OnlineRoom& room) {
  GameObject& host = uiObject(e, {.name = "hostPanel", .parent = &block, .size = kCanvas});
  room.hostPanel = &host;
  room.txtCode = &uiText(e, {.name = "txt_RoomCode",
                             .parent = &host,
                             .pos = kCodePos,
                             .size = kCodeSize,
                             .fontSize = kCodeFont,
                             .color = kGold});
  room.txtCode->bold = true;
  room.txtCode->outline = true;
  uiText(e, {.name = "txt_Tell",
             .parent = &host,
             .pos = kTellPos,
             .size = kTellSize,
             .text = "Arkadaşın bu kodu yazsın\nya da bağlantıyı açsın",
             .fontSize = kTellFont});
  room.txtLink =
      &uiText(e, {.name = "txt_RoomLink", .parent = &host, .pos = kLinkPos, .size = kLinkSize, .fontSize = kLinkFont});
  Button& copy = uiButton(e, {.name = "ButtonCopy",
                              .parent = &host,
                              .pos = kCopyPos,
                              .size = kSendSize,
                              .sprite = "ui_button",
                              .caption = "Kopyala",
                              .fontSize = kSendFont});
  copy.onClick = [&room] { room.ButtonCopy(); };
  room.btnCopy = &copy.gameObject();
  if (GameObject* label = e.findAnyNamed("ButtonCopyLabel")) room.txtCopy = label->get<Text>();
  Button& share = uiButton(e, {.name = "ButtonShare",
                               .parent = &host,
                               .pos = kSharePos,
                               .size = kSendSize,
                               .sprite = "ui_button",
                               .caption = "Paylaş",
                               .fontSize = kSendFont});
  share.onClick = [&room] { room.ButtonShare(); };
  room.btnShare = &share.gameObject();
  Button& accept = uiButton(e, {.name = "ButtonAccept",
                                .parent = &host,
                                .pos = kAcceptPos,
                                .size = kAnswerSize,
                                .sprite = "ui_button_green",
                                .caption = "Kabul et",
                                .fontSize = 26});
  accept.onClick = [&room] { room.ButtonAccept(); };
  room.btnAccept = &accept.gameObject();
  Button& decline = uiButton(e, {.name = "ButtonDecline",
                                 .parent = &host,
                                 .pos = kDeclinePos,
                                 .size = kAnswerSize,
                                 .sprite = "ui_button_red",
                                 .caption = "Reddet",
                                 .fontSize = 26});
  decline.onClick = [&room] { room.ButtonDecline(); };
  room.btnDecline = &decline.gameObject();
}

// What the friend uses to join: the code typed on the screen's own keys.
void addJoinPanel(Engine& e, GameObject& block, OnlineRoom& room) {
  GameObject& join = uiObject(e, {.name = "joinPanel", .parent = &block, .size = kCanvas});
  room.joinPanel = &join;
  uiText(e, {.name = "txt_AskCode",
             .parent = &join,
             .pos = kAskPos,
             .size = kAskSize,
             .text = "Arkadaşının oda kodu",
             .fontSize = kAskFont,
             .color = kGold});
  room.txtTyped = &uiText(
      e, {.name = "txt_TypedCode", .parent = &join, .pos = kTypedPos, .size = kTypedSize, .fontSize = kTypedFont});
  room.txtTyped->bold = true;
  const std::string_view letters = OnlineRoom::codeLetters();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char c = letters[i];
    const float x = kJoinX + (static_cast<float>(i % 10) - 4.5f) * kKeyPitch;
    const float y = kKeysTop - static_cast<float>(i / 10) * kKeyPitch;
    uiButton(e, {.name = std::string("key_") + c,
                 .parent = &join,
                 .pos = {x, y},
                 .size = kKeySize,
                 .sprite = "ui_button",
                 .caption = std::string(1, c),
                 .fontSize = kKeyFont})
        .onClick = [&room, c] { room.ButtonKey(c); };
  }
  uiButton(e, {.name = "ButtonDelete",
               .parent = &join,
               .pos = kDeletePos,
               .size = kActionSize,
               .sprite = "ui_button_red",
               .caption = "Sil",
               .fontSize = 26})
      .onClick = [&room] { room.ButtonDelete(); };
  uiButton(e, {.name = "ButtonJoin",
               .parent = &join,
               .pos = kJoinPos,
               .size = kActionSize,
               .sprite = "ui_button_green",
               .caption = "Katıl",
               .fontSize = 26})
      .onClick = [&room] { room.ButtonJoin(); };
}

}  // namespace

void buildOnlineScene(Engine& e) {
  addTeamCatalogue(e);
  addBackdrop(e, {.sprite = kBackdrop});
  auto& room = e.createObject("OnlineRoom").add<OnlineRoom>();
  uiText(e, {.name = "title",
             .anchor = kTop,
             .pos = kTitlePos,
             .size = kTitleSize,
             .text = "Arkadaş (İnternet)",
             .fontSize = kTitleFont,
             .color = kGold})
      .bold = true;
  uiButton(e, {.name = buttons::kBack, .anchor = kTopLeft, .pos = kBackPos, .size = kBackSize, .sprite = "icon_back"})
      .onClick = [&room] { room.ButtonBack(); };

  GameObject& block = canvasBlock(e, "roomPanel");
  room.txtTeam = &uiText(e, {.name = "txt_MyTeam",
                             .parent = &block,
                             .pos = kTeamPos,
                             .size = kTeamSize,
                             .fontSize = kTeamFont,
                             .color = kPale});
  uiImage(e,
          {.name = "cardHost", .parent = &block, .pos = {kHostX, kCardY}, .size = kHostCardSize, .sprite = "ui_panel"});
  uiImage(e,
          {.name = "cardJoin", .parent = &block, .pos = {kJoinX, kCardY}, .size = kJoinCardSize, .sprite = "ui_panel"});
  uiButton(e, {.name = "ButtonHost",
               .parent = &block,
               .pos = kHostButtonPos,
               .size = kHostButtonSize,
               .sprite = "ui_button_green",
               .caption = "Oda kur",
               .fontSize = 30})
      .onClick = [&room] { room.ButtonHost(); };
  addHostPanel(e, block, room);
  addJoinPanel(e, block, room);
  room.txtStatus = &uiText(
      e, {.name = "txt_RoomStatus", .parent = &block, .pos = kStatusPos, .size = kStatusSize, .fontSize = kStatusFont});
  room.txtStatus->outline = true;
}

}  // namespace kick
