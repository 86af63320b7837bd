/*
 * Runs the event board popup: a single board loaded from globalActivity.ccbi, with four tab
 * buttons, a title, a no-event notice and a detail layer that holds the page being shown.
 * initialize and onActive choose a tab from TKGlobalActivityController's event kind and time
 * windows. updateTabBtn then sets the tab looks and the title, and renderLayer clears the detail
 * layer and asks showPage for that tab's page. showPage builds pages through createPage and keeps
 * the newest page of each kind retained in m_pages until it is replaced or the board is destroyed.
 * Each tab button carries its tab value as its tag, and onTabBtn reads it back.
 */
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"

#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/GlobalActivity/LastGlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/MateActivityLayer.h"
#include "View/Dlg/GlobalActivity/NpcOrderActivity.h"
#include "View/Dlg/GlobalActivity/TKMateScoreLayer.h"
#include "View/Dlg/GlobalActivity/TrainOrderActivityLayer.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Each use fetches the shared controller again, so every check reads the event state as it is at
// that moment.
TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// These two kinds share the tiers page, the goal page and the results tab. "fbInvite" is not one
// of them: its page is reached through the tiers tab only when no other kind runs.
bool tiersKind(const std::string& kind) {
  return kind == "trainOrder" || kind == "contributeActivity";
}

// Accepts unbound members, so a layout without the node still works.
void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Replaces only the normal-state background. A null button, or a frame found in no sheet, leaves
// the look as it was.
void setTabLook(CCControlButton* button, const char* frameName) {
  if (button == nullptr) return;
  CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(frameName);
  if (frame == nullptr) return;
  button->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrame(frame),
                                      CCControlStateNormal);
}

}  // namespace

// Built on first use and never deleted here, so the board, its bound members and its retained
// pages last for the whole game.
GlobalActivityLayer* GlobalActivityLayer::shared() {
  static GlobalActivityLayer* s_board = new GlobalActivityLayer();
  return s_board;
}

// Only names the layout and the popup tag. The members are bound later, when the layout is loaded,
// through onAssignCCBMemberVariable.
GlobalActivityLayer::GlobalActivityLayer() {
  setCCBFileName("globalActivity.ccbi");
  setClassName("GlobalActivityLayer");
  setPopupTag(kPopupTag);
}

// Releases the references taken by binding and by showPage. CC_SAFE_RELEASE skips null slots, so
// unbound tabs and pages that were never shown need no check.
GlobalActivityLayer::~GlobalActivityLayer() {
  CC_SAFE_RELEASE(closeBtn);
  for (CCControlButton*& tab : m_tabBtn) CC_SAFE_RELEASE(tab);
  CC_SAFE_RELEASE(m_titleTF);
  CC_SAFE_RELEASE(m_noEvent);
  CC_SAFE_RELEASE(m_detailLayer);
  for (GameUIFactory*& page : m_pages) CC_SAFE_RELEASE(page);
}

// Nothing is purged: pages stay retained in m_pages from one opening to the next.
void GlobalActivityLayer::purgePopup() {}

// A page number out of range gives null instead of reading past the array.
GameUIFactory* GlobalActivityLayer::getPage(int page) const {
  return page >= 0 && page < kPageKinds ? m_pages[page] : nullptr;
}

// The four tab buttons, bound as m_tabBtn1 to m_tabBtn4 into slots 0 to 3.
CCControlButton* GlobalActivityLayer::getTabButton(int index) const {
  return index >= 0 && index < 4 ? m_tabBtn[index] : nullptr;
}

SEL_MenuHandler GlobalActivityLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler GlobalActivityLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  // Handlers resolve only for this board. Other targets and a null name get none.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(GlobalActivityLayer::onCloseBtn);
  if (n == "onTabBtn") return cccontrol_selector(GlobalActivityLayer::onTabBtn);
  return nullptr;
}

