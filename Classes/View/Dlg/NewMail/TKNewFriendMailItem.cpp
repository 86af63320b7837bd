/*
 * Draws one mailbox row and, when it is tapped, fills the mailbox layer's shared detail panel for
 * that row. Rows come from TKNewFriendMailLayer::getMailRows(). Each row is a dictionary whose
 * "type" picks a branch and whose "message" is either a dictionary or a TKPlayer. update() stores
 * the row index in both buttons' tags, and the click handlers read the row back through that tag,
 * so a reused cell acts on the row it last drew. render() sets m_friendId as a side effect, which
 * the portrait and the visit button depend on. The open* methods write straight into the mailbox
 * layer's members.
 */
#include "View/Dlg/NewMail/TKNewFriendMailItem.h"

#include <algorithm>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Title colours: kGreen marks rows drawn with setTitle's green flag and kWhite the others. kBrown
// colours the counts on reward icons.
const ccColor3B kGreen = {236, 255, 169};
const ccColor3B kWhite = {255, 255, 255};
const ccColor3B kBrown = {92, 64, 23};
// Seconds per day and per hour, used by setTimes to split an elapsed time.
const int kDay = 86400;
const int kHour = 3600;
// At most this many stolen-item icons appear in the thief panel; further entries are dropped.
const int kMostStolenIcons = 5;
// Control events of the item button.
const unsigned int kDragInside = 2;
const unsigned int kDragOutside = 4;
const unsigned int kUpInside = 32;

TKLocalization* loc() { return TKLocalization::sharedLocalization(); }
// Missing text becomes an empty string, so the result can always be concatenated or fitted.
std::string raw(const char* key) {
  const char* text = loc()->getRawText(key);
  return text != nullptr ? text : "";
}

// A null dictionary, a missing key or a value that is not a CCString all read as null, "" or 0 in
// the three helpers below.
CCString* stringAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
}
std::string textAt(CCDictionary* dict, const char* key) {
  CCString* s = stringAt(dict, key);
  return s != nullptr ? s->getCString() : "";
}
int intAt(CCDictionary* dict, const char* key) {
  CCString* s = stringAt(dict, key);
  return s != nullptr ? s->intValue() : 0;
}

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void fit(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) UIUtil::fitlabelForHeight(label, text);
}
void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}
void titleButton(CCControlButton* button, const std::string& title) {
  if (button == nullptr) return;
  button->setTitleForState(CCString::create(title), CCControlStateNormal);
  button->setTitleForState(CCString::create(title), CCControlStateHighlighted);
}

/// The mailbox's row at `index` (null when there is none).
CCDictionary* rowAt(int index) {
  // hasShared() keeps a cell from creating the mailbox layer just to read it. A tag of -1 from a
  // missing button fails the bounds check.
  if (!TKNewFriendMailLayer::hasShared()) return nullptr;
  CCArray* rows = TKNewFriendMailLayer::shared()->getMailRows();
  if (rows == nullptr || index < 0 || static_cast<unsigned int>(index) >= rows->count()) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(rows->objectAtIndex(static_cast<unsigned int>(index)));
}

/// A reward icon: the image with its count in the lower right corner.
CCSprite* rewardIcon(const std::string& image, const std::string& count) {
  // Anchors at (0,0) so callers position the icon by its lower-left corner. The count label starts
  // at x = sprite width, the sprite's right edge.
  CCSprite* sprite = TKTextureController::sharedTextureController()->createSpriteTryFromSheet(
      image.c_str());
  if (sprite == nullptr) return nullptr;
  sprite->setAnchorPoint(CCPoint(0, 0));
  CCLabelTTF* label = CCLabelTTF::create(count.c_str(), "SecOrigBB.ttf", 20);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
  label->setAnchorPoint(CCPoint(0, 0));
  label->setHorizontalAlignment(kCCTextAlignmentRight);
  label->setPosition(CCPoint(sprite->getContentSize().width, 0));
  sprite->addChild(label);
  return sprite;
}

