/*
 * Stands in for the gift controller. Its data calls and action calls are appended to one call log,
 * and its getters answer a pending count, a can-get flag and three gift lists that tests set.
 * resetTKGiftController clears the log, zeroes the count, clears the flag and releases the lists,
 * so each test starts with null lists.
 */
#include "gamekit/doubles/TKGiftController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
int g_giftCount = 0;
bool g_canGet = false;
// Index 0 holds the received list, 1 the continuous list and 2 the sendable list; setGiftLists
// fills them in that order.
engine2d::CCArray* g_lists[3] = {nullptr, nullptr, nullptr};
}  // namespace

namespace gamekit {
const std::vector<std::string>& giftControllerCalls() { return g_calls.calls(); }
void resetTKGiftController() {
  g_calls.clear();
  g_giftCount = 0;
  g_canGet = false;
  for (auto*& list : g_lists) CC_SAFE_RELEASE_NULL(list);
}
void setCanGetGift(bool can) { g_canGet = can; }
void setGiftLists(engine2d::CCArray* received, engine2d::CCArray* continuous,
                  engine2d::CCArray* sendable) {
  engine2d::CCArray* given[3] = {received, continuous, sendable};
  for (int i = 0; i < 3; ++i) {
    // The new list is retained before the old one is released. Passing the array already held
    // therefore never frees it midway.
    CC_SAFE_RETAIN(given[i]);
    CC_SAFE_RELEASE(g_lists[i]);
    g_lists[i] = given[i];
  }
}
void setPendingGiftCount(int count) { g_giftCount = count; }
}  // namespace gamekit

namespace TillKeep {

TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}
void TKGiftController::initData(engine2d::CCDictionary* gifts) { g_calls.add("initData", gifts); }
void TKGiftController::initConGiftData(engine2d::CCDictionary* conGift) {
  g_calls.add("initConGiftData", conGift);
}
int TKGiftController::getAllGiftsCount() { return g_giftCount; }
bool TKGiftController::canGetGift() { return g_canGet; }
engine2d::CCArray* TKGiftController::getReceivedGifts() { return g_lists[0]; }
engine2d::CCArray* TKGiftController::getContinuousGifts() { return g_lists[1]; }
engine2d::CCArray* TKGiftController::getSendableGifts() { return g_lists[2]; }
void TKGiftController::doRequestAction(const std::string& uidList, const std::string& gameuidList,
                                       int itemId) {
  // For example, doRequestAction("1,2", "a,b", 7) records "doRequestAction(1,2|a,b|7)".
  g_calls.add("doRequestAction(" + uidList + "|" + gameuidList + "|" + std::to_string(itemId) +
              ")");
}
void TKGiftController::doSendAction(const std::string& uidList, int itemId) {
  g_calls.add("doSendAction(" + uidList + "|" + std::to_string(itemId) + ")");
}
}  // namespace TillKeep
