/*
 * Runs the breeding panel, where the player drags a partner from a round list onto the asking
 * animal. setPetData() stores the animal, its own candidates and the view to return to, and builds
 * the list data. onActive() resets the choice and, for the "Home" type, asks the server for
 * friends' animals, whose reply rebuilds the list. Dragging a cell out to the right calls
 * choosePartner(), which shows the rates; the rate buttons raise ring percentages by using or
 * buying rate items. onfreePushHanderClick() decides whether to mate, confirm or refuse, pays, and
 * closes, and close() returns the map view to the mate house.
 */
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKItemTipController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalRateDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewAnimal/TKNewAnimalConfirmLayer.h"
#include "View/Dlg/PetChoose/TKPetChooseItem.h"
#include "View/Dlg/PetChoose/TKPetChooseProgressNode.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKDirtyNode.h"
#include "View/Widget/TKPetChooseTipNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKRoundTableView.h"
#include "View/Widget/TKRoundTableViewExt.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Layer and tag of the drag cursor figure added during a drag.
constexpr int kDragCursorContainer = 2600;
constexpr int kDragCursorTag = 2601;
// Tag of the newbie-guide arrow on the twin layer, used to remove it again.
constexpr int kGuideArrowTag = 101;
// Item id of the mate house that close() zooms back to.
constexpr int kMateHouse = 200034;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
// True while the player visits a friend's farm, which ownFarm() inverts.
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Rate items the session's package holds, or 0 without a session.
int rateItemsOwned() {
  TKGameSession* s = session();
  return s != nullptr ? s->getItemCountInPackageById(TKPetChoosePanel::kRateItem) : 0;
}

// Empty when the model or its row is missing, and the figure then gets an empty name.
std::string nameOf(TKNewAnimal* model) {
  return model != nullptr && model->animalRow != nullptr ? model->animalRow->name : std::string();
}

// The animal's figure, with the flies of a dirty one.
CCNode* figure(TKNewAnimal* model, int state, const char* facing) {
  CCNode* holder = CCNode::create();
  if (TKPetNode* pet = TKPetNode::create()) {
    pet->setState("Big_", nameOf(model), state, true, nullptr);
    if (facing != nullptr) pet->setDirection(facing);
    holder->addChild(pet);
  }
  if (model != nullptr && model->getIsDirty()) {
    if (TKDirtyNode* flies = TKDirtyNode::create()) {
      flies->setState(nullptr);
      holder->addChild(flies);
    }
  }
  return holder;
}

}  // namespace

// Shared panel, created lazily and cleared by purgePopup() or the destructor.
TKPetChoosePanel* TKPetChoosePanel::s_shared = nullptr;

TKPetChoosePanel* TKPetChoosePanel::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKPetChoosePanel();
    s_shared->init();
  }
  return s_shared;
}

TKPetChoosePanel::TKPetChoosePanel() {
  setCCBFileName("animalchoosepanel.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKPetChoosePanel");
  setMaskType(1);
  m_curData = CCArray::create();
  m_curData->retain();
}

// Releases the held models and arrays, the four per-slot node sets and every singly bound member.
TKPetChoosePanel::~TKPetChoosePanel() {
  CC_SAFE_RELEASE(m_askingAnimal);
  CC_SAFE_RELEASE(m_partner);
  CC_SAFE_RELEASE(m_curData);
  CC_SAFE_RELEASE(m_ownCandidates);
  CC_SAFE_RELEASE(m_rateTip);
  for (int i = 0; i < kSlots; ++i) {
    CC_SAFE_RELEASE(m_rateNodes[i]);
    CC_SAFE_RELEASE(m_animalButton[i]);
    CC_SAFE_RELEASE(m_animal[i]);
    CC_SAFE_RELEASE(m_imgBottom[i]);
  }
  CCNode* members[] = {m_chooseOneButton, m_chooseTwoButton, m_iconBtn,      m_chooseTwinLayer,
                       m_itemLayer,       m_leftAnimalLayer, m_rightAnimalLayer, m_chooseMsg,
                       m_chooseTitle,     m_oklabel,         m_oneCountLabel, m_pointLabel,
                       m_timeLabel,       m_tiplabel,        m_twoCountLabel, m_useItemLabel,
                       m_checkOneImg,     m_checkTwoImg,     m_point,         m_timeImg,
                       m_useItemImg};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
  if (s_shared == this) s_shared = nullptr;
}

void TKPetChoosePanel::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

// The old list node leaves with the old layout, so the pointer is cleared and initTableView()
// builds a new list.
void TKPetChoosePanel::onReloadCCB() {
  m_roundList = nullptr;
  GameUIFactory::onReloadCCB();
}

bool TKPetChoosePanel::ownFarm() const { return !visiting(); }

// -- layout ---------------------------------------------------------------------------------

bool TKPetChoosePanel::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Slot members are named with a 1-based suffix, so "m_animal2" binds m_animal[1].
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "m_animalButton" + n) return bindTypedMember(m_animalButton[i], node);
    if (name == "m_animal" + n) return bindTypedMember(m_animal[i], node);
    if (name == "m_imgBottom" + n) return bindTypedMember(m_imgBottom[i], node);
  }