/// The panel's icon row, emptied; null without a mailbox layout.
CCLayer* emptiedItems() {
  // Clears the icons of the previously opened row before the new row draws its own.
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  if (mail->m_pItemsLayer != nullptr) mail->m_pItemsLayer->removeAllChildrenWithCleanup(true);
  return mail->m_pItemsLayer;
}

void addRewardIcon(CCNode* holder, const std::string& image, const std::string& count) {
  if (holder == nullptr) return;
  if (CCSprite* icon = rewardIcon(image, count)) {
    holder->addChild(icon);
    icon->setScale(0.8f);
  }
}

/// The level line: the dictionary's "level" when it has one.
void levelOf(CCDictionary* message) {
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  if (CCString* level = stringAt(message, "level")) fit(mail->m_pLevelTTF, level->getCString());
}

}  // namespace

// -- the cell ------------------------------------------------------------------

TKNewFriendMailItem* TKNewFriendMailItem::create() {
  // A failed init deletes the cell and answers null. On success the cell is autoreleased, so the
  // table must retain it to keep it.
  auto* cell = new TKNewFriendMailItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// Releases the bound members and the head image that update() created and retained.
TKNewFriendMailItem::~TKNewFriendMailItem() {
  CC_SAFE_RELEASE(m_pTitleTTF);
  CC_SAFE_RELEASE(m_pInfoTTF);
  CC_SAFE_RELEASE(m_pTimeTitleTTF);
  CC_SAFE_RELEASE(m_pUserPortrait);
  CC_SAFE_RELEASE(m_pIcon);
  CC_SAFE_RELEASE(m_pItemBtn);
  CC_SAFE_RELEASE(m_pTipLayer);
  CC_SAFE_RELEASE(m_pMask1);
  CC_SAFE_RELEASE(m_pMaskLayer);
  CC_SAFE_RELEASE(m_pUserPortraitBg);
  CC_SAFE_RELEASE(goFriendHomeBtn);
  CC_SAFE_RELEASE(m_headImg);
}

bool TKNewFriendMailItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("newFriendMailItem.ccbi");
  return true;
}

bool TKNewFriendMailItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_pTitleTTF") return bindTypedMember(m_pTitleTTF, node);
  if (name == "m_pInfoTTF") return bindTypedMember(m_pInfoTTF, node);
  if (name == "m_pTimeTitleTTF") return bindTypedMember(m_pTimeTitleTTF, node);
  if (name == "m_pUserPortrait") return bindTypedMember(m_pUserPortrait, node);
  if (name == "m_pIcon") return bindTypedMember(m_pIcon, node);
  if (name == "m_pItemBtn") return bindTypedMember(m_pItemBtn, node);
  if (name == "m_pTipLayer") return bindTypedMember(m_pTipLayer, node);
  if (name == "m_pMask1") return bindTypedMember(m_pMask1, node);
  if (name == "m_pMaskLayer") return bindTypedMember(m_pMaskLayer, node);
  if (name == "m_pUserPortraitBg") return bindTypedMember(m_pUserPortraitBg, node);
  if (name == "goFriendHomeBtn") return bindTypedMember(goFriendHomeBtn, node);
  return false;
}

SEL_CCControlHandler TKNewFriendMailItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onItemClick") return cccontrol_selector(TKNewFriendMailItem::onItemClick);
  if (n == "onGoFriendHomeClick") {
    return cccontrol_selector(TKNewFriendMailItem::onGoFriendHomeClick);
  }
  return nullptr;
}

void TKNewFriendMailItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  update(index);
}

