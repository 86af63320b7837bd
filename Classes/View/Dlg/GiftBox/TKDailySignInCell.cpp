/*
 * Draws one week of the gift box's sign-in calendar and sends the sign-in request. drawCell stores
 * the row and calls update, which asks the gift box for that row's day entries, turns each one
 * into an image name and a day number, and hands them to changeItem. changeItem picks one of four
 * states from the session's sign-in record and shows only the nodes that match that state. A tap
 * on today's slot changes the record and credits the item at once, then sends the request with an
 * undo that removes the day and the item if the server refuses. A tap on a missed day opens the
 * make-up dialog.
 */
#include "View/Dlg/GiftBox/TKDailySignInCell.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GiftBox/TKDailySignInWarn.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Tag of the container the flown reward icons land in; harvestBack removes them from it.
constexpr int kLootContainer = 2500;

// Both helpers can return null (no session, or no record), and every caller checks for that.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKUserSignIn* record() {
  TKGameSession* s = session();
  return s != nullptr ? s->getUserSigninData() : nullptr;
}

// When the frame name is not found, the sprite keeps its current frame.
void setFrame(CCSprite* sprite, const std::string& name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}
}  // namespace

// If init fails the cell is deleted and null is returned; otherwise the cell is returned
// autoreleased.
TKDailySignInCell* TKDailySignInCell::create() {
  auto* cell = new TKDailySignInCell();
  if (cell->init()) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Releases the nine slot arrays; null entries, for slots the layout never named, are skipped.
TKDailySignInCell::~TKDailySignInCell() {
  for (int i = 0; i < kSlots; ++i) {
    CC_SAFE_RELEASE(layer[i]);
    CC_SAFE_RELEASE(commoditybg[i]);
    CC_SAFE_RELEASE(signbtn[i]);
    CC_SAFE_RELEASE(remedybtn[i]);
    CC_SAFE_RELEASE(commoditySpr[i]);
    CC_SAFE_RELEASE(imgokSpr[i]);
    CC_SAFE_RELEASE(lockSpr[i]);
    CC_SAFE_RELEASE(dateLb[i]);
    CC_SAFE_RELEASE(unlocklb[i]);
  }
}

// The layout must be read before initialize(), because initialize hides and disables the nodes
// that reading just bound.
bool TKDailySignInCell::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("dailySignInItem.ccbi");
  initialize();
  return true;
}

bool TKDailySignInCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  // Splits a name such as "signbtn3" into the base "signbtn" and the index 3; digit is the first
  // position after the last non-digit.
  const size_t digit = n.find_last_not_of("0123456789") + 1;
  // digit is 0 when the name is all digits (npos + 1 wraps to 0), and equals the size when the
  // name has no trailing number; both are refused.
  if (digit == 0 || digit >= n.size()) return false;
  const int i = std::atoi(n.c_str() + digit);
  // Indexes outside 0..6 are refused so the arrays are never overrun; "layer7", for example,
  // returns false.
  if (i < 0 || i >= kSlots) return false;
  const std::string base = n.substr(0, digit);
  if (base == "layer") {
    bindRetainedMember(layer[i], node);
  } else if (base == "commoditybg") {
    bindRetainedMember(commoditybg[i], node);
  } else if (base == "signbtn") {
    bindRetainedMember(signbtn[i], node);
  } else if (base == "remedybtn") {
    bindRetainedMember(remedybtn[i], node);
  } else if (base == "commoditySpr") {
    bindRetainedMember(commoditySpr[i], node);
  } else if (base == "imgokSpr") {
    bindRetainedMember(imgokSpr[i], node);
  } else if (base == "lockSpr") {
    bindRetainedMember(lockSpr[i], node);
  } else if (base == "dateLb") {
    bindRetainedMember(dateLb[i], node);
  } else if (base == "unlocklb") {
    bindRetainedMember(unlocklb[i], node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKDailySignInCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  // Only two handlers exist: all seven sign buttons share one, all seven make-up buttons share the
  // other, and each handler tells slots apart by the button's tag.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onSignClick") return cccontrol_selector(TKDailySignInCell::onSignClick);
  if (n == "onRemedyClick") return cccontrol_selector(TKDailySignInCell::onRemedyClick);
  return nullptr;
}

// Every slot starts hidden, with its buttons transparent and disabled; changeItem later shows and
// enables only what the day's state calls for.
void TKDailySignInCell::initialize() {
  const char* unlock = TKLocalization::sharedLocalization()->getRawText("UnLock");
  for (int i = 0; i < kSlots; ++i) {
    for (CCControlButton* button : {signbtn[i], remedybtn[i]}) {
      if (button == nullptr) continue;
      button->setOpacity(0);
      button->setEnabled(false);
    }
    if (layer[i] != nullptr) layer[i]->setVisible(false);
    if (lockSpr[i] != nullptr) lockSpr[i]->setVisible(false);
    if (imgokSpr[i] != nullptr) imgokSpr[i]->setVisible(false);
    if (unlocklb[i] != nullptr) {
      unlocklb[i]->setString(unlock);
      unlocklb[i]->setVisible(false);
    }
  }
}

// Stores the row so that onSignClick can redraw the same week after a sign-in.
void TKDailySignInCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  m_row = row;
  update(row);
}