// Each listed member is bound when the name matches its identifier text.
#define CHOOSE_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  CHOOSE_BIND(m_chooseOneButton)
  CHOOSE_BIND(m_chooseTwoButton)
  CHOOSE_BIND(m_iconBtn)
  CHOOSE_BIND(m_chooseTwinLayer)
  CHOOSE_BIND(m_itemLayer)
  CHOOSE_BIND(m_leftAnimalLayer)
  CHOOSE_BIND(m_rightAnimalLayer)
  CHOOSE_BIND(m_chooseMsg)
  CHOOSE_BIND(m_chooseTitle)
  CHOOSE_BIND(m_oklabel)
  CHOOSE_BIND(m_oneCountLabel)
  CHOOSE_BIND(m_pointLabel)
  CHOOSE_BIND(m_timeLabel)
  CHOOSE_BIND(m_tiplabel)
  CHOOSE_BIND(m_twoCountLabel)
  CHOOSE_BIND(m_useItemLabel)
  CHOOSE_BIND(m_checkOneImg)
  CHOOSE_BIND(m_checkTwoImg)
  CHOOSE_BIND(m_point)
  CHOOSE_BIND(m_timeImg)
  CHOOSE_BIND(m_useItemImg)
#undef CHOOSE_BIND
  return false;
}

SEL_CCControlHandler TKPetChoosePanel::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "freePushHander") return cccontrol_selector(TKPetChoosePanel::onfreePushHanderClick);
  if (n == "onAnimalRateButtonClick") {
    return cccontrol_selector(TKPetChoosePanel::onAnimalRateButtonClick);
  }
  if (n == "onChooseOne") return cccontrol_selector(TKPetChoosePanel::onChooseOneClick);
  if (n == "onChooseTwo") return cccontrol_selector(TKPetChoosePanel::onChooseTwoClick);
  if (n == "onIconClick") return cccontrol_selector(TKPetChoosePanel::onIconClickdd);
  if (n == "onCloseButton") return cccontrol_selector(TKPetChoosePanel::onCloseButtonClickd);
  return nullptr;
}

// Looks up the slot members and a fixed subset of the others by name. Any other name, including a
// bound one outside the subset, gives nullptr.
CCNode* TKPetChoosePanel::member(const std::string& name) const {
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "m_animalButton" + n) return m_animalButton[i];
    if (name == "m_animal" + n) return m_animal[i];
    if (name == "m_imgBottom" + n) return m_imgBottom[i];
  }
  const std::pair<const char*, CCNode*> members[] = {
      {"m_chooseTwinLayer", m_chooseTwinLayer}, {"m_leftAnimalLayer", m_leftAnimalLayer},
      {"m_rightAnimalLayer", m_rightAnimalLayer}, {"m_pointLabel", m_pointLabel},
      {"m_point", m_point},                     {"m_useItemLabel", m_useItemLabel},
      {"m_tiplabel", m_tiplabel},               {"m_checkOneImg", m_checkOneImg},
      {"m_checkTwoImg", m_checkTwoImg},         {"m_chooseTwoButton", m_chooseTwoButton},
      {"m_itemLayer", m_itemLayer},             {"m_oklabel", m_oklabel},
      {"m_chooseMsg", m_chooseMsg}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

// Slot buttons get tags 101 and up, which onDoAddRate() and onAnimalRateButtonClick() turn back
// into slots 1 and up by subtracting 100.
void TKPetChoosePanel::initialize() {
  setShown(m_timeImg, false);
  setShown(m_timeLabel, false);
  for (int i = 0; i < kSlots; ++i) {
    if (m_animalButton[i] != nullptr) m_animalButton[i]->setTag(101 + i);
    // Old rings are dropped first, so re-initializing does not keep a ring of a replaced layout.
    CC_SAFE_RELEASE_NULL(m_rateNodes[i]);
    if (m_imgBottom[i] == nullptr) continue;
    // Each slot gets a ring centred on its bottom image and starting at 0 percent. A slot without
    // a bottom image has no ring.
    TKPetChooseProgressNode* ring = TKPetChooseProgressNode::create(
        TKTextureController::shared()->createSpriteTryFromSheet("roundWhite.png"), kRateSteps);
    if (ring == nullptr) continue;
    const CCSize size = m_imgBottom[i]->getContentSize();
    ring->setPosition(CCPoint(size.width / 2, size.height / 2));
    ring->retain();
    m_rateNodes[i] = ring;
    m_imgBottom[i]->addChild(ring);
    ring->setPercentage(0);
  }
  if (m_useItemImg != nullptr) {
    // The rate item's icon frame is named by its item id plus ".png".
    if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
            (std::to_string(kRateItem) + ".png").c_str())) {
      m_useItemImg->setDisplayFrame(frame);
    }
  }
  if (m_oklabel != nullptr) {
    m_oklabel->setHorizontalAlignment(kCCTextAlignmentCenter);
    m_oklabel->setFontSize(25);
  }
}

