/*
 * Runs the peddler's wish-chooser popup. It builds the list of items the peddler can search for,
 * shows it in a table of PeddlerChooseItem cells, keeps the player's pick and sends it to
 * TKPeddlersManager. The single instance is reached through shared(), and the cells call back into
 * it for their rows (getCurListByIdx) and for the pick (updateRightLayer). onActive and onTabBtn
 * both rebuild in the same order: tab look, item list, then table, since the table takes its row
 * count from the rebuilt list. While open it ticks under its own queue name to show the time left,
 * and close, purgePopup and the destructor each drop that tick.
 */
#include "View/Dlg/Peddler/PeddlerChooseUI.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Peddler/PeddlerChooseItem.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Queue name for the game-tick registration; the add and every remove must use this same string.
const char* const kTick = "PeddlersChooseUI";
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
}  // namespace

PeddlerChooseUI* PeddlerChooseUI::s_shared = nullptr;

// Created on first use, then kept until purgePopup gives back the reference from new or the
// destructor clears the pointer.
PeddlerChooseUI* PeddlerChooseUI::shared() {
  if (s_shared == nullptr) {
    s_shared = new PeddlerChooseUI();
    s_shared->init();
  }
  return s_shared;
}

PeddlerChooseUI::PeddlerChooseUI() {
  setCCBFileName("peddlerChooseUI.ccbi");
  setPopupTag(2437);
  setClassName("PeddlerChooseUI");
  // Retained so the list outlives the autorelease pool; the destructor releases it.
  m_itemList = CCArray::create();
  m_itemList->retain();
}

PeddlerChooseUI::~PeddlerChooseUI() {
  // The singleton is cleared only when it points here, so destroying an extra instance leaves the
  // shared one reachable.
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(m_itemList);
  CC_SAFE_RELEASE(m_tableView);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_tabBtn0);
  CC_SAFE_RELEASE(m_tabBtn1);
  CC_SAFE_RELEASE(m_addBtn);
  CC_SAFE_RELEASE(m_titleTxt);
  CC_SAFE_RELEASE(m_timeTxt);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_choosedImg);
}

void PeddlerChooseUI::purgePopup() {
  // Only the shared instance purges itself; the release drops the reference taken in shared().
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  s_shared = nullptr;
  release();
}

bool PeddlerChooseUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "m_closeBtn") {
    bindRetainedMember(m_closeBtn, node);
  } else if (n == "m_tabBtn0") {
    bindRetainedMember(m_tabBtn0, node);
  } else if (n == "m_tabBtn1") {
    bindRetainedMember(m_tabBtn1, node);
  } else if (n == "m_addBtn") {
    bindRetainedMember(m_addBtn, node);
  } else if (n == "m_titleTxt") {
    bindRetainedMember(m_titleTxt, node);
  } else if (n == "m_timeTxt") {
    bindRetainedMember(m_timeTxt, node);
  } else if (n == "m_itemLayer") {
    bindRetainedMember(m_itemLayer, node);
  } else if (n == "m_choosedImg") {
    bindRetainedMember(m_choosedImg, node);
  } else {
    return false;
  }
  return true;
}

SEL_MenuHandler PeddlerChooseUI::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler PeddlerChooseUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(PeddlerChooseUI::onCloseBtn);
  if (n == "onTabBtn") return cccontrol_selector(PeddlerChooseUI::onTabBtn);
  if (n == "onAddBtn") return cccontrol_selector(PeddlerChooseUI::onAddBtn);
  return nullptr;
}

void PeddlerChooseUI::setTexts() {
  if (m_addBtn != nullptr) {
    UIUtil::setButtonTitle(m_addBtn, text("peddlersChooseBtnText"), 0.9f, 0.75f, false, true);
  }
  if (m_titleTxt != nullptr) m_titleTxt->setString(text("peddlersChooseTitleText"));
}

