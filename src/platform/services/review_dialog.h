#pragma once
// The desktop's review service: our own rating dialog, five stars, "Sonra" and "Gönder".
// Requests are always granted; a launch opens the dialog and completes when it closes. The
// player picks a number of stars (and may pick again) and sends it with "Gönder"; the rating
// sent thanks the player and, for four or five stars, offers the store page through the link
// opener. Nothing is written anywhere. The logic lives here; a front end draws dialog() and
// calls the player's actions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/review_service.h"

namespace kick {

class ReviewDialogService final : public ReviewService {
 public:
  // openLink is asked to open storeLink when the player takes the offer.
  ReviewDialogService(std::string storeLink, std::function<bool(const std::string&)> openLink);

  std::unique_ptr<ReviewClient> createClient() override;
  void update(double realtime) override;
  bool covering() const override { return dialog_.has_value(); }

  // --- for the front end ---------------------------------------------------------------------
  struct Dialog {
    int picked = 0;  // the stars picked while asking (0: none yet)
    int rating = 0;  // 0 while asking; 1..5 once sent (the thanks)
  };
  const std::optional<Dialog>& dialog() const { return dialog_; }
  // The player picks 1..5 stars while asked (again to change them); false otherwise.
  bool choose(int stars);
  // "Gönder": the stars picked are the rating; false while none are picked.
  bool submit();
  // "Sonra" while asked, or closing the thanks.
  bool dismiss();
  // The thanks for four or five stars offers the store page; false when not offered.
  bool offersStore() const { return dialog_ && dialog_->rating >= 4; }
  bool openStore();

 private:
  class Client;
  void closeDialog();
  std::string storeLink_;
  std::function<bool(const std::string&)> openLink_;
  std::optional<Dialog> dialog_;
  std::vector<std::shared_ptr<ReviewFlowRequest>> pendingRequests_;
  std::vector<std::shared_ptr<ReviewLaunch>> waitingLaunches_;  // complete when the dialog closes
  std::vector<std::shared_ptr<ReviewLaunch>> finishedLaunches_;
  std::uint32_t nextInfo_ = 1;
};

}  // namespace kick
