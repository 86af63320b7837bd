/*
 * Runs the friend bar: a single non-modal popup from "frienddlg2.ccbi" with three tabs. The tab
 * index (0, 1 or 2 for nearby) lives in the session's friendListTab. Opening it (onActive) either
 * builds the list at once or shows a loading label and waits for "MFriendListLoaded".
 * initFriendList rebuilds a horizontal table of TKFriendCell2 for the current tab and reuses the
 * scroll offset saved when the bar last closed. Closing slides the bar down and finishes in
 * closeCallBack. The nearby tab also drives location requests and a sex filter kept in
 * TKStaticData.
 */
#include "View/Dlg/Friend/TKFriendLayer2.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one bar instance; created by shared() and cleared by purgePopup().
TKFriendLayer2* s_bar = nullptr;

// May return null; every caller checks before using it.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// Sets the normal-state title, and the highlighted title too only when asked; a null button is
// ignored.
void setTitle(CCControlButton* button, const char* key, bool highlighted = false) {
  if (button == nullptr) return;
  button->setTitleForState(CCString::create(text(key)), CCControlStateNormal);
  if (highlighted) button->setTitleForState(CCString::create(text(key)), CCControlStateHighlighted);
}

// A null list counts as empty.
int listCount(CCArray* list) { return list != nullptr ? static_cast<int>(list->count()) : 0; }

// Table viewport width used only on the nearby tab; the other tabs use listWidth.
const int kNearWidth = 993;
// Cell size passed to every table layout call below.
const int kCellWidth = 150;
const int kCellHeight = 90;

}  // namespace

// Creates and initializes the bar on first use; later calls return the same object until
// purgePopup clears it.
TKFriendLayer2* TKFriendLayer2::shared() {
  if (s_bar == nullptr) {
    s_bar = new TKFriendLayer2();
    s_bar->init();
  }
  return s_bar;
}

TKFriendLayer2::TKFriendLayer2() {
  setCCBFileName("frienddlg2.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKFriendLayer2");
  // The bar does not block the scene behind it, and the back key does not close it.
  m_bModal = false;
  setCloseOnKeyBackPressed(false);
}

TKFriendLayer2::~TKFriendLayer2() {
  // Drops every notification registration so no notification reaches a deleted bar.
  centre()->removeAllObservers(this);
  CC_SAFE_RELEASE(friendTable);
}

void TKFriendLayer2::purgePopup() {
  // Clears the shared pointer only when it refers to this object, so the next shared() call builds
  // a fresh bar.
  if (s_bar == this) s_bar = nullptr;
  release();
}

// Looks up a bound node by its layout name. The table is built on each call, so it reflects the
// current pointers, which may be null. An unknown name gives null.
CCNode* TKFriendLayer2::member(const std::string& name) {
  const std::pair<const char*, CCNode*> members[] = {
      {"bgFriendDlg", bgFriendDlg}, {"friendcellbg", friendcellbg}, {"nearbg", nearbg},
      {"addFriendBtn", addFriendBtn}, {"tabBtn1", tabBtn1}, {"tabBtn2", tabBtn2},
      {"tabBtn3", tabBtn3}, {"nearbyBtn", nearbyBtn}, {"m_selectSexBtn", m_selectSexBtn},
      {"m_allBtn", m_allBtn}, {"m_maleBtn", m_maleBtn}, {"m_femaleBtn", m_femaleBtn},
      {"friendLayer", friendLayer}, {"friendCellListLayer", friendCellListLayer},
      {"friendCellNearListLayer", friendCellNearListLayer}, {"loadLayer", loadLayer},
      {"helpLayer", helpLayer}, {"followerLayer", followerLayer},
      {"selectSexLayer", selectSexLayer}, {"selectSexLayer2", selectSexLayer2},
      {"needHelpPeople", needHelpPeople}, {"unfindNearLb", unfindNearLb},
      {"m_genderImg", m_genderImg}, {"messageTipSpr", messageTipSpr},
      {"followerPeople", followerPeople}};
  for (const auto& m : members) {
    if (name == m.first) return m.second;
  }
  return nullptr;
}

