// The HUD's buttons: each opens its feature's dialog through the popup
// manager; the shop and the friend bar slide in from below. Also the
// visiting bar with its follow button.
#include <algorithm>
#include <string>

#include "Controller/TKCharmRankController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSAndroidSavaChannel.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Offers/TKDiscountLayer.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "View/Dlg/Limit/TKLimitDlg.h"
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"
#include "View/Dlg/Offers/TKRechargePkg.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using engine2d::extension::TKDevice;

namespace {

// Portrait clicks are ignored on this player's farm while visiting, and the follow controls stay
// hidden there.
constexpr int kNpcPlayer = 3006;
// The weekly charm ranking is reused while it was fetched less than this long ago; 54000 seconds
// is 15 hours.
constexpr int kRankFreshSeconds = 54000;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKPlayer* visited() { return TKGameController::shared()->getNeighbor(); }

// Localized text for a key, as the localization returns it.
std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Shows a key's localized text as scrolling feedback. Used for refusals that open no dialog.
void floatingText(const char* key) {
  TKShowScrollingText::create(text(key), CCPointZero, 3.0f, ccBLACK, 32.0f);
}

// Null-tolerant. With rescale, the scale goes back to 1 so a pulse stopped mid-beat does not leave
// the node enlarged or shrunk.
void stopPulse(CCNode* n, bool rescale) {
  if (n == nullptr) return;
  n->stopAllActions();
  if (rescale) n->setScale(1.0f);
}

}  // namespace

// A null dialog is skipped, so buttons whose feature has no dialog do nothing.
void Gui::showDialog(TKPopup* dialog, bool modal) {
  if (dialog == nullptr) return;
  TKPopupManager::shared()->showPopup(dialog, modal, nullptr, nullptr, true);
}

// Example: window 1280 x 720 at scale 1 gives sideX 128 and high 768, so the rect is (-128, 0,
// 1280, panelHeight + 768). A scale of 0 or less counts as 1.
CCRect Gui::slideBackdropRect(const CCSize& window, float popupScale, float panelHeight) {
  // A window wider or taller than 4:3 shows more than the dialog's 1024 x 768;
  // the panel is centred across the window and the backdrop reaches over the
  // sides and up to the window's top too (a 1024-wide backdrop left the right
  // of a 16:9 window undimmed).
  const float scale = popupScale > 0 ? popupScale : 1.0f;
  const float sideX = std::max(0.0f, (window.width / scale - 1024.0f) / 2);
  const float high = std::max(768.0f, window.height / scale);
  return CCRect(-sideX, 0, 1024.0f + 2 * sideX, panelHeight + high);
}

// Removing the old backdrop by its tag first keeps repeated opens from stacking backdrops. The new
// one starts fully transparent and darkens to alpha 125 over 0.3 seconds. It sits at z -2, behind
// the panel's content. Nothing happens when no container carries childTag, so callers show the
// dialog before calling this.
void Gui::slideIn(int childTag, int backdropTag, const CCPoint& restingPoint) {
  CCNode* panel = UIUtil::getContainerByTag(childTag);
  if (panel == nullptr) return;
  panel->removeChildByTag(backdropTag, true);
  const float h = panel->getContentSize().height;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const float scale = TKPopupManager::shared()->getPopupScale();
  const CCRect area = slideBackdropRect(window, scale, h);
  CCLayerColor* backdrop =
      CCLayerColor::create(ccc4(0, 0, 0, 0), area.size.width, area.size.height);
  backdrop->setAnchorPoint(CCPoint(0.5f, 0.5f));
  backdrop->setPosition(area.origin);
  panel->addChild(backdrop, -2, backdropTag);
  // Cancels a slide still running from an earlier open, so the move below starts from a known
  // place.
  panel->stopAllActions();
  // Centred across a window wider than the scaled 1024 points.
  const CCPoint rest(restingPoint.x + std::max(0.0f, (window.width - 1024.0f * scale) / 2),
                     restingPoint.y);
  // The panel starts half its own height below its resting point and eases back up with a slight
  // overshoot.
  panel->setPosition(CCPoint(rest.x, rest.y - h / 2));
  panel->runAction(CCEaseBackOut::create(CCMoveTo::create(0.3f, rest)));
  backdrop->runAction(CCFadeTo::create(0.3f, 125));
}

// While the first guide runs, the tutorial is told the shop was clicked. A badge count above 5
// resets the shop to its first tab; a badge that is not a number reads as 0 through atoi. The shop
// is shown before the slide so the slide can find its container.
void Gui::onShopBtn(CCObject*, unsigned int) {
  TKGameSession* s = session();
  if (s != nullptr && s->useGuide1 != 0) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickShopBtn"));
  }
  CCLabelTTF* badge = label("shopTipNum");
  if (badge != nullptr && std::atoi(badge->getString()) > 5) ShopUI::setTabIndex(0);
  stopPulse(node("shopBtn"), true);
  showDialog(ShopUI::shared(), false);
  slideIn(2402, 111, m_oShopSlideFrom);
}