// Retains the new animal and candidates, then rebuilds the list data with own candidates only.
void TKPetChoosePanel::setPetData(TKIsoNewAnimal* animal, CCArray* candidates, float viewScale,
                                  const CCPoint& stagePos) {
  holdRetained(m_askingAnimal, animal);
  holdRetained(m_ownCandidates, candidates);
  m_viewScale = viewScale;
  m_stagePosX = static_cast<int>(stagePos.x);
  m_stagePosY = static_cast<int>(stagePos.y);
  setItemData();
}

void TKPetChoosePanel::setUseItemLabel(const std::string& text) {
  if (m_useItemLabel != nullptr) m_useItemLabel->setString(text.c_str());
}

// Resets all choice state: no partner, no used items, single birth selected and no mating started.
void TKPetChoosePanel::onActive() {
  auto text = [](CCLabelTTF* label, const char* key) {
    // An empty key gives an empty label instead of a lookup.
    if (label != nullptr) label->setString(key[0] != '\0' ? rawText(key) : "");
  };
  text(m_oklabel, "mateHouse_domate");
  text(m_chooseMsg, "mateHouse_Choose");
  text(m_chooseTitle, "mateHouse_Name");
  text(m_tiplabel, "mateHouse_dragAnimal");
  text(m_twoCountLabel, "mateHouse_two");
  text(m_oneCountLabel, "mateHouse_one");
  setShown(m_tiplabel, true);
  if (m_iconBtn != nullptr) {
    m_iconBtn->setEnabled(true);
    m_iconBtn->setTouchPriority(-1000);
  }
  TKNewAnimal* asking = m_askingAnimal != nullptr ? m_askingAnimal->getNewAnimal() : nullptr;
  if (m_rightAnimalLayer != nullptr) {
    m_rightAnimalLayer->removeAllChildrenWithCleanup(true);
    // The asking animal faces west on the right, and the partner later faces east on the left.
    m_rightAnimalLayer->addChild(figure(asking, 5, "W"));
  }
  if (m_leftAnimalLayer != nullptr) {
    m_leftAnimalLayer->removeAllChildrenWithCleanup(true);
    // Until a partner is chosen, the left side shows the breed's bottom image.
    const std::string breed = asking != nullptr ? TKModelRows::breedOf(asking->animalRow) : "";
    CCString* bottom = CCString::createWithFormat("%sBottom.png", breed.c_str());
    if (CCSprite* slot = TKTextureController::shared()->createSpriteTryFromSheet(bottom->getCString())) {
      slot->setAnchorPoint(CCPoint(0.5f, 0));
      m_leftAnimalLayer->addChild(slot);
    }
  }
  CC_SAFE_RELEASE_NULL(m_partner);
  setUseItemLabel("x" + std::to_string(rateItemsOwned()));
  setShown(m_chooseTwinLayer, false);
  m_usedItemCount = 0;
  initTableView();
  initRateView();
  m_wantTwin = false;
  setShown(m_checkTwoImg, false);
  setShown(m_checkOneImg, true);
  m_friendPartner = false;
  m_mateStarted = false;
  // Friends' mate info is fetched only for the "Home" type, and the reply goes to
  // onActiveCallBack().
  if (m_userType == "Home") {
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("ZooCmd");
    command->add("fuids", friendIds());
    command->add("action", "getFriendsMateInfo");
    command->setSuccessCallback(
        CCCallFuncO::create(this, callfuncO_selector(TKPetChoosePanel::onActiveCallBack), nullptr));
    command->doSend();
  }
}

// -- the candidates ---------------------------------------------------------------------------

void TKPetChoosePanel::setItemData(CCArray* friendRecords) {
  // Own candidates come first, and friend records follow those whose animal shares the asking
  // animal's breed.
  m_curData->removeAllObjects();
  for (unsigned int i = 0; m_ownCandidates != nullptr && i < m_ownCandidates->count(); ++i) {
    auto* model = dynamic_cast<TKNewAnimal*>(m_ownCandidates->objectAtIndex(i));
    if (model == nullptr) continue;
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create("Home"), "type");
    entry->setObject(model, "message");
    m_curData->addObject(entry);
  }
  TKNewAnimal* asking = m_askingAnimal != nullptr ? m_askingAnimal->getNewAnimal() : nullptr;
  const std::string breed = asking != nullptr ? TKModelRows::breedOf(asking->animalRow) : "";
  // A friend record counts only when its feed info's leading id names an animal row of the same
  // breed. With no asking animal the breed is empty and every friend record is skipped.
  for (unsigned int i = 0; friendRecords != nullptr && i < friendRecords->count(); ++i) {
    auto* record = dynamic_cast<CCDictionary*>(friendRecords->objectAtIndex(i));
    auto* text = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey("feed_info"))
                                   : nullptr;
    if (text == nullptr) continue;
    const std::string feed = text->getCString();
    TillKeep::TKAnimalDefault* row =
        TKModelRows::animal(CommUtil::toInt(feed.substr(0, feed.find(':'))));
    if (row == nullptr || breed.empty() || row->breed != breed) continue;
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create("Friend"), "type");
    entry->setObject(record, "message");
    m_curData->addObject(entry);
  }
}