// Keeps a rolling record of recent calls; once more than kCallsKept entries exist the oldest is
// dropped.
void TKFriendLayer2::note(const std::string& call) {
  m_calls.push_back(call);
  if (m_calls.size() > kCallsKept) m_calls.erase(m_calls.begin());
}

SEL_CCControlHandler TKFriendLayer2::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  // Callbacks aimed at another target, or with no name, resolve to nothing.
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onAddFriendClick") return cccontrol_selector(TKFriendLayer2::onAddFriendClick);
  if (selector == "onEmptyClick") return cccontrol_selector(TKFriendLayer2::onEmptyClick);
  if (selector == "onNearbyClick") return cccontrol_selector(TKFriendLayer2::onNearbyClick);
  if (selector == "onSelectSexClick") return cccontrol_selector(TKFriendLayer2::onSelectSexClick);
  if (selector == "ontabBtn1Click") return cccontrol_selector(TKFriendLayer2::ontabBtn1Click);
  if (selector == "ontabBtn2Click") return cccontrol_selector(TKFriendLayer2::ontabBtn2Click);
  if (selector == "ontabBtn3Click") return cccontrol_selector(TKFriendLayer2::ontabBtn3Click);
  return nullptr;
}

// -- texts, showing ------------------------------------------------------------------

void TKFriendLayer2::initialize() {
  // Does nothing until the layout has been loaded, since every node below would still be null.
  if (!getCCBLoaded()) return;
  setTitle(tabBtn1, "concerntrate");
  setTitle(tabBtn2, "facebook");
  setTitle(tabBtn3, "nearby");
  if (followerPeople != nullptr) followerPeople->setString(text("Here you will find people following you!"));
  if (needHelpPeople != nullptr) needHelpPeople->setString(text("HelpDisc"));
  if (followerNumlab != nullptr) followerNumlab->setString(text("Follow Count"));
  setTitle(m_maleBtn, "boy", true);
  setTitle(m_femaleBtn, "girl", true);
  setTitle(m_allBtn, "allPeople", true);
  // Touch priority 0 for the filter buttons, as for the empty and add-friend buttons in onActive.
  for (CCControlButton* button : {m_femaleBtn, m_maleBtn, m_allBtn}) {
    if (button != nullptr) button->setTouchPriority(0);
  }
  if (friendCellNearListLayer != nullptr) friendCellNearListLayer->setZOrder(1);
  // The filter layer is given a higher z-order than the nearby list, so it draws above the table.
  if (selectSexLayer != nullptr) selectSexLayer->setZOrder(2);
}

void TKFriendLayer2::onActive() {
  // The tag check adds the GPS picture and its check mark only once, even though onActive runs on
  // every opening.
  if (nearbyBtn != nullptr && nearbyBtn->getChildByTag(kGpsTag) == nullptr) {
    CCSprite* gps = TKTextureController::shared()->createSpriteTryFromSheet("nearGPS.png");
    if (gps != nullptr) {
      gps->setScale(0.8f);
      const CCSize size = nearbyBtn->getContentSize();
      // Places the picture near the button's left edge, a little above mid-height; the check mark
      // sits at the picture's lower right, in the picture's own coordinates.
      gps->setPosition(CCPoint(size.width * 0.1f, size.height / 1.8f));
      nearbyBtn->addChild(gps, 0, kGpsTag);
      CCSprite* mark = TKTextureController::shared()->createSpriteTryFromSheet("checkMark.png");
      if (mark != nullptr) {
        const CCSize gpsSize = gps->getContentSize();
        mark->setPosition(CCPoint(gpsSize.width, gpsSize.height * 0.1f));
        gps->addChild(mark);
      }
    }
  }
  if (loadLayer != nullptr) {
    auto* label = dynamic_cast<CCLabelTTF*>(loadLayer->getChildByTag(1));
    if (label != nullptr) label->setString(text("Seek"));
  }
  TKGameController* controller = TKGameController::shared();
  // Builds the list now if the data is present. Otherwise it shows one loading label
  // (tag-guarded), subscribes to "MFriendListLoaded" and starts the load; onFriendListLoaded
  // builds the list when it arrives.
  if (controller->getIsFriendListLoaded()) {
    initFriendList();
  } else {
    if (friendCellListLayer != nullptr &&
        friendCellListLayer->getChildByTag(kLoadingLabelTag) == nullptr) {
      CCLabelTTF* loading = CCLabelTTF::create(text("loading"), "SecOrigBB.ttf", 25);
      loading->setPosition(CCPoint(415, 70));
      UIUtil::standardLabelTTF(loading, "SecOrigBB.ttf", ccc3(92, 64, 23));
      friendCellListLayer->addChild(loading, 0, kLoadingLabelTag);
    }
    centre()->addObserver(this, callfuncO_selector(TKFriendLayer2::onFriendListLoaded),
                          "MFriendListLoaded", nullptr);
    controller->doLoadFriendData(false);
  }
  for (CCControlButton* button : {emptybtn, addFriendBtn}) {
    if (button != nullptr) button->setTouchPriority(0);
  }
  show(followerLayer, false);
  show(followerPeople, false);
  show(helpLayer, false);
  centre()->addObserver(this, callfuncO_selector(TKFriendLayer2::onRelogin), "MReloginSuccess",
                        nullptr);
  show(messageTipSpr, false);
  // Highlights the stored tab first, then sets the sex-filter button's title and picture.
  resetTabBtnState();
  initSelectBtn();
}

