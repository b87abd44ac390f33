#include "ads/Review.h"

#include "platform/services/review_service.h"
#include "platform/services/services.h"

namespace kick {

void Review::RateGame() { startSequence(requireRate()); }

Sequence Review::requireRate() {
  // Every run has its own client, so a second press never disturbs a waiting one.
  std::unique_ptr<ReviewClient> client = engine().services().review->createClient();
  std::shared_ptr<const ReviewFlowRequest> request = client->requestReviewFlow();
  // The waits are named and see the operations through plain pointers (the locals keep them
  // alive): a sequence ended while it waits (its screen or the app closing) then frees each
  // operation exactly once, whatever the compiler does with temporaries across a suspension.
  WaitAwaiter requested = waitUntil([r = request.get()] { return r->done; });
  co_await requested;
  if (request->error != 0 || !request->info) co_return;  // silent: nothing shown, logged or retried
  std::shared_ptr<const ReviewLaunch> launch = client->launchReviewFlow(*request->info);
  WaitAwaiter launched = waitUntil([l = launch.get()] { return l->done; });
  co_await launched;
}

}  // namespace kick