bool TKDailySignInCell::forItem(const std::vector<std::string>& list, int day) {
  return TKFreeGiftBoxLayer::dateIamgeState(list, day);
}

// Nothing is drawn when the gift box does not exist or has no entries for this row.
void TKDailySignInCell::update(int row) {
  CCArray* days = TKFreeGiftBoxLayer::exists()
                      ? TKFreeGiftBoxLayer::shared()->getSiginListByIdx(row)
                      : nullptr;
  if (days == nullptr) return;
  for (int tag = 300; tag <= 306; ++tag) removeChildByTag(tag, true);
  // At most seven entries are used. Each entry is a dictionary whose first key is the day number
  // and whose value begins with the image name; everything from the first ':' on is cut, so a
  // value "a:b" yields the image "a".
  for (unsigned int i = 0; i < days->count() && i < static_cast<unsigned int>(kSlots); ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(days->objectAtIndex(i));
    CCDictElement* first = nullptr;
    // The loop breaks at once, so only the first element is kept; an entry that is not a
    // dictionary, or is empty, is skipped.
    if (entry != nullptr) CCDICT_FOREACH(entry, first) { break; }
    if (first == nullptr) continue;
    auto* value = dynamic_cast<CCString*>(first->getObject());
    std::string image = value != nullptr ? value->getCString() : "";
    image = image.substr(0, image.find(':'));
    changeItem(static_cast<int>(i), image.c_str(), first->getStrKey());
  }
  TKUserSignIn* rec = record();
  // This also hides slots that a reused cell showed for an earlier row. Example: monthDays "31"
  // gives 35 - 31 = 4, so slots 6, 5, 4 and 3 are hidden and slots 0 to 2 stay visible.
  if (days->count() == 3 && rec != nullptr) {
    // The fifth row of the 31 days: the days past the month's end go.
    const int hidden = 35 - std::atoi(rec->monthDays.c_str());
    for (int k = 0; k < hidden && k < kSlots; ++k) {
      if (layer[kSlots - 1 - k] != nullptr) layer[kSlots - 1 - k]->setVisible(false);
    }
  }
}

void TKDailySignInCell::changeItem(int slot, const char* image, const char* day) {
  if (slot < 0 || slot >= kSlots) return;
  TKUserSignIn* rec = record();
  // atoi reads only leading digits, so a day or date that does not start with a number counts as
  // 0.
  const int dayNumber = std::atoi(day);
  const int today = rec != nullptr ? std::atoi(rec->nowDate.c_str()) : 0;
  CCSprite* icon = commoditySpr[slot];
  setFrame(icon, std::string(image) + ".png");
  if (dateLb[slot] != nullptr) dateLb[slot]->setString(day);
  if (layer[slot] != nullptr) layer[slot]->setVisible(true);
  if (icon != nullptr) {
    icon->stopAllActions();
    icon->setScale(0.7f);
  }
  // A day counts as signed when it appears in either the make-up list or the sign-in list.
  const bool isSigned =
      rec != nullptr && (forItem(TKFreeGiftBoxLayer::dayList(rec->remedyList), dayNumber) ||
                         forItem(TKFreeGiftBoxLayer::dayList(rec->signList), dayNumber));
  // Signed is checked first, and only then is the day compared with today. Example with today 12:
  // day 10 in neither list gives kMissed, day 12 in neither list gives kToday, and day 12 already
  // in signList gives kSigned.
  enum { kSigned, kMissed, kFuture, kToday } state =
      isSigned ? kSigned : dayNumber < today ? kMissed : dayNumber > today ? kFuture : kToday;
  setFrame(commoditybg[slot],
           state == kSigned || state == kToday ? "commoditybg.png" : "disCommoditybg.png");
  if (icon != nullptr) icon->setVisible(state == kSigned || state == kToday);
  if (dateLb[slot] != nullptr) dateLb[slot]->setVisible(state == kMissed || state == kFuture);
  if (lockSpr[slot] != nullptr) lockSpr[slot]->setVisible(state == kFuture);
  if (imgokSpr[slot] != nullptr) imgokSpr[slot]->setVisible(state == kSigned);
  if (unlocklb[slot] != nullptr) unlocklb[slot]->setVisible(state == kMissed);
  // The sign button's tag holds the slot index, because onSignClick needs the icon in that slot.
  // The make-up button's tag holds the day number, because onRemedyClick passes the day on.
  if (signbtn[slot] != nullptr) {
    signbtn[slot]->setEnabled(state == kToday);
    if (state == kToday) signbtn[slot]->setTag(slot);
  }
  if (remedybtn[slot] != nullptr) {
    remedybtn[slot]->setEnabled(state == kMissed);
    if (state == kMissed) remedybtn[slot]->setTag(dayNumber);
  }
  // Today's icon pulses between scale 0.7 and 1.0, half a second each way, until stopAllActions
  // runs on the next redraw or on signing in.
  if (state == kToday && icon != nullptr) {
    icon->setTag(slot);
    icon->runAction(CCRepeatForever::create(
        CCSequence::create(CCScaleTo::create(0.5f, 1.0f), CCScaleTo::create(0.5f, 0.7f),
                           CCScaleTo::create(0.5f, 1.0f), CCScaleTo::create(0.5f, 0.7f), nullptr)));
  }
}