void TKFriendLayer2::onEnter() {
  // Marks the bar as showing and announces it only after the base class has entered.
  TKFriendLayer2Base::onEnter();
  setTouchEnabled(true);
  isFriendShow = true;
  centre()->postNotification("MFriendBarOpened", this);
}

void TKFriendLayer2::onExit() {
  setTouchEnabled(false);
  isFriendShow = false;
  // The closed notice is posted after the base exit has run.
  TKFriendLayer2Base::onExit();
  centre()->postNotification("MFriendBarClosed", this);
}

void TKFriendLayer2::onReloadCCB() {
  // Clears the old table out of both holders and releases it before the base reloads the layout;
  // initialize then reapplies the texts to the new nodes.
  for (CCNode* holder : {static_cast<CCNode*>(friendCellListLayer),
                         static_cast<CCNode*>(friendCellNearListLayer)}) {
    if (holder != nullptr && holder->getChildrenCount() > 0) holder->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(friendTable);
  TKFriendLayer2Base::onReloadCCB();
  initialize();
}

// -- the list ------------------------------------------------------------------------

void TKFriendLayer2::onFriendListLoaded(CCObject*) { initFriendList(); }

void TKFriendLayer2::onRelogin(CCObject*) { refresh(); }

// Counts every refresh request but rebuilds only once the friend data has loaded.
void TKFriendLayer2::refresh() {
  ++m_refreshCount;
  if (TKGameController::shared()->getIsFriendListLoaded()) initFriendList();
}

// Stores the chosen tab in the session before rebuilding, since both resetTabBtnState and
// initFriendList read it from there.
void TKFriendLayer2::showTabelView(int tab) {
  note("showTabelView(" + std::to_string(tab) + ")");
  show(unfindNearLb, false);
  if (TKGameSession* s = session()) s->friendListTab = tab;
  resetTabBtnState();
  initFriendList();
}

// Always starts from an empty holder and no table, so repeated calls never stack tables.
void TKFriendLayer2::initFriendList() {
  if (friendCellListLayer != nullptr) friendCellListLayer->removeChildByTag(kLoadingLabelTag, true);
  TKGameSession* s = session();
  if (s == nullptr) return;
  const int n = listCount(s->getFriendListDatasource());
  if (friendLayer == nullptr) return;
  for (CCNode* holder : {static_cast<CCNode*>(friendCellListLayer),
                         static_cast<CCNode*>(friendCellNearListLayer)}) {
    if (holder != nullptr) holder->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(friendTable);
  int count = 0;
  int width = listWidth;
  if (s->friendListTab == 2) {
    show(nearbg, true);
    show(friendcellbg, false);
    // With no nearby entries no table is made and friendTable stays null. If location was already
    // allowed ("nearPeople" set), the button stays hidden while results are awaited; otherwise it
    // offers to enable location. This return also leaves lastTab unchanged.
    if (n == 0) {
      if (TKStaticData::shared()->getNearInt("nearPeople", 0) != 0) {
        show(nearbyBtn, false);
      } else {
        show(nearbyBtn, true);
        show(unfindNearLb, false);
        setTitle(nearbyBtn, "OpenPosition");
      }
      return;
    }
    friendTable = TKTableViewExt<TKFriendCell2>::create();
    // The extra reference is dropped by CC_SAFE_RELEASE_NULL here, in onReloadCCB and in the
    // destructor.
    friendTable->retain();
    show(selectSexLayer, true);
    show(selectSexLayer2, false);
    if (friendCellNearListLayer != nullptr) friendCellNearListLayer->addChild(friendTable);
    // The nearby table is sized from the sex-filtered list rather than from n.
    count = listCount(s->getNearByDataBySex());
    width = kNearWidth;
  } else {
    show(nearbg, false);
    show(friendcellbg, true);
    show(unfindNearLb, false);
    friendTable = TKTableViewExt<TKFriendCell2>::create();
    friendTable->retain();
    if (friendCellListLayer != nullptr) friendCellListLayer->addChild(friendTable);
    count = n;
  }
  friendTable->setProperty(count, kCCScrollViewDirectionHorizontal, width, listHeight, kCellWidth,
                           kCellHeight);
  friendTable->scrollToTargetPositon(0, false, 1.0f);
  if (TKTableView* view = friendTable->getTableView()) {
    // Switching tabs starts the list at its beginning. Reopening on the same tab restores the
    // offset onCloseButtonClick saved, unless that offset is zero.
    if (lastTab != s->friendListTab) {
      view->setContentOffset(CCPointZero, false);
    } else if (!savedOffset.equals(CCPointZero)) {
      view->setContentOffset(savedOffset, false);
    }
  }
  lastTab = s->friendListTab;
}

// Resizes the existing nearby table to the filtered count without creating a new one; does nothing
// when there is no table.
void TKFriendLayer2::layoutNearTable() {
  TKGameSession* s = session();
  if (friendTable == nullptr || s == nullptr) return;
  friendTable->setProperty(listCount(s->getNearByDataBySex()), kCCScrollViewDirectionHorizontal,
                           kNearWidth, listHeight, kCellWidth, kCellHeight);
  friendTable->scrollToTargetPositon(0, false, 1.0f);
}

// -- tabs and the sex filter ---------------------------------------------------------

void TKFriendLayer2::resetTabBtnState() {
  show(helpLayer, false);
  // Clears all three highlights first, so exactly one is set again below for a known tab.
  for (CCControlButton* button : {tabBtn1, tabBtn2, tabBtn3}) setTabLook(button, false);
  // On channels other than Google or iOS the social tab is hidden and the nearby tab takes its
  // place.
  if (!SNSPlatform::shared()->isGoogleOrIosChannal() && tabBtn2 != nullptr) {
    tabBtn2->setVisible(false);
    if (tabBtn3 != nullptr) tabBtn3->setPosition(tabBtn2->getPosition());
  }
  CCNode* loading =
      friendCellListLayer != nullptr ? friendCellListLayer->getChildByTag(kLoadingLabelTag) : nullptr;
  show(loading, true);
  TKGameSession* s = session();
  const int tab = s != nullptr ? s->friendListTab : 0;
  CCControlButton* selected = nullptr;
  // Tabs 0 and 1 hide the sex filter; tab 2 leaves it to initFriendList, hides the loading label
  // and shows the help layer.
  if (tab == 0) {
    show(selectSexLayer, false);
    selected = tabBtn1;
  } else if (tab == 1) {
    show(selectSexLayer, false);
    selected = tabBtn2;
  } else if (tab == 2) {
    show(loading, false);
    show(helpLayer, true);
    selected = tabBtn3;
  } else {
    // An unknown tab leaves every tab unhighlighted.
    return;
  }
  setTabLook(selected, true);
}

void TKFriendLayer2::initSelectBtn() {
  // Filter values: 2 means boy, 3 means girl, any other value means all. For all, the gender
  // picture stays hidden.
  const int sex = TKStaticData::shared()->getInt(TKStaticData::kNearSexFilterKey, 0);
  const char* key = "allPeople";
  const char* picture = nullptr;
  if (sex == 2) {
    key = "boy";
    picture = "gender_male.png";
  } else if (sex == 3) {
    key = "girl";
    picture = "gender_female.png";
  }
  setTitle(m_selectSexBtn, key, true);
  if (m_genderImg == nullptr) return;
  m_genderImg->setVisible(false);
  if (picture != nullptr) {
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(picture);
    // If the frame cannot be made, the picture is still shown with whatever frame it had.
    if (frame != nullptr) m_genderImg->setDisplayFrame(frame);
    m_genderImg->setVisible(true);
  }
}

void TKFriendLayer2::ontabBtn1Click(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level5", "Level5_1");
  show(nearbg, false);
  show(unfindNearLb, false);
  show(friendLayer, true);
  show(friendcellbg, true);
  show(loadLayer, false);
  // showTabelView runs last, after the visibility changes for this tab.
  showTabelView(0);
}

void TKFriendLayer2::ontabBtn2Click(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level5", "Level5_2");
  show(nearbg, false);
  show(unfindNearLb, false);
  show(friendLayer, true);
  show(friendcellbg, true);
  show(loadLayer, false);
  showTabelView(1);
}

void TKFriendLayer2::ontabBtn3Click(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level5", "Level5_3");
  show(nearbg, true);
  show(friendLayer, false);
  show(unfindNearLb, false);
  show(friendcellbg, false);
  TKGameSession* s = session();
  // Once location is allowed, the old nearby list is emptied, the empty table is shown with the
  // loading layer, and a fresh "getNear" request is sent. Otherwise the button offering to enable
  // location is shown.
  if (TKStaticData::shared()->getNearInt("nearPeople", 0) != 0) {
    if (s != nullptr && s->nearPlayerList != nullptr) s->nearPlayerList->removeAllObjects();
    showTabelView(2);
    show(loadLayer, true);
    show(nearbyBtn, false);
    show(helpLayer, false);
    show(needHelpPeople, false);
    if (s != nullptr) s->OnNearCmd("getNear");
  } else {
    show(loadLayer, false);
    if (needHelpPeople != nullptr) {
      needHelpPeople->setString(text("comingsoon"));
      needHelpPeople->setVisible(false);
    }
    show(nearbyBtn, true);
    setTitle(nearbyBtn, "OpenPosition");
    show(helpLayer, true);
    showTabelView(2);
  }
}

void TKFriendLayer2::onNearbyClick(CCObject*, unsigned int) {
  show(nearbyBtn, false);
  TKUtilies::OpenGPS("open");
  // Setting "nearPeople" makes later nearby-tab clicks send the request directly.
  TKStaticData::shared()->setNearInt("nearPeople", 1);
  // With no location yet, the request is repeated when "GETLOCATION" arrives.
  if (TKUtilies::getUserLocation().empty()) {
    centre()->addObserver(this, callfuncO_selector(TKFriendLayer2::onGetLocationByIos),
                          "GETLOCATION", nullptr);
  }
  TKGameSession* s = session();
  if (s != nullptr && s->nearPlayerList != nullptr) s->nearPlayerList->removeAllObjects();
  showTabelView(2);
  show(loadLayer, true);
  if (s != nullptr) s->OnNearCmd("getNear");
}

void TKFriendLayer2::onGetLocationByIos(CCObject*) {
  if (TKGameSession* s = session()) s->OnNearCmd("getNear");
  // One-shot: the observer removes itself after sending the request.
  centre()->removeObserver(this, "GETLOCATION");
}

void TKFriendLayer2::onSelectSexClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // Example: sender tag 3 toggles the filter popup and stores 3, and initSelectBtn then shows
  // "girl" with the female picture. A sender that is not a node reads as tag 0, which is stored
  // and shown as all.
  const int tag = node != nullptr ? node->getTag() : 0;
  if (tag == 3) TKDevice::onUMEvent("Level5", "Level5_5");
  if (tag == 2) TKDevice::onUMEvent("Level5", "Level5_4");
  // Tag 4 only closes the filter popup.
  if (tag == 4) {
    show(selectSexLayer2, false);
    return;
  }
  if (selectSexLayer2 != nullptr) selectSexLayer2->setVisible(!selectSexLayer2->isVisible());
  // Tag 1 only toggles the popup and changes no filter.
  if (tag == 1) return;
  TKStaticData::shared()->setInt(TKStaticData::kNearSexFilterKey, tag);
  layoutNearTable();
  initSelectBtn();
}

void TKFriendLayer2::onEmptyClick(CCObject*, unsigned int) {}

// -- closing, adding a friend, the session's nearby reply ------------------------------

void TKFriendLayer2::hide() {
  // Closes the bar the same way as its close button.
  note("hide");
  onCloseButtonClick(nullptr, 0);
}

void TKFriendLayer2::onCloseButtonClick(CCObject*, unsigned int) {
  // Without the bar in its container there is nothing to animate, so the buttons are restored at
  // once.
  CCNode* container = UIUtil::getContainerByTag(kContainerTag);
  CCNode* bar = container != nullptr ? container->getChildByTag(kPopupTag) : nullptr;
  if (bar != nullptr) {
    openPosition = bar->getPosition();
    // The add-friend button stays disabled during the slide; closeCallBack enables it again.
    if (addFriendBtn != nullptr) addFriendBtn->setEnabled(false);
    const float height = bar->getContentSize().height;
    // Slides the bar down by half its height less 10 over 0.3 s. For example, a 200-high bar at y
    // 100 moves to y 10, after which closeCallBack runs.
    bar->runAction(CCSequence::create(
        CCEaseBackIn::create(CCMoveTo::create(
            0.3f, CCPoint(openPosition.x, openPosition.y + height * -0.5f + 10))),
        CCCallFunc::create(this, callfunc_selector(TKFriendLayer2::closeCallBack)), nullptr));
  } else {
    if (addFriendBtn != nullptr) addFriendBtn->setEnabled(true);
    UIUtil::setButtonsVisible(15, true);
  }
  if (friendTable != nullptr && friendTable->getTableView() != nullptr) {
    // Saves the scroll position so initFriendList can restore it when the same tab is rebuilt.
    savedOffset = friendTable->getTableView()->getContentOffset();
  }
}

void TKFriendLayer2::closeCallBack() {
  if (addFriendBtn != nullptr) addFriendBtn->setEnabled(true);
  CCNode* container = UIUtil::getContainerByTag(kContainerTag);
  CCNode* bar = container != nullptr ? container->getChildByTag(kPopupTag) : nullptr;
  if (bar != nullptr) {
    bar->stopAllActions();
    // Puts the bar back at its open position, so the next opening does not start from the
    // slid-down spot.
    bar->setPosition(openPosition);
  }
  close();
  UIUtil::setButtonsVisible(15, true);
}

void TKFriendLayer2::onAddFriendClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level5", "Level5_6");
  // Closes the bar and requests recommendations before showing the add-friend popup.
  onCloseButtonClick(nullptr, 0);
  TKGameController::shared()->doLoadRecommendFriendData();
  TKPopupManager::shared()->showPopup(TKAddFriendLayer::shared(), true, nullptr, nullptr, true);
}

