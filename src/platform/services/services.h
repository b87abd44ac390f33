#pragma once
// Outside services behind interfaces, chosen when the app starts: a front end or test swaps
// the implementations.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/clock.h"

namespace kick {

class AdService;
class ReviewService;

// Opens an outside link (http and https only) with the desktop's opener, never through a shell.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link was refused or could not be handed over.
  virtual bool open(const std::string& url) = 0;
};

// True for http:// and https:// links without spaces or control characters.
bool isOpenableLink(const std::string& url);

// Keeps the links it was asked to open: headless runs and tests.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool open(const std::string& url) override;
  std::vector<std::string> opened;
};

// Spawns xdg-open with an argument vector.
class DesktopLinkOpener final : public LinkOpener {
 public:
  bool open(const std::string& url) override;
};

// Puts a line of text on the system's clipboard: the desktop's, or the page's where the browser
// allows it (which answers later).
class Clipboard {
 public:
  enum class Result { Copied, Waiting, Failed };
  virtual ~Clipboard() = default;
  virtual Result copy(const std::string& text) = 0;
  // How the last copy went: a copy that was Waiting becomes Copied or Failed.
  virtual Result last() const = 0;
};

// Keeps what it was asked to copy: headless runs and tests.
class RecordingClipboard final : public Clipboard {
 public:
  Result copy(const std::string& text) override {
    copied.push_back(text);
    return Result::Copied;
  }
  Result last() const override { return Result::Copied; }
  std::vector<std::string> copied;
};

// Plays the game's short sound clips by name ("whistle", "kick", "goal", "chant", "click").
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const std::string& clip) = 0;
  // Loops a clip until stopLoop (the supporters' chant).
  virtual void loop(const std::string& clip) { play(clip); }
  virtual void stopLoop(const std::string& /*clip*/) {}
  // The player's own choice (the speaker button).
  void setMuted(bool m) { muted_ = m; }
  // Held quiet while something covers the game (an advert card), whatever the player chose.
  void setSilenced(bool s) { silenced_ = s; }
  bool silenced() const { return silenced_; }
  // Held quiet while online play steps again frames already played once (a rollback): what
  // they sounded has sounded.
  void setHeld(bool h) { held_ = h; }
  bool muted() const { return muted_ || silenced_ || held_; }

 private:
  bool muted_ = false;
  bool silenced_ = false;
  bool held_ = false;
};

// No sound device: counts what would have sounded (headless runs and tests). It keeps a count
// per clip and only the last few clips, so a simulation of any number of matches stays small.
class CountingSoundPlayer final : public SoundPlayer {
 public:
  static constexpr std::size_t kRecent = 64;
  // Each clip also leaves a log line, so a headless run shows what would have sounded.
  void play(const std::string& clip) override;
  // How many times the clip was asked for since the player was made.
  long long count(std::string_view clip) const;
  // Every clip asked for, counted.
  long long total() const { return total_; }
  // The last clips asked for (at most kRecent), oldest first.
  const std::deque<std::string>& recent() const { return recent_; }
  std::function<void(const std::string&)> logLine;

 private:
  std::vector<std::pair<std::string, long long>> counts_;  // one entry per clip name
  std::deque<std::string> recent_;
  long long total_ = 0;
};

// A log line's way out (the engine hands in its log).
using LogLine = std::function<void(const std::string&)>;

class Services {
 public:
  // The defaults: links and copies recorded, clips counted; each counted clip also goes to
  // logLine.
  explicit Services(LogLine logLine = nullptr);
  ~Services();
  std::unique_ptr<LinkOpener> linkOpener;
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<SoundPlayer> sound;
  // The fake ones unless the app chooses others (--ads, --review).
  std::unique_ptr<AdService> ads;
  std::unique_ptr<ReviewService> review;
  // The app's store page, a setting (--store-page; a web page's own meta): the "Destek Ol"
  // buttons and the rating dialog's five stars open it. Empty: the game's default.
  std::string storePage;

  // Delivers the advert and review services' due completions; once a frame, main thread.
  void update(double realtime);
  // A screen came on show (the engine calls it at every scene load).
  void screenShown(const std::string& screen, double realtime);
  // Something covers the screen: sound is held quiet. The game itself pauses only when the
  // advert service's pause-while-covered option is on, or under the rating dialog.
  bool covering() const;
  bool pausesGame() const;
  // The local date and time; a settable clock until a front end installs the system's.
  std::unique_ptr<LocalClock> clock;
};

}  // namespace kick