void PeddlerChooseUI::initialize() {
  // onTabBtn copies these tags into m_curTab, so they must match kCropTab and kProductTab.
  if (m_tabBtn0 != nullptr) m_tabBtn0->setTag(kCropTab);
  if (m_tabBtn1 != nullptr) m_tabBtn1->setTag(kProductTab);
  setTexts();
  if (m_choosedImg != nullptr) m_choosedImg->setVisible(false);
  CCNode* root = getNode();
  const struct {
    CCControlButton* button;
    const char* picture;
    int tag;
  } tabs[] = {{m_tabBtn0, "seedStorage.png", 202}, {m_tabBtn1, "materialStorage.png", 203}};
  for (const auto& tab : tabs) {
    if (root == nullptr || tab.button == nullptr) continue;
    // Tags 202 and 203 mark each tab's icon, so running initialize again replaces the icon instead
    // of stacking a second one.
    if (CCNode* old = root->getChildByTag(tab.tag)) old->removeFromParentAndCleanup(true);
    CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(tab.picture);
    if (sprite == nullptr) continue;
    CCNode* parent = tab.button->getParent();
    // The button's position is in its parent's space; going through world space puts the icon over
    // the button even when root is a different node.
    const CCPoint world = parent != nullptr ? parent->convertToWorldSpace(tab.button->getPosition())
                                            : tab.button->getPosition();
    sprite->setPosition(root->convertToNodeSpace(world));
    sprite->setScale(0.5f);
    root->addChild(sprite, 10, tab.tag);
  }
}

void PeddlerChooseUI::onReloadCCB() {
  // After the ccbi reloads, the old table goes with the layer's children, so the pointer is
  // released and nulled; the next renderItemList then builds a new table inside the new layer.
  if (m_itemLayer != nullptr) m_itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_tableView);
  setTexts();
}

void PeddlerChooseUI::onActive() {
  updateTabBtn();
  updateItemList();
  renderItemList();
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  // A missing record gives 0, a time already past, so the first tick shows nothing and stops the
  // ticking.
  m_endTime = record != nullptr ? record->valueForKey("serviceTime")->intValue() : 0;
  // The confirm button stays off until a pick reaches updateRightLayer.
  if (m_addBtn != nullptr) m_addBtn->setEnabled(false);
  if (m_choosedImg != nullptr) m_choosedImg->setVisible(false);
  TKGameController::shared()->addGameTickQueue(kTick, this);
}

void PeddlerChooseUI::updateTabBtn() {
  TKTextureController* textures = TKTextureController::shared();
  CCSpriteFrame* off = textures->createSpriteFrameTryFromSheet("DlgTabBtn2Unselected.png");
  CCSpriteFrame* on = textures->createSpriteFrameTryFromSheet("DlgTabBtn2Selected.png");
  for (CCControlButton* button : {m_tabBtn0, m_tabBtn1}) {
    if (button != nullptr && off != nullptr) {
      button->setBackgroundSpriteFrameForState(off, CCControlStateNormal);
    }
  }
  CCControlButton* current = m_curTab == kCropTab ? m_tabBtn0 : m_tabBtn1;
  if (current != nullptr && on != nullptr) {
    current->setBackgroundSpriteFrameForState(on, CCControlStateNormal);
  }
}

