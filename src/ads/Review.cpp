#include "ads/Review.h"

#include "platform/services/review_service.h"
#include "platform/services/services.h"

namespace kick {

void Review::RateGame() { startSequence(requireRate()); }

Sequence Review::requireRate() {
  // Every run has its own client, so a second press never disturbs a waiting one.
  std::unique_ptr<ReviewClient> client = engine().services().review->createClient();
  std::shared_ptr<const ReviewFlowRequest> request = client->requestReviewFlow();
  co_await waitUntil([request] { return request->done; });
  if (request->error != 0 || !request->info) co_return;  // silent: nothing shown, logged or retried
  std::shared_ptr<const ReviewLaunch> launch = client->launchReviewFlow(*request->info);
  co_await waitUntil([launch] { return launch->done; });
}

}  // namespace kick
