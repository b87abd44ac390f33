#pragma once
// Outside services behind interfaces, chosen when the app starts: a front end or test swaps
// the implementations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kick {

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

// Plays the game's short sound clips by name ("whistle", "kick", "goal", "chant", "click").
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(const std::string& clip) = 0;
  // Loops a clip until stopLoop (the supporters' chant).
  virtual void loop(const std::string& clip) { play(clip); }
  virtual void stopLoop(const std::string& /*clip*/) {}
  void setMuted(bool m) { muted_ = m; }
  bool muted() const { return muted_; }

 private:
  bool muted_ = false;
};

// No sound device: counts what would have sounded (headless runs and tests).
class CountingSoundPlayer final : public SoundPlayer {
 public:
  // Each clip also leaves a log line, so a headless run shows what would have sounded.
  void play(const std::string& clip) override {
    played.push_back(clip);
    if (logLine) logLine("sound: " + clip);
  }
  std::vector<std::string> played;
  std::function<void(const std::string&)> logLine;
};

class Services {
 public:
  Services();
  ~Services();
  std::unique_ptr<LinkOpener> linkOpener;
  std::unique_ptr<SoundPlayer> sound;
};

}  // namespace kick