// Collects at most 20 friend uids, taking life friends first and filling the rest with friends
// from the second list. Entries that are not players are skipped.
CCArray* TKPetChoosePanel::friendIds() {
  CCArray* ids = CCArray::create();
  TKGameSession* s = session();
  if (s == nullptr) return ids;
  for (CCArray* list : {s->lifeFriendList, s->fbFriendList}) {
    for (unsigned int i = 0; list != nullptr && i < list->count() && ids->count() < 20; ++i) {
      if (auto* friendPlayer = dynamic_cast<TKPlayer*>(list->objectAtIndex(i))) {
        ids->addObject(CCInteger::create(friendPlayer->gameuid));
      }
    }
  }
  return ids;
}

void TKPetChoosePanel::onActiveCallBack(CCObject* result) {
  TKGameSession* s = session();
  auto* reply = dynamic_cast<TKNetResult*>(result);
  // An answer after the dialog closed, or while the newbie guide runs, is
  // not for the list on the screen.
  if (m_askingAnimal == nullptr || (s != nullptr && s->useGuide1 != 0) || reply == nullptr ||
      reply->getResultData() == nullptr) {
    return;
  }
  CCArray* records = CCArray::create();
  // Every value under "mateInfoAry" becomes a record, and the keys are dropped.
  if (auto* info = dynamic_cast<CCDictionary*>(reply->getResultData()->objectForKey("mateInfoAry"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(info, element) { records->addObject(element->getObject()); }
  }
  setItemData(records);
  initTableView();
  // Rates raised for a chosen partner stay raised (their items are counted).
  if (m_partner == nullptr) initRateView();
}

// A list attached to a parent is removed and rebuilt, so the cell count always matches m_curData.
void TKPetChoosePanel::initTableView() {
  if (m_roundList != nullptr && m_roundList->getParent() != nullptr) {
    m_roundList->removeFromParentAndCleanup(true);
    m_roundList = nullptr;
  }
  if (m_roundList == nullptr) {
    m_roundList = TKRoundTableViewExt<TKPetChooseItem>::create();
    if (m_roundList == nullptr) return;
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_roundList);
  }
  const int count = static_cast<int>(m_curData->count());
  // The list is rebuilt for the current count. The container is placed at 220 minus 130 per entry
  // and the offset at 480 minus 130 per entry, so with 3 entries they are -170 and 90.
  m_roundList->setProperty(count, kCCScrollViewDirectionVertical, 245, 480, 130, 130, 445.0f, 0.6f);
  if (TKRoundTableView* table = m_roundList->getTableView()) {
    if (CCNode* container = table->getContainer()) {
      container->setPosition(CCPoint(0, static_cast<float>(220 - 130 * count)));
    }
    table->setContentOffsetNotByDrag(CCPoint(0, static_cast<float>(480 - 130 * count)), 1.0f);
  }
}

// Also stops the list's motion, so the cell under a drag stays put. Out-of-range rows give
// nullptr.
TKNewAnimal* TKPetChoosePanel::getDateByIndex(int row) {
  if (m_roundList != nullptr && m_roundList->getTableView() != nullptr) {
    m_roundList->getTableView()->setStopMove(true);
  }
  if (row < 0 || row >= static_cast<int>(m_curData->count())) return nullptr;
  auto* entry = static_cast<CCDictionary*>(m_curData->objectAtIndex(static_cast<unsigned int>(row)));
  auto* type = dynamic_cast<CCString*>(entry->objectForKey("type"));
  // Entries that are not "Friend" hold the player's own model and clear m_friendPartner.
  if (type == nullptr || std::string(type->getCString()) != "Friend") {
    m_friendPartner = false;
    return dynamic_cast<TKNewAnimal*>(entry->objectForKey("message"));
  }
  auto* record = dynamic_cast<CCDictionary*>(entry->objectForKey("message"));
  auto value = [record](const char* key) -> std::string {
    auto* text = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey(key)) : nullptr;
    return text != nullptr ? text->getCString() : "";
  };
  // A friend's entry becomes a fresh model built from its feed info, item index, owner uid and
  // data id, tied to the farm's mate house model when there is one. m_friendPartner then records
  // that the partner is a friend's.
  TKNewAnimal* model = TKNewAnimal::create();
  TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse();
  model->setNewAnimal(value("feed_info"), CommUtil::toInt(value("itemindex")),
                      house != nullptr ? house->getHouseModel() : nullptr);
  model->setFgameuid(CommUtil::toInt(value("gameuid")));
  model->setHomeDataId(CommUtil::toInt(value("dataid")));
  m_friendPartner = true;
  return model;
}

// Outside the dead zone, a move picks up a cell only when it points right within 45 degrees of
// level. For example, dx 30 with dy -20 picks up, and dx 10 with dy 25 does not.
bool TKPetChoosePanel::isPickUp(int dx, int dy) {
  if (std::abs(dx) < kDeadZone && std::abs(dy) < kDeadZone) return false;
  return dx > 0 && dy >= -dx && dy <= dx;
}