void TKNewFriendMailItem::setTimes(int time) {
  // Worked case: an elapsed 90000 s gives 90000 / 86400 = 1 day and (90000 % 86400) / 3600 = 1
  // hour.
  const int elapsed = CommUtil::getCurrentTime() - time;
  const std::string days = CommUtil::int2String(elapsed / kDay);
  const std::string hours = CommUtil::int2String((elapsed % kDay) / kHour);
  fit(m_pInfoTTF, loc()->getTextEx("send_time", days.c_str(), hours.c_str()));
  fit(m_pTimeTitleTTF, loc()->getTextEx("freegift_sendDate", days.c_str()));
  if (m_pTimeTitleTTF != nullptr) m_pTimeTitleTTF->disableStroke(true);
}

void TKNewFriendMailItem::setTitle(const std::string& text, bool green) {
  fit(m_pTitleTTF, text);
  if (m_pTitleTTF != nullptr) m_pTitleTTF->setColor(green ? kGreen : kWhite);
}

void TKNewFriendMailItem::showIcon(const std::string& image) {
  if (m_pIcon == nullptr) return;
  // When no frame is found the icon keeps its previous frame but is still made visible.
  if (CCSpriteFrame* frame =
          TKTextureController::sharedTextureController()->createSpriteFrameTryFromSheet(
              image.c_str())) {
    m_pIcon->setDisplayFrame(frame);
  }
  m_pIcon->setVisible(true);
}

std::string TKNewFriendMailItem::playerName(CCObject* object) {
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return "";
  // An empty display name or the literal text "null" falls back to the numeric gameuid.
  if (player->displayName.empty() || player->displayName == "null") {
    return CommUtil::int2String(player->gameuid);
  }
  return player->displayName;
}

std::string TKNewFriendMailItem::senderName(CCDictionary* message) {
  // Starts from the raw "fgameuid" text and replaces it with the album player's display name only
  // when one exists and is non-empty.
  std::string name = textAt(message, "fgameuid");
  TKGameSession* s = session();
  TKPlayer* sender = s != nullptr ? s->getAlbumPlayer(intAt(message, "fgameuid")) : nullptr;
  if (sender != nullptr && !sender->displayName.empty()) name = sender->displayName;
  return name;
}

void TKNewFriendMailItem::dealwithThiefMessage(CCObject* object) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  // Only the presence of a "type" key is tested; its value is never read.
  if (stringAt(message, "type") != nullptr) {
    setTitle(raw("mailbox_breed"), true);
    showIcon("100037.png");
  } else {
    setTitle(raw("mailbox_thief"), false);
    show(m_pIcon, false);
  }
  setTimes(intAt(message, "time"));
}

void TKNewFriendMailItem::dealwithThanksLetter(CCObject* object) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  setTitle(raw("mailbox_thanksLetter"), true);
  showIcon("100036.png");
  setTimes(intAt(message, "time"));
}

void TKNewFriendMailItem::dealwithFollowers(CCObject* object) {
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  setTitle(loc()->getTextEx("friendcare", (playerName(player) + " ").c_str()), false);
  show(m_pIcon, false);
  // A zero followTime falls back to the last login time, and the same happens for friendAddTime
  // below.
  setTimes(player->followTime != 0 ? player->followTime : player->lastLoginTime);
}

void TKNewFriendMailItem::dealwithAddFriend(CCObject* object) {
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  setTitle(raw("friendReq"), false);
  show(m_pIcon, false);
  setTimes(player->friendAddTime != 0 ? player->friendAddTime : player->lastLoginTime);
}

void TKNewFriendMailItem::dealwithSendGift(CCObject* object) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  setTitle(raw("mailbox_sendGift"), true);
  showIcon(textAt(message, "itemId") + ".png");
  setTimes(intAt(message, "time"));
}

void TKNewFriendMailItem::initContainerInfo(CCObject* object) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  setTitle(loc()->getTextEx("con_gift7", senderName(message).c_str()), true);
  showIcon(textAt(message, "itemid") + ".png");
  setTimes(intAt(message, "date"));
}

void TKNewFriendMailItem::dealwithAskForGift(CCObject* object) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  setTitle(raw("mailbox_askForGift"), false);
  show(m_pIcon, false);
  setTimes(intAt(message, "time"));
}