bool GlobalActivityLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "closeBtn") return bindTypedMember(closeBtn, node);
  if (name == "m_tabBtn1") return bindTypedMember(m_tabBtn[0], node);
  if (name == "m_tabBtn2") return bindTypedMember(m_tabBtn[1], node);
  if (name == "m_tabBtn3") return bindTypedMember(m_tabBtn[2], node);
  if (name == "m_tabBtn4") return bindTypedMember(m_tabBtn[3], node);
  if (name == "m_titleTF") return bindTypedMember(m_titleTF, node);
  if (name == "m_noEvent") return bindTypedMember(m_noEvent, node);
  if (name == "m_detailLayer") return bindTypedMember(m_detailLayer, node);
  return false;
}

void GlobalActivityLayer::setNoEvent(bool shown) { setShown(m_noEvent, shown); }

// No event and npcOrder open the first tab. For a tiers kind with end time 1000 and award end
// 2000, now 1500 falls in the award window and gives kFirstTab, while now 900 gives kTiersTab.
// animalMate past its mate end time opens the goal tab. Any other kind opens the first tab when it
// has an order car kind, and the tiers tab otherwise.
int GlobalActivityLayer::openingTab() const {
  TKGlobalActivityController* s = state();
  if (!s->hasActivity()) return kFirstTab;
  const std::string& kind = s->getActivityKind();
  const int now = CommUtil::getCurrentTime();
  if (kind == "npcOrder") return kFirstTab;
  if (tiersKind(kind)) {
    return now >= s->getEndTime() && now < s->getAwardEndTime() ? kFirstTab : kTiersTab;
  }
  if (kind == "animalMate") return now > s->getMateEndTime() ? kGoalTab : kTiersTab;
  return s->getOrderCarKind().empty() ? kTiersTab : kFirstTab;
}

// True only for a tiers kind inside the award window [end time, award end time) whose global total
// points reach the award limit. For example, 4999 points against a limit of 5000 keeps the tab
// shut.
bool GlobalActivityLayer::resultsOpen() {
  TKGlobalActivityController* s = state();
  const int now = CommUtil::getCurrentTime();
  return s->hasActivity() && tiersKind(s->getActivityKind()) && now >= s->getEndTime() &&
         now < s->getAwardEndTime() && s->getAllTotalPoints() >= s->getAllAwardLimit();
}

void GlobalActivityLayer::initialize() {
  if (m_noEvent != nullptr) UIUtil::fitLabelText(m_noEvent, text("EventNo_Text"), false);
  // The results tab stays disabled until resultsOpen holds.
  if (m_tabBtn[3] != nullptr) m_tabBtn[3]->setEnabled(resultsOpen());
  for (int i = 0; i < 4; ++i) {
    // Button i gets tag kFirstTab + i, which onTabBtn reads as the tab to show.
    if (m_tabBtn[i] != nullptr) m_tabBtn[i]->setTag(kFirstTab + i);
  }
  m_tab = openingTab();
  TKGlobalActivityController* s = state();
  const int now = CommUtil::getCurrentTime();
  if (!s->hasActivity()) {
    setNoEvent(true);
  } else {
    setNoEvent(false);
    const std::string& kind = s->getActivityKind();
    // Shows the kind's main page directly, not through renderLayer. A tiers kind past its end time
    // but inside the award window shows only the notice. Past the award end, neither the notice
    // nor a page is shown.
    if (kind == "npcOrder") {
      showPage(kNpcOrderPage, kind);
    } else if (tiersKind(kind)) {
      if (now < s->getEndTime()) {
        showPage(kTiersPage, kind);
        // The third tab is enabled only while the event still runs.
        if (m_tabBtn[2] != nullptr) m_tabBtn[2]->setEnabled(true);
      } else if (now < s->getAwardEndTime()) {
        setNoEvent(true);
      }
    } else if (kind == "animalMate") {
      showPage(kMateInfoPage, kind);
    }
  }
  // Runs last, so the title matches the m_tab that openingTab chose.
  updateTabBtn();
}