// On the friend tab, the add-friend button is enabled again each time the bar opens.
void Gui::onFriendBtn(CCObject*, unsigned int) {
  TKFriendLayer2* bar = TKFriendLayer2::shared();
  showDialog(bar, false);
  if (bar->getIsFriendTab() && bar->getAddFriendBtn() != nullptr) {
    bar->getAddFriendBtn()->setEnabled(true);
  }
  slideIn(2401, 112, m_oFriendBarSlideFrom);
}

// Each recharge setter returns the layer itself, opened on the coin, cash or energy (index 2) tab.
void Gui::onAddCoinBtn(CCObject*, unsigned int) {
  showDialog(TKRechargeLayer::shared()->setShowCoin(), true);
}

void Gui::onAddPointBtn(CCObject*, unsigned int) {
  stopPulse(node("addPointBtn"), true);
  TKRechargeLayer* recharge = TKRechargeLayer::shared();
  // Marks the cash tab as opened from the HUD.
  recharge->setisOpenInGui(true);
  showDialog(recharge->setShowCash(), true);
}

void Gui::onEnergyAddClick(CCObject*, unsigned int) {
  showDialog(TKRechargeLayer::shared()->setTabIndex(2), true);
}

// The pulse is stopped without rescaling, and the click is recorded as the "Level6" event.
void Gui::onSpecialActTwoClick(CCObject*, unsigned int) {
  stopPulse(node("specialActTwoBtn"), false);
  showDialog(TKDiscountLayer::shared(), true);
  TKDevice::onUMEvent("Level6", "Level6_0");
}

// The gift-code button hides after its first click in a session.
void Gui::onCdKeyBtnClick(CCObject*, unsigned int) {
  if (isShown("cdKeyBtn")) showMember("cdKeyBtn", false);
  showDialog(TKFreeGiftBoxLayer::shared(), true);
}

void Gui::onSavaCenterBtnClick(CCObject*, unsigned int) {
  SNSAndroidSavaChannel::shared()->showSavaCenter();
}

void Gui::onGrowthClick(CCObject*, unsigned int) {
  stopPulse(node("growthBtn"), false);
  showDialog(TKGrowthFundLayer::shared(), true);
}

void Gui::onZelkBuyClick(CCObject*, unsigned int) { stopPulse(node("zelkBuyBtn"), false); }
void Gui::onZelkPRClick(CCObject*, unsigned int) { stopPulse(node("zelkPRBtn"), false); }

// While visiting, the listed player's farm ignores the click. Any friend type outside 1..4 shows
// "unlikeTip" and opens nothing. Type 0, used when the friend or the session is missing, falls in
// that range.
void Gui::onHeadImgClicked(CCObject*, unsigned int) {
  if (visiting()) {
    TKPlayer* friendPlayer = visited();
    if (friendPlayer != nullptr && friendPlayer->gameuid == kNpcPlayer) return;
    const int type = friendPlayer != nullptr && session() != nullptr
                         ? session()->getFriendType(friendPlayer->gameuid)
                         : 0;
    if (type < 1 || type > 4) {
      floatingText("unlikeTip");
      return;
    }
  }
  // Opening the profile clears the new-message tip and its animation.
  if (CCNode* tip = node("m_msgTip")) {
    if (tip->isVisible()) {
      tip->stopAllActions();
      tip->setVisible(false);
    }
  }
  if (TKSettingLayer* profile = TKSettingLayer::shared()) showDialog(profile->setTabIndex(1), true);
}

// Fresh ranking data opens the board at once. Stale data, or a stamp of 0 or less, only asks the
// controller to fetch all ranks, and the board does not open.
void Gui::onRewardListBtnClick(CCObject*, unsigned int) {
  TKCharmRankController* ranking = TKCharmRankController::shared();
  const long long stamp = ranking->getWeekFetchTime();
  if (stamp > 0 && CommUtil::getCurrentTime() < stamp + kRankFreshSeconds) {
    TKDevice::onUMEvent("Level12", "Level12_6");
    showDialog(TKCharmRankLayer::shared(), true);
  } else {
    ranking->getAllRankData();
  }
}

void Gui::onRechargePkgClick(CCObject*, unsigned int) { showDialog(TKRechargePkg::shared(), true); }

void Gui::onRechargeActClick(CCObject*, unsigned int) {
  showDialog(TKRechargeActiveDlg::shared(), true);
}

void Gui::onLimitIconClick(CCObject*, unsigned int) {
  stopPulse(node("limitEndTime"), false);
  stopPulse(node("limitIconBtn"), false);
  TKDevice::onUMEvent("TKLimitDlg", "OpenLimitPopupTimes");
  showDialog(TKLimitDlg::shared(), true);
}

void Gui::onRedCardClick(CCObject*, unsigned int) {}
void Gui::onfansLikeBtn(CCObject*, unsigned int) {}