// Claims every touch, remembers the cell under it and hides the rate tip.
bool TKPetChoosePanel::ccTouchBegan(CCTouch* touch, CCEvent*) {
  m_touchedItem = nullptr;
  if (touch != nullptr && m_roundList != nullptr && m_roundList->getTableView() != nullptr) {
    m_touchedItem = dynamic_cast<TKPetChooseItem*>(m_roundList->getTableView()->getTouchedCell(touch));
    m_roundList->getTableView()->setStopMove(false);
  }
  if (touch != nullptr) m_touchStart = touch->getLocation();
  m_dragging = false;
  disableItemTip();
  return true;
}

void TKPetChoosePanel::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch == nullptr) return;
  const CCPoint at = touch->getLocation();
  const int dx = static_cast<int>(at.x) - static_cast<int>(m_touchStart.x);
  const int dy = static_cast<int>(at.y) - static_cast<int>(m_touchStart.y);
  // Moves inside the dead zone neither start a drag nor move the cursor.
  if (std::abs(dx) < kDeadZone && std::abs(dy) < kDeadZone) return;
  TKRoundTableView* table = m_roundList != nullptr ? m_roundList->getTableView() : nullptr;
  const bool scrolling = table != nullptr && table->isDragging() && table->isTouchMoved();
  // A drag starts once per touch, only from a cell and not while the list itself is being dragged.
  // Its cursor is the candidate's figure in state 9, which then follows the touch.
  if (!m_dragging && m_touchedItem != nullptr && !scrolling && isPickUp(dx, dy)) {
    m_dragging = true;
    if (TKNewAnimal* model = getDateByIndex(m_touchedItem->getmIndex())) {
      CCNode* cursor = figure(model, 9, nullptr);
      cursor->retain();
      UIUtil::addChildToLayer(kDragCursorContainer, cursor, kDragCursorTag, 0);
      CursorController::shared()->setMinCursor(cursor);
      CursorController::shared()->updateCursor(at);
    }
    return;
  }
  if (m_dragging) CursorController::shared()->updateCursor(at);
}

// Ending a drag chooses its candidate wherever the touch ends, and the list can move again
// afterwards.
void TKPetChoosePanel::ccTouchEnded(CCTouch*, CCEvent*) {
  CursorController::shared()->removeCursor();
  if (m_dragging && m_touchedItem != nullptr) {
    if (TKNewAnimal* model = getDateByIndex(m_touchedItem->getmIndex())) choosePartner(model);
  }
  m_touchedItem = nullptr;
  m_dragging = false;
  if (m_roundList != nullptr && m_roundList->getTableView() != nullptr) {
    m_roundList->getTableView()->setStopMove(false);
  }
}

void TKPetChoosePanel::ccTouchCancelled(CCTouch*, CCEvent*) {
  m_dragging = false;
  m_touchedItem = nullptr;
  CursorController::shared()->removeCursor();
  if (m_roundList != nullptr && m_roundList->getTableView() != nullptr) {
    m_roundList->getTableView()->setStopMove(false);
  }
}

// Shows the partner on the left, resets used rate items and recomputes the rates. It then offers
// the single-or-twin choice. During the newbie guide on the own farm, it tells the tutorial and
// points an arrow at the twin button unless twin is already checked.
void TKPetChoosePanel::choosePartner(TKNewAnimal* model) {
  if (model == nullptr) return;
  if (m_leftAnimalLayer != nullptr) {
    m_leftAnimalLayer->removeAllChildrenWithCleanup(true);
    m_leftAnimalLayer->addChild(figure(model, 5, "E"));
  }
  holdRetained(m_partner, model);
  m_usedItemCount = 0;
  setUseItemLabel(std::to_string(rateItemsOwned()));
  initRateView();
  setShown(m_chooseTwinLayer, true);
  setShown(m_tiplabel, false);
  if (newbieGuideOnOwnFarm()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("dragPigFin"));
    if (m_chooseTwinLayer != nullptr) {
      CommUtil::removeArrow(kGuideArrowTag, m_chooseTwinLayer);
      if (m_chooseTwoButton != nullptr && (m_checkTwoImg == nullptr || !m_checkTwoImg->isVisible())) {
        const CCPoint at = m_chooseTwoButton->getPosition();
        CommUtil::addArrow(kGuideArrowTag, CCPoint(at.x + 30, at.y + 30), m_chooseTwinLayer);
      }
    }
  }
}

bool TKPetChoosePanel::newbieGuideOnOwnFarm() const {
  TKGameSession* s = session();
  return ownFarm() && s != nullptr && s->useGuide1 != 0;
}

// -- the rates -----------------------------------------------------------------------------------

std::string TKPetChoosePanel::rateKey(int a, int b) {
  // Orders the two ids so both orders give one key. For example, 7 and 3 both give "3:7".
  return std::to_string(std::min(a, b)) + ":" + std::to_string(std::max(a, b));
}

TKPetChooseProgressNode* TKPetChoosePanel::getRing(int slot) const {
  return slot >= 1 && slot <= kSlots ? m_rateNodes[slot - 1] : nullptr;
}