void PeddlerChooseUI::updateItemList() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  const int level = me != nullptr ? me->level : 0;
  // The crop tab lists items of type crop, and the other tab lists type machine.
  const char* wanted = m_curTab == kCropTab ? "crop" : "machine";
  CCArray* entries = CCArray::create();
  const std::vector<TKDBBaseDefault*>* rows = TKDatabaseDefault::shared()->rowsOfGroup("Item");
  for (TKDBBaseDefault* base : rows != nullptr ? *rows : std::vector<TKDBBaseDefault*>()) {
    auto* item = dynamic_cast<TKItemDefault*>(base);
    // Kept items match the current type, have an unlock level no higher than the player's and a
    // peddlerChoose value other than "0"; with no active player the level is 0.
    if (item == nullptr || item->type != wanted || item->unlock_level > level ||
        item->peddlerChoose == "0") {
      continue;
    }
    const std::string id = std::to_string(item->id);
    const int stock = s != nullptr ? s->getItemCountInPackageById(id) : 0;
    // Each entry is a dictionary with one key, the item id as a string, mapped to the stock count
    // as a string, for example "12" -> "3".
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(std::to_string(stock)), id);
    entries->addObject(entry);
  }
  m_itemList->removeAllObjects();
  // Regroups the flat entries into rows of two, the width the cells read, so five items give three
  // rows with the last holding one.
  CommUtil::convertArr2Arr(entries, 2, m_itemList, false);
}

void PeddlerChooseUI::renderItemList() {
  // The table is made once and reused; later calls only reset its cell count from the current
  // list.
  if (m_tableView == nullptr) {
    m_tableView = TKTableViewExt<PeddlerChooseItem>::create();
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_tableView);
  }
  m_tableView->setProperty(static_cast<int>(m_itemList->count()), kCCScrollViewDirectionVertical,
                           360, 360, 350, 90);
}

CCArray* PeddlerChooseUI::getCurListByIdx(int row) {
  // Out-of-range rows, including negative ones, give null, which the cells treat as an empty row.
  if (row < 0 || row >= static_cast<int>(m_itemList->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_itemList->objectAtIndex(row));
}

void PeddlerChooseUI::updateRightLayer(CCDictionary* entry) {
  if (entry == nullptr) return;
  CCDictElement* first = nullptr;
  CCDICT_FOREACH(entry, first) { break; }
  if (first == nullptr) return;
  // The entry's first key is the item id, which also names its picture as id.png.
  m_choosedId = first->getStrKey();
  if (m_choosedImg != nullptr) {
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (m_choosedId + ".png").c_str());
    if (frame != nullptr) m_choosedImg->setDisplayFrame(frame);
    m_choosedImg->setVisible(true);
  }
  // Enabling the confirm button here is what lets onAddBtn act.
  if (m_addBtn != nullptr && !m_addBtn->isEnabled()) m_addBtn->setEnabled(true);
}

void PeddlerChooseUI::onTabBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCNode*>(sender);
  // The tapped tab's tag becomes the current tab; tapping the tab already shown does nothing.
  if (button == nullptr || button->getTag() == m_curTab) return;
  m_curTab = button->getTag();
  updateTabBtn();
  updateItemList();
  renderItemList();
  // The rebuilt list no longer shows the old pick, so the chosen picture is hidden and the confirm
  // button turned off again.
  if (m_choosedImg != nullptr) m_choosedImg->setVisible(false);
  if (m_addBtn != nullptr) m_addBtn->setEnabled(false);
}

void PeddlerChooseUI::onAddBtn(CCObject*, unsigned int) {
  // Nothing is sent before an item has been picked.
  if (m_choosedId.empty()) return;
  TKPeddlersManager::shared()->gotoSearchItem(m_choosedId);
  close();
}

void PeddlerChooseUI::onGameTick() {
  const std::string line = PeddlersBeginUI::countdownText(m_endTime);
  // An empty line means the service time has passed, so the tick is removed and the label keeps
  // its last text.
  if (line.empty()) {
    TKGameController::shared()->removeGameTickQueue(kTick);
    return;
  }
  if (m_timeTxt != nullptr) m_timeTxt->setString(line.c_str());
}

void PeddlerChooseUI::onCloseBtn(CCObject*, unsigned int) { close(); }

void PeddlerChooseUI::close() {
  // The tick is dropped before the base close, so no further ticks reach the closed dialog.
  TKGameController::shared()->removeGameTickQueue(kTick);
  GameUIFactory::close();
}

}  // namespace TillKeep