// Only at the tutorial stages "closeTradeShop" or "InBushHome" does the tutorial advance to
// "GoHome" and the map zoom back to the resolution rate. The world is reloaded in every case.
void Gui::onGoHomeBtn(CCObject*, unsigned int) {
  if (visiting()) {
    const std::string bush = TKStaticData::shared()->getVisitBush();
    if (bush == "closeTradeShop" || bush == "InBushHome") {
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("GoHome"));
      TKStaticData::shared()->setVisitBush("GoHome");
      TKTAConfig::shared()->setAction("Gui,0");
      if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
        viewport->zoomToSmooth(TKViewport::getResolutionRate(), 0);
      }
    }
  }
  TKGameController::shared()->loadWorld(false, false);
}

// With more than 49 counted friends, a request for someone who is neither a newspaper friend nor
// of type 3 is refused with a message. Types 1 and 3 send nothing. The pending flag is set only
// once a command exists and is cleared by either callback, so repeated taps send one request.
void Gui::onVisitFriendClick(CCObject*, unsigned int) {
  TKPlayer* friendPlayer = visited();
  TKGameSession* s = session();
  if (friendPlayer == nullptr || s == nullptr) return;
  const int type = s->getFriendType(friendPlayer->gameuid);
  if (s->getFriend5Count() > 49 && !s->isNewspaperFriend(friendPlayer->gameuid) && type != 3) {
    floatingText("newFullFriendListMsg");
    return;
  }
  if (type == 1 || type == 3 || m_bAddFriendPending) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  m_bAddFriendPending = true;
  command->setCommand("relation/AddGameFriendNew");
  command->add("type", "game");
  command->add("fgameuid", friendPlayer->gameuid);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(Gui::addFriendCallback), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(Gui::addFriendFailBack), nullptr));
  command->doSend();
}

// The visiting bar is redrawn only if the player is still visiting when the answer arrives.
void Gui::addFriendCallback(CCObject* result) {
  m_bAddFriendPending = false;
  if (TKGameSession* s = session()) s->onSuccessAddFriend(result);
  if (visiting()) updateVisitFriendLayer();
}

void Gui::addFriendFailBack(CCObject*) { m_bAddFriendPending = false; }

// The follow label reads "concerntrate" while following is offered, else "cancelfollow". The
// limited sale's time is refreshed only on the own farm from level 10 (level above 9) when the
// open parameters name "LimitActivity".
void Gui::refreshTxt() {
  if (isShown("concerntrateLb")) {
    if (CCLabelTTF* l = label("concerntrateLb")) {
      UIUtil::fitlabelForHeight(l, text(m_bFollowShown ? "concerntrate" : "cancelfollow"));
    }
  }
  TKGameSession* s = session();
  TKPlayer* owner = TKGameObjectManager::shared()->getActivePlayer();
  if (s != nullptr && owner != nullptr &&
      s->openparams.find("LimitActivity") != std::string::npos && owner->level > 9 && !visiting()) {
    showLimitEndTime();
  }
  refreshRechargeActivityTime();
}

// All follow controls are hidden first. Type 1 clears the follow flag. Types 3 and 4 keep the
// controls hidden and leave the flag as it was. Any other type shows them. With no visited player
// the function returns after hiding, leaving the flag unchanged.
void Gui::updateVisitFriendLayer() {
  for (const char* name : {"m_AddFriendBtn", "concerntrateSpr", "concerntrateLb"}) {
    showMember(name, false);
  }
  TKPlayer* friendPlayer = visited();
  TKGameSession* s = session();
  if (friendPlayer == nullptr) return;
  const int type = s != nullptr ? s->getFriendType(friendPlayer->gameuid) : 0;
  if (type == 1) {
    m_bFollowShown = false;
  } else if (type != 3 && type != 4) {
    showMember("concerntrateLb", true);
    m_bFollowShown = true;
    showMember("m_AddFriendBtn", true);
    showMember("concerntrateSpr", true);
    if (CCLabelTTF* l = label("concerntrateLb")) l->setString(text("concerntrate").c_str());
  }
  // The listed player never shows follow controls, though the flag set above stays.
  if (friendPlayer->gameuid == kNpcPlayer) {
    for (const char* name : {"m_AddFriendBtn", "concerntrateSpr", "concerntrateLb"}) {
      showMember(name, false);
    }
  }
  showHeadImg();
  std::string name = friendPlayer->displayName;
  // An empty name or the literal text "null" is replaced by the gameuid.
  if (name.empty() || name == "null") name = std::to_string(friendPlayer->gameuid);
  if (CCLabelTTF* l = label("m_friendNameTxt")) l->setString(name.c_str());
  if (CCLabelTTF* l = label("m_friendLevelTxt")) {
    l->setString(std::to_string(friendPlayer->level).c_str());
  }
}

}  // namespace TillKeep
