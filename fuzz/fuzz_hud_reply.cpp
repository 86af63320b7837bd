// The HUD and the achievements dialog read the game server's answers to
// "user/LevelUp" (level, experience, coins, cash, package items),
// "achievement/AchievementReward" (status, experience, cash, coins, the
// paid rewards) and the requests a new level starts (truck orders, lottery
// wheels, merchants, growth fund, train orders). Any reply text, turned into
// dictionaries by the reply converter, is handed to each; each must end
// cleanly whatever it holds, with the level and experience kept within the
// game's caps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace TillKeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine2d::CCLogSetEchoToStderr(false);
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    // Settings the answers store go to a directory of the run's own (each
    // store is synced to disk), not to the developer's.
    fuzzkit::useScratchWritablePath(true);
    fuzzkit::useHeadlessGL();
    fuzzkit::useLightGameScene();
    fuzzkit::keepLoadedPictures();
    fuzzkit::keepSheetsOf({"DlgTip.png", "greenNormalBtn.png", "td_i_picBg.png", "upgradeStar_full.png",
                           "100021.png", "empty.png"});
    return true;
  }();
  (void)ready;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    player->level = 3;
    player->exp = 45;
    Gui::shared()->levelUpCallBack(TKNetResult::create(0, reply));
    if (player->level > Gui::kLevelCap || player->exp > Gui::kExpCap || player->level < 0 ||
        player->exp < 0) {
      __builtin_trap();
    }
    Gui* hud = Gui::shared();
    hud->orderCarCallBack(TKNetResult::create(0, reply));
    hud->getLotteryDataBack(TKNetResult::create(0, reply));
    hud->merchantsCallBack(TKNetResult::create(0, reply));
    hud->fundCallBack(TKNetResult::create(0, reply));
    TKLevelUpLayer1::shared()->addTrainOrder(TKNetResult::create(0, reply));
    auto* record = TKUserAchievement::create();
    record->dataId = 40001;
    record->status = "1";
    TKGameObjectManager::shared()->getSession()->userAchievementList->addObject(record);
    AchievementLayer* dialog = AchievementLayer::shared();
    dialog->beginReward(40001, 1);
    dialog->rewardCallBack(TKNetResult::create(0, reply));
    dialog->purgePopup();
  }
  TKPopupManager* popups = TKPopupManager::shared();
  for (TKPopup* current = popups->getCurrentPopup(); current != nullptr;
       current = popups->getCurrentPopup()) {
    popups->closePopup();
    if (popups->getCurrentPopup() == current) break;
  }
  if (TKLevelUpLayer1::hasShared()) TKLevelUpLayer1::shared()->purgePopup();
  // A fresh player and session for the next input, made now: what this
  // input built is freed within its own run (freed at the next one's start,
  // it made libFuzzer run most inputs twice to look for a leak).
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::settleClosedDialogs();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