void TKNewFriendMailItem::dealwithGearAsk(CCObject* object) { dealwithAskForGift(object); }

// Fills this cell's labels for one row and records the friend id. The message is read both as a
// dictionary and as a player, because the branch decides which form is expected.
void TKNewFriendMailItem::render(CCDictionary* row, bool gearAsAsk) {
  // Reset first, so an unknown type or a missing id leaves m_friendId at 0; the portrait is then
  // skipped and the visit does nothing.
  m_friendId = 0;
  const std::string kind = textAt(row, "type");
  CCObject* message = row->objectForKey("message");
  auto* dict = dynamic_cast<CCDictionary*>(message);
  auto* player = dynamic_cast<TKPlayer*>(message);
  if (kind == "thiefMessage") {
    dealwithThiefMessage(message);
    m_friendId = intAt(dict, "gameuid");
  } else if (kind == "thanksLetter") {
    dealwithThanksLetter(message);
    m_friendId = intAt(dict, "gameuid");
  } else if (kind == "followers") {
    dealwithFollowers(message);
    m_friendId = player != nullptr ? player->gameuid : 0;
  } else if (kind == "addFriend") {
    dealwithAddFriend(message);
    m_friendId = player != nullptr ? player->gameuid : 0;
  } else if (kind == "sendGift") {
    dealwithSendGift(message);
    m_friendId = intAt(dict, "gameuid");
  } else if (kind == "conGift") {
    initContainerInfo(message);
    m_friendId = intAt(dict, "fgameuid");
  } else if (kind == "askForGift") {
    dealwithAskForGift(message);
    m_friendId = intAt(dict, "gameuid");
  } else if (kind == "askForGear") {
    // Both branches draw the ask-for-gift look, because dealwithGearAsk only forwards to
    // dealwithAskForGift.
    if (gearAsAsk) {
      dealwithGearAsk(message);
    } else {
      dealwithAskForGift(message);
    }
    m_friendId = intAt(dict, "gameuid");
  } else if (kind == "acceptGear") {
    // Here the flag matters: true draws the ask-for-gift look, false the send-gift look.
    if (gearAsAsk) {
      dealwithGearAsk(message);
    } else {
      dealwithSendGift(message);
    }
    m_friendId = intAt(dict, "gameuid");
  }
}

void TKNewFriendMailItem::update(int index) {
  show(m_pMaskLayer, false);
  // Odd rows show the stripe mask, giving alternating row shading.
  show(m_pMask1, index % 2 == 1);
  // The tags carry the row index that rowAt() uses when a button fires.
  if (m_pItemBtn != nullptr) m_pItemBtn->setTag(index);
  if (goFriendHomeBtn != nullptr) goFriendHomeBtn->setTag(index);
  if (CCDictionary* row = rowAt(index)) {
    render(row, false);
    if (m_friendId > 0) {
      // Created once per cell, retained, and reused when the cell is redrawn for other rows.
      if (m_headImg == nullptr) {
        m_headImg = TKHeadImgNode::create();
        m_headImg->retain();
      }
      auto* player = dynamic_cast<TKPlayer*>(row->objectForKey("message"));
      if (m_pUserPortrait != nullptr) {
        m_headImg->initFriendCellHeadImg(m_pUserPortrait, m_friendId, 0.8f);
      }
      if (m_pUserPortraitBg != nullptr) {
        m_headImg->initFriendCellHeadImgBg(m_pUserPortraitBg,
                                           player != nullptr ? player->isVip : 0);
      }
    }
  }
  show(m_pTipLayer, false);
  // The special indexes are CCStrings holding row numbers; the scan stops at the first entry that
  // is not a CCString.
  CCArray* groups =
      TKNewFriendMailLayer::hasShared() ? TKNewFriendMailLayer::shared()->getSpecialIndexes()
                                        : nullptr;
  for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
    auto* text = dynamic_cast<CCString*>(groups->objectAtIndex(i));
    if (text == nullptr) break;
    if (text->intValue() == index) {
      show(m_pTipLayer, true);
      break;
    }
  }
}