void GlobalActivityLayer::onActive() {
  TKGlobalActivityController* s = state();
  // The results tab is checked again at each opening: the board lives for
  // the whole game, and the event it was opened for may have ended its
  // award window, given way to another event or to none since.
  const bool results = resultsOpen();
  if (m_tabBtn[3] != nullptr) m_tabBtn[3]->setEnabled(results);
  if (m_tab == kLastTab && !results) m_tab = openingTab();
  if (!s->hasActivity()) {
    // Nothing runs: the notice on the first tab, no page of an earlier event.
    m_tab = kFirstTab;
    if (m_detailLayer != nullptr) m_detailLayer->removeAllChildrenWithCleanup(true);
    setNoEvent(true);
    updateTabBtn();
    return;
  }
  const std::string& kind = s->getActivityKind();
  if (kind == "animalMate" && CommUtil::getCurrentTime() > s->getMateEndTime()) {
    m_tab = kGoalTab;
  }
  // The tab kept from an earlier opening may belong to an event that is
  // over: the goal and result tabs show nothing for the order double
  // rewards or the invitation, so the board opens where those are shown.
  if (!tiersKind(kind) && kind != "animalMate" && (m_tab == kGoalTab || m_tab == kLastTab)) {
    m_tab = kind == "npcOrder" || !s->getOrderCarKind().empty() ? kFirstTab : kTiersTab;
  }
  updateTabBtn();
  renderLayer();
}

void GlobalActivityLayer::setTabIndex() {
  // The mate event opens on its info tab, or on its goal tab once the mate end time has passed.
  m_tab = kTiersTab;
  if (CommUtil::getCurrentTime() > state()->getMateEndTime()) m_tab = kGoalTab;
}

void GlobalActivityLayer::onTabBtn(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // Pressing the tab already shown does nothing, so its page is not rebuilt.
  if (node == nullptr || node->getTag() == m_tab) return;
  m_tab = node->getTag();
  updateTabBtn();
  // Without an event, only the tab look and the title change.
  if (state()->hasActivity()) renderLayer();
}

void GlobalActivityLayer::onCloseBtn(CCObject*, unsigned int) { close(); }

void GlobalActivityLayer::updateTabBtn() {
  // Every tab is reset to the unselected frame before the current one is marked, so at most one
  // looks selected.
  for (CCControlButton* tab : m_tabBtn) setTabLook(tab, "DlgTabBtn2Unselected.png");
  if (m_tab >= kFirstTab && m_tab <= kLastTab) {
    // The tab value minus kFirstTab is the button index, the reverse of the tags set in
    // initialize.
    setTabLook(m_tabBtn[m_tab - kFirstTab], "DlgTabBtn2Selected.png");
  }
  TKGlobalActivityController* s = state();
  const std::string& kind = s->getActivityKind();
  const int now = CommUtil::getCurrentTime();
  // Without an event, or on a tab that has nothing for this kind, the title falls back to the
  // no-event key.
  const char* title = "EventNo_Title";
  if (m_tab == kLastTab) {
    title = "EventOver_Title";
  } else if (s->hasActivity()) {
    switch (m_tab) {
      case kFirstTab:
        // Besides choosing the title, this raises the notice when the first tab may not be shown.
        if (s->getcanShowFirstTab() != 0) {
          title = "Event_Title";
        } else {
          setNoEvent(true);
        }
        break;
      case kTiersTab:
        if (tiersKind(kind)) {
          // After the end time, the tiers tab keeps the no-event title.
          if (now < s->getEndTime()) title = "EventGlobal_Title";
        } else if (kind == "animalMate") {
          title = "mateBoardTitle";
        }
        break;
      case kGoalTab:
        if (tiersKind(kind)) {
          title = "Event_Title";
        } else if (kind == "animalMate") {
          title = "mateRandInfo";
        }
        break;
      default:
        break;
    }
  }
  if (m_titleTF != nullptr) UIUtil::fitLabelText(m_titleTF, text(title), false);
}