// Without a partner every slot is emptied. A pair with no rate row leaves the slots as they were.
void TKPetChoosePanel::initRateView() {
  if (m_partner == nullptr) {
    for (int k = 1; k <= kSlots; ++k) setAnimalRate(k, "");
    setShown(m_timeImg, false);
    setShown(m_timeLabel, false);
    return;
  }
  TKNewAnimal* asking = m_askingAnimal != nullptr ? m_askingAnimal->getNewAnimal() : nullptr;
  if (asking == nullptr) return;
  TKAnimalRateDefault* rate = PetManger::shared()->getAnimalRateByKey(
      rateKey(TKModelRows::idOf(asking->animalRow), TKModelRows::idOf(m_partner->animalRow)));
  if (rate == nullptr) return;
  setShown(m_point, true);
  // The twin price shown is the rate's speed cash. During the newbie guide on the own farm it is
  // hidden and the label reads as free.
  if (m_pointLabel != nullptr) m_pointLabel->setString(std::to_string(rate->speed_cash).c_str());
  TKGameSession* s = session();
  if (ownFarm() && s != nullptr && s->useGuide1 != 0) {
    setShown(m_point, false);
    if (m_pointLabel != nullptr) m_pointLabel->setString(rawText("forFree"));
  }
  std::vector<std::string> entries;
  // The output lists "id:percent" entries separated by "|". Slots beyond the entries are emptied,
  // and entries beyond kSlots are ignored.
  CommUtil::splitStr(rate->output, "|", entries);
  for (int k = 1; k <= kSlots; ++k) {
    setAnimalRate(k, k <= static_cast<int>(entries.size()) ? entries[k - 1] : "");
  }
  setShown(m_timeImg, false);
  setShown(m_timeLabel, false);
}

// For example, "205:40" shows "205.png", sets the ring to 40 and gives it animal id 205.
void TKPetChoosePanel::setAnimalRate(int slot, const std::string& entry) {
  if (slot < 1 || slot > kSlots) return;
  TKPetChooseProgressNode* ring = m_rateNodes[slot - 1];
  CCSprite* picture = m_animal[slot - 1];
  const std::size_t colon = entry.find(':');
  // An entry without its steps shows as an empty slot.
  if (entry.empty() || colon == std::string::npos) {
    if (ring != nullptr) {
      ring->initPercent(0);
      ring->setAnimalID(0);
    }
    if (picture != nullptr) {
      if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet("empty.png")) {
        picture->setDisplayFrame(f);
      }
    }
    return;
  }
  const std::string id = entry.substr(0, colon);
  const int base = std::atoi(entry.substr(colon + 1).c_str());
  if (picture != nullptr) {
    if (CCSpriteFrame* f =
            TKTextureController::shared()->createSpriteFrameTryFromSheet((id + ".png").c_str())) {
      picture->setDisplayFrame(f);
    }
    const CCSize size = picture->getContentSize();
    const float side = std::max(size.width, size.height);
    // Fits the picture into 80 units on its longer side. For example, a side of 160 gives a scale
    // of 0.5.
    picture->setScale(side >= 80 ? 80 / side : 1.0f);
  }
  if (ring != nullptr) {
    ring->initPercent(base);
    ring->setAnimalID(std::atoi(id.c_str()));
  }
}

// Lists only rings with added percent as "id:added", joined by "|", for example "205:10|310:20".
// It is empty when nothing was added.
std::string TKPetChoosePanel::rateBonusText() {
  std::string text;
  for (TKPetChooseProgressNode* ring : m_rateNodes) {
    if (ring == nullptr || ring->getaddPercent() <= 0) continue;
    if (!text.empty()) text += "|";
    text += std::to_string(ring->getAnimalID()) + ":" + std::to_string(ring->getaddPercent());
  }
  return text;
}

void TKPetChoosePanel::onDoAddRate(int tag, bool buy) {
  // Slot numbers come from the button tags set in initialize(): tag 101 is slot 1.
  const int slot = tag - 100;
  if (slot >= 1 && slot <= kSlots && m_rateNodes[slot - 1] != nullptr) {
    m_rateNodes[slot - 1]->addPercent();
    if (m_imgBottom[slot - 1] != nullptr) {
      if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create("explosion.plist")) {
        burst->setPosition(CCPoint(35, 35));
        burst->setPositionType(kCCPositionTypeGrouped);
        burst->setAutoRemoveOnFinish(true);
        burst->setScale(0.33f);
        m_imgBottom[slot - 1]->addChild(burst);
      }
    }
  }
  // Buying one item charges its cash cost, with negative costs counted as 0. It adds the item to
  // the package and sends the purchase, so the owned count already includes it.
  if (buy) {
    TKItemDefault* row = TKModelRows::item(kRateItem);
    const int price = row != nullptr ? std::max(0, row->cash_cost) : 0;
    if (TKPlayer* me = player()) me->updateCashAndCoin(price, 0);
    if (TKGameSession* s = session()) s->updatePackageItemCountById(kRateItem, 1);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("BuyItemCommand");
    command->add("itemId", kRateItem);
    command->add("itemAccount", 1);
    command->doSend();
  }
  // The label shows owned minus used this session. The items are taken from the package only when
  // a mating starts.
  ++m_usedItemCount;
  setUseItemLabel(std::to_string(rateItemsOwned() - m_usedItemCount));
}

