// The session reads untrusted server replies: any reply text, turned into
// dictionaries by the reply converter, is handed as login data, load-game
// data, a friend list, an add-friend answer, merchant missions, a message
// board, a command answer's achievement increments and VIP data to a fresh
// session, which is then asked its usual questions. Each must end cleanly,
// without a crash, an overrun or a leak, whatever the reply holds.
//
// The reply's "login", "loadgame", "friends", "merchants" and "board" parts
// are used when present, else the whole reply. Nothing is sent: the switch
// of the merchant request is cleared before the load, and the friend list
// is read while a friend's farm is shown (friend-opened stall cells would
// otherwise be reported to the server).

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "engine2d.h"
#include "Controller/TKCharmRankController.h"
#include "gamekit/GiftState.h"
#include "Controller/TKCircusManager.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "Controller/TKGlobalActivityController.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "Controller/TKMonkeyManager.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "Controller/TKTreasureController.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;
using engine2d::CCDictElement;
using engine2d::CCDictionary;

namespace {

CCDictionary* part(CCDictionary* reply, const char* key) {
  auto* dict = dynamic_cast<CCDictionary*>(reply->objectForKey(key));
  return dict != nullptr ? dict : reply;
}

void askQuestions(TKGameSession* s, TKPlayer* player, CCDictionary* reply) {
  s->checkPackage = 1;
  s->packageToStr();
  s->getSortPackageItems(s->cropPackage);
  s->getSortedArray(s->merchantTaskList, "detailCount");
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(reply, element) {
    const std::string key = element->getStrKey();
    s->updatePackageItemCountById(key, reply->valueForKey(key)->intValue());
    s->packageItemIsEnough(key, 1);
    s->getShopItemLimitById(key);
    CCDictionary* reward = s->createRewardDict(key, reply->valueForKey(key)->intValue());
    reward->retain();
    s->layerAddValueForPlayer(nullptr, reward);
    player->isLastSeed(key, 1);
  }
  s->setUnlockItemsInShop();
  s->canGetAchievementReward();
  s->getHomeLevel();
  s->canGetTradeReward();
  s->friendHasTrade();
  s->nextBuyLockTradeCellPrice();
  s->addNewTradeCell("empty");
  s->addNewTradeCell("fbempty");
  s->updateNpcBuyState(1);
  s->sortFriend();
  s->updateNeedHelpFrind(reply->valueForKey("gameuid")->intValue());
  for (int mission : {820001, 810001, 800002, 830001}) s->publicMerchants(mission);
  s->addPlayerMessage("hello", true);
  s->updatePlayerMessage(reply);
  s->removePlayerMessage(-1);
  s->getUserName();
  player->getBuyableItemCoinPrice(reply->valueForKey("itemid")->intValue());
  player->getShopItemLimitById(reply->valueForKey("itemid")->intValue());
  player->getFacebookPictureUrl();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine2d::CCLogSetEchoToStderr(false);
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    // A signing key: commands (the merchant board's completion) wait in the
    // queue, dropped at the round's end, instead of failing at once with
    // the error dialog.
    fuzzkit::useScratchWritablePath(true);
    fuzzkit::useLightGameScene();
    fuzzkit::keepLoadedPictures();
    return true;
  }();
  (void)ready;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  CCDictionary* reply = TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    TKGameSession* s = TKGameObjectManager::shared()->getSession();
    CCDictionary* login = part(reply, "login");
    CCDictionary* loadgame = part(reply, "loadgame");
    player->setData(login);
    player->level = 16;
    s->setLoginData(login);
    s->openparams.clear();
    player->initBuildings(loadgame);
    s->setLoadGameData(loadgame);
    s->setLoadGameData(loadgame);  // a reload on the same session
    s->updateAchievementOnRes(reply);
    s->onloadDataMerchants(part(reply, "merchants"));
    s->onInitPlayerMessage(part(reply, "board"));
    s->vip->updateDataBase(TKNetResult::create(0, reply));
    TKPlayer* neighbour = TKPlayer::create();
    TillKeep::TKGameController::shared()->setNeighbor(neighbour);
    s->initFriendList(TKNetResult::create(0, part(reply, "friends")));
    s->onSuccessAddFriend(TKNetResult::create(0, reply));
    s->initTradeList(part(reply, "tradelist"));
    s->isNpcBuy(1);
    s->getUserName();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    askQuestions(s, player, reply);
  }
  // What this input made is freed with it, leaving a fresh player and
  // session for the next: an input whose objects outlived it would make
  // libFuzzer look for leaks after every run.
  TKGameObjectManager::shared()->reset();
  TKNotificationScheduler::shared()->cancelAll();
  // Dialogs the input opened close (each close brings the next waiting one).
  TillKeep::TKPopupManager* popups = TillKeep::TKPopupManager::shared();
  for (TillKeep::TKPopup* current = popups->getCurrentPopup(); current != nullptr;
       current = popups->getCurrentPopup()) {
    popups->closePopup();
    if (popups->getCurrentPopup() == current) break;
  }
  // The merchant board stays, its layout loaded once: made again every
  // round, its nodes' churn alone grew the sanitizer's memory past the
  // replay's limit.
  gamekit::resetScrollingTexts();
  // the warning lets go of what it showed (its items, the asking object)
  TillKeep::TKWarnLayer::shared()->purgePopup();
  gamekit::resetTKAllfriendSeleManager();
  TillKeep::TKCharmRankController::shared()->reset();
  TillKeep::TKCircusManager::shared()->buyNum = 0;
  TillKeep::TKCircusManager::shared()->newPetPending = 0;
  TillKeep::TKConfirmLayer* confirm = TillKeep::TKConfirmLayer::shared();
  confirm->setOkFunction(nullptr);
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  TillKeep::TKFriendLayer2::shared()->forgetRecentCalls();
  gamekit::resetTKGiftController();
  TillKeep::TKGlobalActivityController::shared()->reset();
  TillKeep::TKMonkeyManager::shared()->stop();
  TillKeep::TKTreasureController::share()->clearRewardData();
  fuzzkit::deliverQueuedNotifications();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