void GlobalActivityLayer::renderLayer() {
  // The earlier page is removed from the detail layer with cleanup. Its object stays retained in
  // m_pages until showPage replaces it.
  if (m_detailLayer != nullptr && m_detailLayer->getChildrenCount() > 0) {
    m_detailLayer->removeAllChildrenWithCleanup(true);
  }
  TKGlobalActivityController* s = state();
  const std::string& kind = s->getActivityKind();
  const int now = CommUtil::getCurrentTime();
  switch (m_tab) {
    case kFirstTab:
      if (s->getcanShowFirstTab() != 0) {
        showPage(kNpcOrderPage, kind);
        setNoEvent(false);
      }
      break;
    case kTiersTab:
      if (tiersKind(kind)) {
        if (now < s->getEndTime()) {
          showPage(kTiersPage, kind);
          setNoEvent(false);
        } else {
          setNoEvent(true);
        }
      } else if (kind == "animalMate") {
        showPage(kMateInfoPage, kind);
        setNoEvent(false);
      } else if (s->hasFbInviteActivity()) {
        showPage(kInvitePage, "fbInvite");
        setNoEvent(false);
      } else {
        setNoEvent(true);
      }
      break;
    case kGoalTab:
      if (tiersKind(kind)) {
        showPage(kGoalPage, kind);
        setNoEvent(false);
      } else if (kind == "animalMate") {
        showPage(kMateRankPage, kind);
        setNoEvent(false);
      } else {
        setNoEvent(true);
      }
      break;
    case kLastTab:
      // The results page is shown whatever the kind. Whether the tab can be pressed depends only
      // on resultsOpen.
      showPage(kLastResultPage, kind);
      setNoEvent(false);
      break;
    default:
      break;
  }
}

void GlobalActivityLayer::showPage(int page, const std::string& kind) {
  // An out-of-range page or a failed creation leaves the slot's earlier page untouched.
  if (page < 0 || page >= kPageKinds) return;
  GameUIFactory* made = createPage(page, kind);
  if (made == nullptr) return;
  // The new page is retained before the old one is released, so each slot holds one reference, to
  // the newest page of its kind.
  made->retain();
  CC_SAFE_RELEASE(m_pages[page]);
  m_pages[page] = made;
}

// The pages of every kind the board shows.
GameUIFactory* GlobalActivityLayer::createPage(int page, const std::string& kind) {
  // Every page draws itself into the detail layer, so nothing is built when that layer is unbound.
  CCLayer* layer = m_detailLayer;
  if (layer == nullptr) return nullptr;
  switch (page) {
    case kNpcOrderPage:
      if (NpcOrderActivity* made = NpcOrderActivity::create()) {
        made->newNpcOrderActivity(layer);
        return made;
      }
      return nullptr;
    case kGoalPage:
      if (TrainOrderActivityLayer* made = TrainOrderActivityLayer::create()) {
        made->newTrainOrderActivity(layer, kind);
        return made;
      }
      return nullptr;
    case kLastResultPage:
      if (LastGlobalActivityLayer* made = LastGlobalActivityLayer::create()) {
        made->newLastGlobalActivity(layer, kind);
        return made;
      }
      return nullptr;
    case kMateInfoPage:
      if (MateActivityLayer* made = MateActivityLayer::create()) {
        made->newMateActivity(layer);
        return made;
      }
      return nullptr;
    case kMateRankPage:
      if (TKMateScoreLayer* made = TKMateScoreLayer::create()) {
        made->newTrainOrderActivity(layer, kind);
        return made;
      }
      return nullptr;
    // Both slots use the same page class. Only the kind text passed in differs.
    case kInvitePage:
    case kTiersPage:
      if (FBInviteActivityLayer* made = FBInviteActivityLayer::create()) {
        made->newFBInviteActivity(layer, kind);
        return made;
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace TillKeep