void TKFriendLayer2::hidloadLayer() {
  note("hidloadLayer");
  show(loadLayer, false);
}

void TKFriendLayer2::unFindNearPeopleLB(bool showLabel, std::string key) {
  note("unFindNearPeopleLB(" + std::string(showLabel ? "1" : "0") + "," + key + ")");
  // The not-found label and the sex filter are shown alternately, never together.
  show(unfindNearLb, showLabel);
  show(selectSexLayer, !showLabel);
  show(selectSexLayer2, false);
  if (showLabel && unfindNearLb != nullptr) {
    unfindNearLb->setFontSize(28);
    // The key is localized and fitted into the label at font size 28.
    UIUtil::fitLabelText(unfindNearLb, text(key.c_str()), false);
  }
}

// -- touches ---------------------------------------------------------------------------

bool TKFriendLayer2::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // Claims a touch only inside one of the two backgrounds, so touches elsewhere reach the layers
  // below.
  return (bgFriendDlg != nullptr &&
          CommUtil::isTouchInside(bgFriendDlg, touch)) ||
         (bgTwoFriendDlg != nullptr &&
          CommUtil::isTouchInside(bgTwoFriendDlg, touch));
}

// Move and end events need no handling once a touch is claimed.
void TKFriendLayer2::ccTouchMoved(CCTouch*, CCEvent*) {}
void TKFriendLayer2::ccTouchEnded(CCTouch*, CCEvent*) {}

}  // namespace TillKeep
