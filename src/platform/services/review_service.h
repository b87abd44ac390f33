#pragma once
// The in-app review service: a client requests a review flow, then launches it. Both are
// operations that complete later (in a later update, on the main thread), each with an error
// code; 0 means no error. Two implementations: the fake (scripts and tests) and the rating
// dialog of the desktop (review_dialog.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kick {

// What a granted request hands to the launch.
struct ReviewInfo {
  std::uint32_t id = 0;
};

// An operation in flight; the service fills it in when it completes.
struct ReviewFlowRequest {
  bool done = false;
  int error = 0;
  std::optional<ReviewInfo> info;  // set when error is 0
};

struct ReviewLaunch {
  bool done = false;
  int error = 0;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual std::shared_ptr<const ReviewFlowRequest> requestReviewFlow() = 0;
  virtual std::shared_ptr<const ReviewLaunch> launchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::unique_ptr<ReviewClient> createClient() = 0;
  // Completes what is due. Main thread, once a frame.
  virtual void update(double realtime) = 0;
  // True while the service's own dialog covers the screen.
  virtual bool covering() const { return false; }
};

// Records every call; requests complete in the next update, with success or with an error
// as the last `review ok` / `review fail` said; launches always succeed.
class FakeReviewService final : public ReviewService {
 public:
  std::unique_ptr<ReviewClient> createClient() override;
  void update(double realtime) override;

  void setRequestsFail(bool fail) { failRequests_ = fail; }
  int clients() const { return clients_; }
  int requests() const { return requests_; }
  int launches() const { return launches_; }

  // The error a refused request reports.
  static constexpr int kRequestError = 1;

 private:
  class Client;
  std::vector<std::shared_ptr<ReviewFlowRequest>> pendingRequests_;
  std::vector<bool> pendingFails_;
  std::vector<std::shared_ptr<ReviewLaunch>> pendingLaunches_;
  int clients_ = 0, requests_ = 0, launches_ = 0;
  std::uint32_t nextInfo_ = 1;
  bool failRequests_ = false;
};

}  // namespace kick
