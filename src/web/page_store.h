#pragma once
// The page's save: every key is one IndexedDB record. The page reads the records before main()
// runs (src/web/js/pre.js); each real change is handed to the page as it is made, and the page
// writes the changes of an animation frame in one IndexedDB transaction at its end (flush()).
// A group (SaveStore::Batch) never spans a frame, so a frame's transaction always holds whole
// groups; a group undone by an exception is taken back before it reaches IndexedDB.
//
// One tab writes, as one copy of the game writes a save on the desktop: the first tab holds a
// Web Lock for its life. A second tab's store is held elsewhere (the save notice shows); once
// the first tab has gone, a second one that changed nothing reads the save again as the first
// left it and writes from then on; one that played on never writes.
#include <memory>

#include "platform/store/save_store.h"

namespace kick {

class PageStore final : public SaveStore {
 public:
  // Fills the store with the records the page loaded (none when IndexedDB could not be read).
  PageStore();
  // Hands this frame's changes to IndexedDB, if there are any (the end of an animation frame,
  // and at once when the page hides or closes). True when nothing waits.
  bool flush() override;
  // Once a frame: a tab held elsewhere takes the save over when the other tab has gone.
  void update(double now) override;

 protected:
  void persistSet(const std::string& key, const Value& value) override;
  void persistDelete(const std::string& key) override;
  void persistBegin() override;
  void persistRollback() override;
  // Changes whose write failed and waits to be tried again.
  std::size_t pendingOnMedium() const override;

 private:
  void load();
};

}  // namespace kick
