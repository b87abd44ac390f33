/*
 * Stands in for a review service by counting calls and holding each operation until the next
 * update. Clients write straight into the service's counters and lists, so it must outlive them.
 */
#include "platform/services/review_service.h"

namespace kick {

class FakeReviewService::Client final : public ReviewClient {
 public:
  explicit Client(FakeReviewService& s) : s_(s) {}
  std::shared_ptr<const ReviewFlowRequest> requestReviewFlow() override {
    ++s_.requests_;
    auto op = std::make_shared<ReviewFlowRequest>();
    s_.pendingRequests_.push_back(op);
    // The outcome is fixed when the request is made, so a later setRequestsFail leaves it alone.
    // Both lists grow together, as update pairs them by index.
    s_.pendingFails_.push_back(s_.failRequests_);
    return op;
  }
  std::shared_ptr<const ReviewLaunch> launchReviewFlow(const ReviewInfo&) override {
    ++s_.launches_;
    auto op = std::make_shared<ReviewLaunch>();
    s_.pendingLaunches_.push_back(op);
    return op;
  }

 private:
  FakeReviewService& s_;
};

std::unique_ptr<ReviewClient> FakeReviewService::createClient() {
  ++clients_;
  return std::make_unique<Client>(*this);
}

void FakeReviewService::update(double) {
  if (pendingRequests_.empty() && pendingLaunches_.empty()) return;  // most frames
  for (std::size_t i = 0; i < pendingRequests_.size(); ++i) {
    ReviewFlowRequest& r = *pendingRequests_[i];
    r.done = true;
    if (pendingFails_[i]) {
      r.error = kRequestError;
    } else {
      r.error = 0;
      // A refused request uses up no id: success, failure, success gives 1, none, 2.
      r.info = ReviewInfo{nextInfo_++};
    }
  }
  pendingRequests_.clear();
  pendingFails_.clear();
  for (auto& l : pendingLaunches_) l->done = true;
  pendingLaunches_.clear();
}

}  // namespace kick
