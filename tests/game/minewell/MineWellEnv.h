#pragma once
// The mine and wishing-well tests against the local game server: the
// workshop server set-up with a farm at level 24 (coins and cash for the
// mine, two mining picks, the materials that open the well), the device
// clock moving with the server's, and helpers to show a view, drop a tool
// and read the toast shown last.

#include <ctime>
#include <memory>
#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKMineManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKModelRows.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Dlg/WishWell/WishWellUpgradePopup.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace minewell {

constexpr int kPick = 380011;
constexpr int kPowder = 380012;
constexpr int kWheat = 100003;
constexpr int kSugar = 334005;
constexpr int kMilk = 330001;

/// The wishing well's dialogs go (closed first by resetPopupManager): each
/// test's game scene is new, and a dialog would remember the last one's.
inline void resetWishWellDialogs() {
  if (TillKeep::WishWellUnlockPopup::hasShared()) TillKeep::WishWellUnlockPopup::shared()->purgePopup();
  if (TillKeep::WishWellVowPopup::hasShared()) TillKeep::WishWellVowPopup::shared()->purgePopup();
  if (TillKeep::WishWellUpgradePopup::hasShared()) {
    TillKeep::WishWellUpgradePopup::shared()->purgePopup();
  }
}

class MineWellTest : public isotest::WorkshopServerTest {
 protected:
  void serverOptions(gamekit::FarmServer::Options& options) override {
    options.seed = gamekit::gameTestDataDir() + "/minewell/minewell_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    gamekit::resetFeatureManagers();
    resetWishWellDialogs();
    TillKeep::TKIsoWorkshop::m_dirtEnabled = false;
  }
  void TearDown() override {
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    resetWishWellDialogs();
    TillKeep::TKWarnLayer::shared()->purgePopup();
    gamekit::resetWorldDoubles();
    TillKeep::TKIsoWorkshop::m_dirtEnabled = false;
    gamekit::isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in; the device clock then moves only with the server's.
  bool start() {
    // A second later than the login before: the same envelope in the same
    // second reads as a replay and would answer the old farm.
    if (clock != nullptr && !advance(1)) return false;
    if (!login()) return false;
    clock.reset();
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)) +
                                                        advanced);
    return true;
  }
  bool advance(int seconds) {
    advanced += seconds;
    clock->advance(seconds);
    return server.advanceClock(seconds);
  }
  // Drops one of `itemId` on `view` as the tap menu's drag would.
  void drop(TillKeep::TKIsoWorkshop* view, int itemId) {
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->item = TillKeep::TKModelRows::item(itemId);
    tool->kind = 0;
    tool->target = view;
    tool->imageName = std::to_string(itemId) + ".png";
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    view->setIsOverMyContent(true);
    view->onFingerOver();
    view->setIsOverMyContent(false);
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
  }
  static std::string toastShown() {
    TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString()
                                                            : std::string();
  }
  static std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  // The last request's body that carried `name`, "" for none.
  std::string lastBodyWith(const std::string& name) {
    std::string body;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands)
        if (seen == name) body = request.body;
    return body;
  }
  int count(int itemId) { return session()->getItemCountInPackageById(itemId); }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  long long advanced = 0;
};

}  // namespace minewell
