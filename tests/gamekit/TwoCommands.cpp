#include "gamekit/TwoCommands.h"

#include "Util/Net/TKNetController.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"

namespace gamekit {

namespace {

bool settled() {
  // Both answered: nothing waits to be sent and nothing is on its way, for
  // a few frames running (a reply is handled on a later frame).
  for (int quiet = 0; quiet < 5;) {
    if (!pumpUntil([] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); })) {
      return false;
    }
    pumpFrames(1);
    quiet = TillKeep::TKNetController::shared()->requestQueueIsEmpty() ? quiet + 1 : 0;
  }
  return true;
}

}  // namespace

std::string figure(const std::string& name, long long value) {
  return name + "=" + std::to_string(value) + "\n";
}

testing::AssertionResult screenMatchesServer(const TwoCommands& c) {
  if (!c.first || !c.second || !c.screen || !c.reload) {
    return testing::AssertionFailure() << "a step of the case is missing";
  }
  if (!settled()) return testing::AssertionFailure() << "earlier commands still on their way";
  c.first();
  if (c.dropSecond) {
    // The first is on its way: the second waits in the queue.
    c.second();
    TillKeep::TKNetController::shared()->clearSendQueue();
  } else {
    c.second();
  }
  if (!settled()) return testing::AssertionFailure() << "no answer from the server";
  const std::string shown = c.screen();
  resetPopupManager();  // the refusal's error popup
  if (!c.reload()) return testing::AssertionFailure() << "the new login failed";
  const std::string loaded = c.screen();
  if (shown != loaded) {
    return testing::AssertionFailure() << "the screen shows\n"
                                       << shown << "a new login shows\n"
                                       << loaded;
  }
  return testing::AssertionSuccess() << shown;
}

}  // namespace gamekit