void TKPetChoosePanel::onAnimalRateButtonClick(CCObject* sender, unsigned int) {
  // A second click while the tip shows only hides it.
  if (m_rateTipShown) {
    disableItemTip();
    return;
  }
  auto* node = dynamic_cast<CCNode*>(sender);
  const int tag = node != nullptr ? node->getTag() : 0;
  const int slot = tag - 100;
  if (slot < 1 || slot > kSlots || m_rateNodes[slot - 1] == nullptr) return;
  addItemTip(m_animal[slot - 1], tag, m_rateNodes[slot - 1]->getAnimalID(),
             m_rateNodes[slot - 1]->getNowPercent());
}

// Animal id 0 marks an empty slot, and no tip shows for it. The tip node is created once, kept
// retained, and moved under the current display root when that changes.
void TKPetChoosePanel::addItemTip(CCNode* picture, int tag, int animalId, int nowPercent) {
  CCNode* root = getDisplyObject();
  if (animalId == 0 || root == nullptr) return;
  if (m_rateTip == nullptr) {
    m_rateTip = TKPetChooseTipNode::create();
    if (m_rateTip == nullptr) return;
    m_rateTip->retain();
  }
  if (m_rateTip->getParent() != root) {
    m_rateTip->removeFromParentAndCleanup(false);
    root->addChild(m_rateTip, 100, kTipTag);
  }
  m_rateTipShown = true;
  m_rateTip->setVisible(true);
  m_rateTip->setItemId(tag, animalId, nowPercent);
  if (picture == nullptr || picture->getParent() == nullptr) return;
  // The tip sits centred above the picture. If it would pass the top or right of the window, it
  // moves to the picture's left.
  const CCPoint p = root->convertToNodeSpace(picture->convertToWorldSpace(CCPoint(0, 0)));
  const CCSize size = picture->getContentSize();
  const CCSize tip = m_rateTip->getTipContentSize();
  m_rateTip->setPosition(CCPoint(p.x + size.width / 2, p.y + size.height / 2 + tip.height / 2));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const CCPoint corner = root->convertToNodeSpace(CCPoint(win.width, win.height));
  const CCPoint at = m_rateTip->getPosition();
  if (at.y + tip.height / 2 > corner.y || at.x + tip.width / 2 > corner.x) {
    m_rateTip->setPosition(CCPoint(p.x - tip.width / 2, p.y + size.height / 2));
  }
}

void TKPetChoosePanel::disableItemTip() {
  CCNode* root = getDisplyObject();
  if (root != nullptr && root->getChildByTag(kTipTag) != nullptr) {
    root->getChildByTag(kTipTag)->setVisible(false);
  }
  m_rateTipShown = false;
}

void TKPetChoosePanel::onIconClickdd(CCObject* sender, unsigned int event) {
  if (m_rateTipShown) disableItemTip();
  CCNode* root = getDisplyObject();
  auto* node = dynamic_cast<CCNode*>(sender);
  if (root == nullptr || node == nullptr) return;
  // Touching down or dragging in shows the rate item's tip 20 by 150 units, scaled by the root,
  // from the icon. Leaving or releasing hides it.
  if (event == CCControlEventTouchDown || event == CCControlEventTouchDragEnter) {
    const float s = root->getScale();
    CCPoint at = node->getParent() != nullptr
                     ? node->getParent()->convertToWorldSpace(node->getPosition())
                     : node->getPosition();
    at = at + CCPoint(20 * s, 150 * s);
    TKItemTipController::shared()->addItemTip(root, at, std::to_string(kRateItem), false);
  } else if (event == CCControlEventTouchDragExit || event == CCControlEventTouchUpInside ||
             event == CCControlEventTouchUpOutside) {
    TKItemTipController::shared()->disableItemTip(root);
  }
}

// -- choosing and mating ---------------------------------------------------------------------------

void TKPetChoosePanel::onChooseOneClick(CCObject*, unsigned int) {
  m_wantTwin = false;
  setShown(m_checkTwoImg, false);
  setShown(m_checkOneImg, true);
}

// A confirm button that cannot handle the click leaves the choice unchanged.
void TKPetChoosePanel::onChooseTwoClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  if (button != nullptr && !button->getCanhandle()) return;
  m_wantTwin = true;
  setShown(m_checkTwoImg, true);
  setShown(m_checkOneImg, false);
  if (newbieGuideOnOwnFarm()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("chooseTwo"));
    if (m_chooseTwinLayer != nullptr) CommUtil::removeArrow(kGuideArrowTag, m_chooseTwinLayer);
  }
}