void TKNewFriendMailItem::onGoFriendHomeClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // The row is looked up again through the button's tag, because the cell may have been redrawn
  // for another index since it was shown.
  CCDictionary* row = button != nullptr ? rowAt(button->getTag()) : nullptr;
  if (row == nullptr) return;
  // render() is needed here to recompute m_friendId; it also redraws this cell's labels with that
  // row.
  render(row, true);
  if (m_friendId > 0) TKGameController::shared()->visitNeighbor(m_friendId, "", false);
}

void TKNewFriendMailItem::onItemClick(CCObject* sender, unsigned int controlEvent) {
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  // The mailbox layer refreshes its cells on every control event, before any of the branches
  // below.
  mail->updateCell();
  // Dragging on or off the row hides the detail panel and opens nothing.
  if (controlEvent == kDragInside || controlEvent == kDragOutside) {
    show(mail->m_pTipLayer, false);
    return;
  }
  // Only a touch released inside the button opens a row; any other event stops here.
  if (controlEvent != kUpInside) return;
  show(m_pMaskLayer, true);
  show(m_pMask1, false);
  auto* button = dynamic_cast<CCControlButton*>(sender);
  const int index = button != nullptr ? button->getTag() : -1;
  CCDictionary* row = rowAt(index);
  if (row == nullptr) return;
  const std::string kind = textAt(row, "type");
  CCObject* message = row->objectForKey("message");
  // The chosen index is recorded on the mailbox layer before the panel is filled.
  mail->setChoosedIndex(index);
  if (kind == "thiefMessage") {
    openThiefMessage(message);
  } else if (kind == "thanksLetter") {
    openThanksLetter(message);
  } else if (kind == "followers") {
    openFollowers(message);
  } else if (kind == "addFriend") {
    openAddFriend(message);
  } else if (kind == "sendGift") {
    openSendGift(message, false);
  } else if (kind == "askForGift" || kind == "askForGear") {
    openAskForGift(message);
  } else if (kind == "conGift") {
    openConGift(message);
  } else if (kind == "acceptGear") {
    openSendGift(message, true);
  }
  show(mail->m_pTipLayer, true);
}

// -- the detail panel ------------------------------------------------------------

