/*
 * Runs the rating dialog and completes clients' operations from update. A request waits for the
 * next update, which grants it with a fresh id. A launch opens the dialog and waits until dismiss
 * or openStore closes it; closing moves it to a second list, which the following update marks
 * done. Clients work on the service's own lists through a reference, so the service must outlive
 * them.
 */
#include "platform/services/review_dialog.h"

namespace kick {

class ReviewDialogService::Client final : public ReviewClient {
 public:
  explicit Client(ReviewDialogService& s) : s_(s) {}
  std::shared_ptr<const ReviewFlowRequest> requestReviewFlow() override {
    auto op = std::make_shared<ReviewFlowRequest>();
    s_.pendingRequests_.push_back(op);
    return op;
  }
  std::shared_ptr<const ReviewLaunch> launchReviewFlow(const ReviewInfo&) override {
    auto op = std::make_shared<ReviewLaunch>();
    // A second launch while the dialog is up joins it rather than stacking another.
    if (!s_.dialog_) s_.dialog_ = Dialog{};
    s_.waitingLaunches_.push_back(op);
    return op;
  }

 private:
  ReviewDialogService& s_;
};

ReviewDialogService::ReviewDialogService(std::string storeLink, std::function<bool(const std::string&)> openLink)
    : storeLink_(std::move(storeLink)), openLink_(std::move(openLink)) {}

std::unique_ptr<ReviewClient> ReviewDialogService::createClient() { return std::make_unique<Client>(*this); }

void ReviewDialogService::update(double) {
  for (auto& r : pendingRequests_) {
    r->done = true;
    r->error = 0;
    r->info = ReviewInfo{nextInfo_++};
  }
  pendingRequests_.clear();
  for (auto& l : finishedLaunches_) l->done = true;
  finishedLaunches_.clear();
}

bool ReviewDialogService::choose(int stars) {
  // Picks change only while rating is 0; once sent, the rating is fixed until the dialog closes.
  if (!dialog_ || dialog_->rating != 0 || stars < 1 || stars > 5) return false;
  dialog_->picked = stars;
  return true;
}

bool ReviewDialogService::submit() {
  if (!dialog_ || dialog_->rating != 0 || dialog_->picked == 0) return false;
  dialog_->rating = dialog_->picked;
  return true;
}

bool ReviewDialogService::dismiss() {
  if (!dialog_) return false;
  closeDialog();
  return true;
}

bool ReviewDialogService::openStore() {
  // With no dialog, or a rating below 4, nothing closes and the launches keep waiting.
  if (!offersStore()) return false;
  if (openLink_) openLink_(storeLink_);
  closeDialog();
  return true;
}

void ReviewDialogService::closeDialog() {
  dialog_.reset();
  // The launches complete in the next update, never inside the player's click.
  for (auto& l : waitingLaunches_) finishedLaunches_.push_back(l);
  waitingLaunches_.clear();
}

}  // namespace kick