// On the own farm with an own partner, any dirt refuses. With a friend's partner, a dirty asking
// animal refuses and a dirty partner needs confirmation. On a friend's farm, a dirty partner
// refuses and a dirty asking animal needs confirmation.
TKPetChoosePanel::Decision TKPetChoosePanel::decide(bool own, bool friendPartner,
                                                    bool askingDirty, bool partnerDirty) {
  if (!own) {
    // On a friend's farm the partner is the player's own animal.
    if (partnerDirty) return Decision::Refuse;
    return askingDirty ? Decision::Confirm : Decision::Mate;
  }
  if (!friendPartner) return askingDirty || partnerDirty ? Decision::Refuse : Decision::Mate;
  if (askingDirty) return Decision::Refuse;
  return partnerDirty ? Decision::Confirm : Decision::Mate;
}

void TKPetChoosePanel::onfreePushHanderClick(CCObject*, unsigned int) {
  TKNewAnimal* asking = m_askingAnimal != nullptr ? m_askingAnimal->getNewAnimal() : nullptr;
  if (m_partner == nullptr || asking == nullptr) return;
  // Kept alive across the popups and close() below. Every exit path ends in the matching
  // release().
  retain();
  const std::string addRate = rateBonusText();
  TKAnimalRateDefault* rate = PetManger::shared()->getAnimalRateByKey(
      rateKey(TKModelRows::idOf(asking->animalRow), TKModelRows::idOf(m_partner->animalRow)));
  // Without a rate row for the pair, the mating is set to end 1200 seconds from now.
  const int endTime = CommUtil::getCurrentTime() + (rate != nullptr ? rate->time : 1200);
  int getTwin = 0;
  int sPoints = 0;
  if (m_wantTwin) {
    // The twin price is read back from the price label, and text that is not a number gives 0. Too
    // few points opens the recharge popup and stops.
    const int price = m_pointLabel != nullptr ? std::atoi(m_pointLabel->getString()) : 0;
    TKPlayer* me = player();
    if (me == nullptr || me->points < price) {
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
      release();
      return;
    }
    getTwin = 2;
    sPoints = price;
  }
  const bool own = ownFarm();
  // On a friend's farm the partner is always treated as the player's own.
  if (!own) m_friendPartner = false;
  switch (decide(own, m_friendPartner, asking->getIsDirty(), m_partner->getIsDirty())) {
    case Decision::Refuse:
      TKShowScrollingText::create(rawText("Animal_mating_confirm2"), CCPoint(0, 0), 3.0f,
                                  ccc3(0, 0, 0), 32.0f);
      break;
    case Decision::Confirm: {
      // Animal and partner are held across showing the confirmation, and the used items, twin
      // choice and bonus go with them to the confirmation layer.
      TKIsoNewAnimal* animal = m_askingAnimal;
      TKNewAnimal* partner = m_partner;
      animal->retain();
      partner->retain();
      const int used = m_usedItemCount;
      const bool friendPartner = m_friendPartner;
      TKNewAnimalConfirmLayer* confirm = TKNewAnimalConfirmLayer::shared();
      TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
      confirm->initData2(animal, partner, getTwin, addRate, endTime, sPoints, used, friendPartner,
                         1);
      partner->release();
      animal->release();
      break;
    }
    case Decision::Mate: {
      // One mating at a time, and nothing is paid for one that does not
      // start (its partner may have left the farm); a refused mating returns
      // the cash and the rate items.
      PetManger* pets = PetManger::shared();
      if (pets->getIsMating()) break;
      pets->breed2(m_askingAnimal, m_partner, getTwin, addRate, endTime, sPoints, m_friendPartner,
                   0);
      if (!pets->getIsMating()) break;
      if (sPoints > 0) player()->updateCashAndCoin(sPoints, 0);
      if (TKGameSession* s = session()) s->updatePackageItemCountById(kRateItem, -m_usedItemCount);
      m_mateStarted = true;
      close();
      break;
    }
  }
  release();
}

// During the newbie guide on the own farm the close button does nothing.
void TKPetChoosePanel::onCloseButtonClickd(CCObject*, unsigned int) {
  TKGameSession* s = session();
  if (s != nullptr && s->useGuide1 != 0 && ownFarm()) return;
  close();
}

void TKPetChoosePanel::close() {
  // Kept alive while the base close runs and the held models are released.
  retain();
  GameUIFactory::close();
  disableItemTip();
  CC_SAFE_RELEASE_NULL(m_partner);
  CC_SAFE_RELEASE_NULL(m_askingAnimal);
  CC_SAFE_RELEASE_NULL(m_ownCandidates);
  // The view goes back to the mate house at the scale it had.
  TKGameController* game = TKGameController::shared();
  CCArray* mateHouses =
      game->getIsoStage() != nullptr ? game->getIsoStage()->getEntitiesByItemId(kMateHouse) : nullptr;
  if (mateHouses != nullptr && mateHouses->count() > 0 && game->getMapViewport() != nullptr) {
    auto* mateHouse = static_cast<CCNode*>(mateHouses->objectAtIndex(0));
    game->getMapViewport()->doAutoZoom2(mateHouse->convertToWorldSpace(CCPoint(0, 96)), m_viewScale,
                                        0.8f, 0.9f);
  }
  // Without a started mating, the rut display is told to show again.
  if (!m_mateStarted) {
    NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(1));
  }
  release();
}

}  // namespace TillKeep
