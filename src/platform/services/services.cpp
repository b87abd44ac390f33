/*
 * Sets up the default services and passes the engine's frame and screen events on to them,
 * skipping an advert or review service that is null. The sound player here counts and logs clips
 * in place of playing them. Both link openers put a link through isOpenableLink before acting on
 * it.
 */
#include "platform/services/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "platform/services/ad_service.h"
#include "platform/services/fake_ad_service.h"
#include "platform/services/review_service.h"

extern char** environ;

namespace kick {

Services::Services(LogLine logLine)
    : linkOpener(std::make_unique<RecordingLinkOpener>()),
      clipboard(std::make_unique<RecordingClipboard>()),
      ads(std::make_unique<FakeAdService>()),
      review(std::make_unique<FakeReviewService>()),
      clock(std::make_unique<SettableLocalClock>(nullptr)) {
  // Built through its own type first, because logLine is not a member of the SoundPlayer that
  // sound points to.
  auto counting = std::make_unique<CountingSoundPlayer>();
  counting->logLine = std::move(logLine);
  sound = std::move(counting);
}
Services::~Services() = default;

void Services::screenShown(const std::string& screen, double realtime) {
  if (ads) ads->screenShown(screen, realtime);
}

void Services::update(double realtime) {
  if (ads) ads->update(realtime);
  if (review) review->update(realtime);
}

bool Services::covering() const { return (ads && ads->covering()) || (review && review->covering()); }

bool Services::pausesGame() const {
  return (ads && ads->covering() && ads->pauseWhileCovered()) || (review && review->covering());
}

void CountingSoundPlayer::play(const std::string& clip) {
  ++total_;
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == clip; });
  if (it == counts_.end())
    counts_.emplace_back(clip, 1);
  else
    ++it->second;
  // Dropping the oldest before adding keeps the list at 64 or fewer: the 65th clip pushes out the
  // first.
  if (recent_.size() == kRecent) recent_.pop_front();
  recent_.push_back(clip);
  if (logLine) logLine("sound: " + clip);
}

long long CountingSoundPlayer::count(std::string_view clip) const {
  for (const auto& [name, n] : counts_)
    if (name == clip) return n;
  return 0;
}

bool isOpenableLink(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative where char is signed and get
  // refused as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool RecordingLinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  opened.push_back(url);
  return true;
}

bool DesktopLinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  // An argument vector, no shell: the link cannot be read as a command.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number, 0 for success. True from here on means the opener was
  // started, not that a page opened.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the link to the browser and exits; reap it off the game thread so no
  // zombie stays behind and the frame never waits for it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace kick