void TKNewFriendMailItem::openThiefMessage(CCObject* object) {
  // The icon row is emptied before the null check, so a malformed message still clears the
  // previous icons.
  CCLayer* items = emptiedItems();
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  levelOf(message);
  show(mail->speedBgBtn, false);
  if (stringAt(message, "type") != nullptr) {
    // A pet visit: its charm.
    const std::string count =
        stringAt(message, "count") != nullptr ? textAt(message, "count") : "1";
    std::string name = textAt(message, "name");
    // An empty name falls back to the sender's gameuid text.
    if (name.empty()) name = textAt(message, "gameuid");
    fit(mail->m_pInfo1TTF, loc()->getTextEx("doMate_action", "", count.c_str()));
    fit(mail->m_pInfo2TTF, name);
    fit(mail->m_pInfo3TTF, raw("levelUpUnlock"));
    show(mail->m_pInfo3TTF, true);
    addRewardIcon(items, "100037.png", count);
    show(mail->m_pConfirmBtn, false);
    titleButton(mail->m_pJumpBtn, raw("Receive"));
    show(mail->m_pJumpBtn, true);
    show(mail->m_pTimeLayer, false);
    return;
  }
  fit(mail->m_pInfo1TTF, raw("thiefTitle"));
  fit(mail->m_pInfo2TTF, textAt(message, "gameuid"));
  if (stringAt(message, "items") == nullptr) return;
  fit(mail->m_pInfo3TTF, loc()->getTextEx("msg_thief", "", ":"));
  show(mail->m_pInfo3TTF, true);
  CCNode* holder = CCNode::create();
  std::vector<std::string> entries;
  // Worked case: "101:3,102" yields 101.png with "3" and 102.png with no count label.
  CommUtil::splitStr(textAt(message, "items"), ",", entries);
  const size_t shown = std::min<size_t>(entries.size(), kMostStolenIcons);
  for (size_t i = 0; i < shown; ++i) {
    std::vector<std::string> parts;
    CommUtil::splitStr(entries[i], ":", parts);
    // An entry without its count shows none.
    if (parts.empty()) continue;
    CCSprite* icon = rewardIcon(parts[0] + ".png", parts.size() > 1 ? parts[1] : "");
    if (icon == nullptr) continue;
    holder->addChild(icon);
    icon->setScale(0.8f);
    // Icons sit side by side at their scaled width: with a width of 50 they land at x 0, 40 and
    // 80.
    icon->setPosition(CCPoint(i * icon->getContentSize().width * 0.8f, 0));
  }
  if (items != nullptr) items->addChild(holder);
  titleButton(mail->m_pConfirmBtn, raw("mailbox_ignore"));
  show(mail->m_pConfirmBtn, true);
  titleButton(mail->m_pJumpBtn, raw("mailbox_GoToFriendHome"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
}

void TKNewFriendMailItem::openThanksLetter(CCObject* object) {
  emptiedItems();
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  levelOf(message);
  fit(mail->m_pInfo1TTF, raw("thanksletter"));
  fit(mail->m_pInfo2TTF, textAt(message, "gameuid"));
  fit(mail->m_pInfo3TTF, raw("levelUpUnlock"));
  show(mail->m_pInfo3TTF, true);
  // The thanks letter always shows a count of 1.
  addRewardIcon(mail->m_pItemsLayer, "100036.png", "1");
  show(mail->m_pConfirmBtn, false);
  titleButton(mail->m_pJumpBtn, raw("Receive"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
  show(mail->speedBgBtn, false);
}

namespace {
void playerLevel(TKPlayer* player) {
  // A zero level leaves the level label as it was.
  if (player->level != 0) {
    fit(TKNewFriendMailLayer::shared()->m_pLevelTTF, CommUtil::int2String(player->level));
  }
}
}  // namespace

void TKNewFriendMailItem::openFollowers(CCObject* object) {
  emptiedItems();
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  playerLevel(player);
  fit(mail->m_pInfo1TTF, loc()->getTextEx("friendcare", ""));
  fit(mail->m_pInfo2TTF, playerName(player));
  show(mail->m_pInfo3TTF, false);
  titleButton(mail->m_pConfirmBtn, raw("mailbox_GoToFriendHome"));
  show(mail->m_pConfirmBtn, true);
  titleButton(mail->m_pJumpBtn, raw("mailbox_ignore"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
  show(mail->speedBgBtn, false);
}

void TKNewFriendMailItem::openAddFriend(CCObject* object) {
  emptiedItems();
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  playerLevel(player);
  fit(mail->m_pInfo1TTF, raw("friendReq"));
  fit(mail->m_pInfo2TTF, playerName(player));
  show(mail->m_pInfo3TTF, false);
  titleButton(mail->m_pConfirmBtn, raw("refuse"));
  show(mail->m_pConfirmBtn, true);
  titleButton(mail->m_pJumpBtn, raw("agree"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
  show(mail->speedBgBtn, false);
}

void TKNewFriendMailItem::openSendGift(CCObject* object, bool acceptedGear) {
  emptiedItems();
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  levelOf(message);
  fit(mail->m_pInfo1TTF, raw("friendGiftTitle"));
  fit(mail->m_pInfo2TTF, textAt(message, "gameuid"));
  fit(mail->m_pInfo3TTF, raw("levelUpUnlock"));
  show(mail->m_pInfo3TTF, true);
  addRewardIcon(mail->m_pItemsLayer, textAt(message, "itemId") + ".png", "1");
  titleButton(mail->m_pConfirmBtn, raw("refuse"));
  show(mail->m_pConfirmBtn, false);
  titleButton(mail->m_pJumpBtn, raw("Receive"));
  TKGiftController* gifts = TKGiftController::shared();
  // Seconds left of the gift wait. With acceptTime 1000, a wait of 600 and a current time of 1500,
  // 100 remain.
  const int remaining =
      gifts->acceptTime + TKGiftController::kGiftWait - CommUtil::getCurrentTime();
  // Only a plain gift waits, and only while at least one second remains and gifts are queued. The
  // timer and speed-up button then replace Receive.
  const bool waiting = !acceptedGear && remaining >= 1 && gifts->giftRecive->count() > 0;
  show(mail->m_pTimeLayer, waiting);
  show(mail->speedBgBtn, waiting);
  show(mail->m_pJumpBtn, !waiting);
}

void TKNewFriendMailItem::openAskForGift(CCObject* object) {
  emptiedItems();
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  levelOf(message);
  fit(mail->m_pInfo1TTF, raw("giftRequestMsg"));
  fit(mail->m_pInfo2TTF, textAt(message, "gameuid"));
  fit(mail->m_pInfo3TTF, raw("freegift_askGift"));
  show(mail->m_pInfo3TTF, true);
  addRewardIcon(mail->m_pItemsLayer, textAt(message, "itemId") + ".png", "1");
  titleButton(mail->m_pConfirmBtn, raw("refuse"));
  show(mail->m_pConfirmBtn, true);
  titleButton(mail->m_pJumpBtn, raw("freegift_send"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
  show(mail->speedBgBtn, false);
}

void TKNewFriendMailItem::openConGift(CCObject* object) {
  CCLayer* items = emptiedItems();
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  levelOf(message);
  fit(mail->m_pInfo1TTF, raw(""));
  fit(mail->m_pInfo2TTF, senderName(message));
  fit(mail->m_pInfo3TTF, raw("friendGiftInfo"));
  show(mail->m_pInfo3TTF, true);
  // The gift item itself, anchored at its lower-left corner and scaled to 0.8 like the other
  // reward icons.
  CCSprite* item = rewardIcon(textAt(message, "itemid") + ".png", "1");
  if (items != nullptr && item != nullptr) {
    items->addChild(item);
    item->setScale(0.8f);
    TKGameSession* s = session();
    // The count this gift is worth comes from the session; without a session it shows 0.
    const int charm = s != nullptr ? s->calSendCharmNum(intAt(message, "itemid")) : 0;
    CCSprite* icon =
        TKTextureController::sharedTextureController()->createSpriteTryFromSheet("100037.png");
    if (icon != nullptr) {
      CCLabelTTF* label =
          CCLabelTTF::create(CommUtil::int2String(charm).c_str(), "SecOrigBB.ttf", 25);
      UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
      const float w = icon->getContentSize().width;
      // The charm count sits at the icon's right edge, halfway up.
      label->setPosition(CCPoint(w, w * 0.5f));
      icon->addChild(label);
      icon->setAnchorPoint(CCPoint(0, 0));
      // Worked case: an item at x 0 with width 80 and an icon 40 wide puts the icon at 0 + 40 + 40
      // = 80.
      icon->setPosition(CCPoint(item->getPositionX() + w + item->getContentSize().width * 0.5f,
                                item->getPositionY()));
      items->addChild(icon);
    }
  }
  titleButton(mail->m_pConfirmBtn, raw("mailbox_GoToFriendHome"));
  show(mail->m_pConfirmBtn, true);
  titleButton(mail->m_pJumpBtn, raw("Receive"));
  show(mail->m_pJumpBtn, true);
  show(mail->m_pTimeLayer, false);
  show(mail->speedBgBtn, false);
}

}  // namespace TillKeep