// Rewards are keyed from 0, so day 1 reads key 0; a missing entry gives "".
std::string TKDailySignInCell::dayItem(int day) {
  TKGameSession* s = session();
  if (s == nullptr || s->signInAwardImages == nullptr) return "";
  auto* entry = dynamic_cast<CCDictionary*>(s->signInAwardImages->objectForKey(day - 1));
  return entry != nullptr ? entry->valueForKey("imageid")->getCString() : "";
}

void TKDailySignInCell::onSignClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  TKUserSignIn* rec = record();
  if (button == nullptr || rec == nullptr) return;
  if (button->dragFarY) return;  // a scroll of the list, not a tap
  const int slot = button->getTag();
  if (slot < 0 || slot >= kSlots) return;
  const int today = std::atoi(rec->nowDate.c_str());
  // A tap on a day already in signList does nothing.
  if (forItem(TKFreeGiftBoxLayer::dayList(rec->signList), today)) return;
  // The button is disabled and the pulse is stopped at once, before the server answers.
  button->setEnabled(false);
  if (commoditySpr[slot] != nullptr) commoditySpr[slot]->stopAllActions();
  const std::string item = dayItem(today);
  // Only ids found as items in the item table are credited and flown to storage.
  const bool isItem = dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(item)) != nullptr;
  // The record changes before the request is sent, so onUpdateBtn and update(m_row) already show
  // the day as signed.
  rec->signList = TKFreeGiftBoxLayer::addDay(rec->signList, today);
  if (TKFreeGiftBoxLayer::exists()) TKFreeGiftBoxLayer::shared()->onUpdateBtn();
  update(m_row);
  if (isItem) {
    TKFreeGiftBoxLayer::creditItem(item, 1);
    TKFreeGiftBoxLayer::flyReward(item, 1, "storage", this,
                                  callfuncND_selector(TKDailySignInCell::harvestBack));
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/SignInActivity");
  command->add("action", "signIn");
  command->add("nowdate", rec->nowDate);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The undo captures only values (the day, the item, and whether it was credited) and looks the
  // record up again, so it never refers to this cell.
  undo->onRefused = [today, item, isItem](TKNetResult*) {
    if (TKUserSignIn* r = record()) r->signList = TKFreeGiftBoxLayer::removeDay(r->signList, today);
    if (isItem) TKFreeGiftBoxLayer::creditItem(item, -1);
    if (TKFreeGiftBoxLayer::exists()) {
      TKFreeGiftBoxLayer* box = TKFreeGiftBoxLayer::shared();
      box->onUpdateBtn();
      box->redrawRows();
    }
  };
  // On success the reply is handed to the gift box.
  undo->onReply = [](TKNetResult* reply) { TKFreeGiftBoxLayer::takeSignInReply(reply); };
  undo->attachTo(command);
  command->doSend();
}

void TKDailySignInCell::onRemedyClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A drag is not treated as a tap; otherwise the make-up dialog receives the day number stored in
  // the button's tag.
  if (button == nullptr || button->dragFarY) return;
  TKDailySignInWarn::shared()->show(button->getTag());
}

void TKDailySignInCell::harvestBack(CCNode*, void* data) {
  // The flown icon's tag travels in the pointer itself: nothing to free
  // when a flight never ends.
  if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
    loot->removeChildByTag(static_cast<int>(reinterpret_cast<intptr_t>(data)), true);
  }
}

}  // namespace TillKeep
