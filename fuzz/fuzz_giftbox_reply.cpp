// The gift box's and the lottery's readers of the game server's answers:
// the sign-in reply (the player's cash and coins, the server's sign-in
// lists), the reward-code answer ("code", "rewards" credited entry by
// entry) and the lottery claim's new wheel records ("wheels" appended to
// the queue). Any reply text, turned into dictionaries by the reply
// converter, is read as the game reads it: the queue holds only texts, and
// the sign-in lists stay texts the calendar reads without harm.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::LoginEveLayer2;
using TillKeep::TKFreeGiftBoxLayer;
using TillKeep::TKGameObjectManager;

namespace {

void read(CCDictionary* data) {
  TillKeep::TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TillKeep::TKUserSignIn* record = TillKeep::TKUserSignIn::create();
  session->setUserSigninData(record);
  CCDictionary* lottery = CCDictionary::create();
  CCArray* queue = CCArray::create();
  queue->addObject(CCString::create("1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,0,1:1"));
  lottery->setObject(queue, "wheelsArr");
  session->setLotteryData(lottery);

  // As the sender hands a command's result over: {"data": <the reply's data>}.
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  TillKeep::TKNetResult* reply = TillKeep::TKNetResult::create(0, result);
  TKFreeGiftBoxLayer::takeSignInReply(reply);
  for (int day : {0, 1, 15, 31}) {
    (void)TKFreeGiftBoxLayer::dateIamgeState(TKFreeGiftBoxLayer::dayList(record->signList), day);
    (void)TKFreeGiftBoxLayer::addDay(record->remedyList, day);
    (void)TKFreeGiftBoxLayer::removeDay(record->signList, day);
  }
  TKFreeGiftBoxLayer::shared()->sucCallBack(reply);
  LoginEveLayer2::shared()->onSuccess(reply);
  for (unsigned int i = 0; i < queue->count(); ++i) {
    if (dynamic_cast<CCString*>(queue->objectAtIndex(i)) == nullptr) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  int answer = fuzzkit::readReply(data, size, read);
  TKFreeGiftBoxLayer::shared()->purgePopup();
  LoginEveLayer2::shared()->purgePopup();
  TKGameObjectManager::shared()->reset();
  return answer;
}
