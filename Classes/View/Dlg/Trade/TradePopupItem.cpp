/*
 * One stall cell of the market table. drawCell and update fetch the entry at the cell's index from
 * TradePopup, classify it with getType, and show at most one face: free, on sale, sold, buy-lock
 * or friend-lock. A tap looks the entry up again at m_index. On a friend's farm it buys the offer;
 * on the own farm it opens the sell or info dialog, collects a sold stall, buys a locked one or
 * starts the friend-lock flow. The three money actions change the session at once and send an
 * order/TradeCmd command with a TKCommandUndo attached. The undo's onRefused puts the old state
 * back; in buyFromFriend and collect its onReply applies the server's figures.
 */
#include "View/Dlg/Trade/TradePopupItem.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Trade/TKTradeLayerManager.h"
#include "View/Dlg/Trade/TradeInfoPopup.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/Trade/TradeSelectPopup.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Container tag passed to both reward flights below.
constexpr int kFlightContainer = 2500;
// Item id whose "<id>.png" image flies for the coins in collect.
constexpr int kCoinItem = 100021;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// The sprite keeps its current frame when the frame cannot be made.
void showFrame(CCSprite* sprite, const std::string& frame) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* picture =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    sprite->setDisplayFrame(picture);
  }
}

bool isMarker(CCObject* entry, const char* marker) {
  auto* text = dynamic_cast<CCString*>(entry);
  return text != nullptr && std::string(text->getCString()) == marker;
}

// "levelNotEnough" filled with the level (its text looked up as a key first).
std::string levelText(int level) {
  const std::string number = std::to_string(level);
  return TKLocalization::sharedLocalization()->getTextEx("levelNotEnough", rawText(number.c_str()));
}

CCPoint screenCentre() {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  return CCPoint(size.width / 2, size.height / 2);
}

// The stall list of a farm: the index of `entry`, or -1.
int indexOf(CCArray* list, CCObject* entry) {
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    if (list->objectAtIndex(i) == entry) return static_cast<int>(i);
  }
  return -1;
}

// Puts `trade` back at `index` of `list` when the entry there is still the
// marker the command left.
void putBack(CCArray* list, int index, CCObject* marker, TKUserTrade* trade) {
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) return;
  // The identity check stops a late refusal from overwriting a slot whose entry has changed since
  // the command was sent.
  if (list->objectAtIndex(static_cast<unsigned int>(index)) != marker) return;
  list->replaceObjectAtIndex(static_cast<unsigned int>(index), trade);
}

// A number of a reply's data, or -1.
int replyNumber(CCDictionary* data, const char* key) {
  if (data == nullptr || data->objectForKey(key) == nullptr) return -1;
  return data->valueForKey(key)->intValue();
}

}  // namespace

TradePopupItem* TradePopupItem::create() {
  auto* cell = new TradePopupItem();
  // A failed init deletes the cell and returns null instead of an object.
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TradePopupItem::~TradePopupItem() {
  // Both retained trade references are released before the layout members.
  CC_SAFE_RELEASE(m_drawnTrade);
  CC_SAFE_RELEASE(m_tappedTrade);
  CCNode** members[] = {reinterpret_cast<CCNode**>(&m_emptyBoxLayer),
                        reinterpret_cast<CCNode**>(&m_emptyBoxTxT),
                        reinterpret_cast<CCNode**>(&m_sellingBoxLayer),
                        reinterpret_cast<CCNode**>(&m_paperSp),
                        reinterpret_cast<CCNode**>(&m_sellingItemSp),
                        reinterpret_cast<CCNode**>(&m_sellingBoxUnLvLayer),
                        reinterpret_cast<CCNode**>(&m_sellingBoxInfoTxT),
                        reinterpret_cast<CCNode**>(&m_sellingBoxCanBuyLayer),
                        reinterpret_cast<CCNode**>(&m_sellingBoxPriceTxT),
                        reinterpret_cast<CCNode**>(&m_sellingBoxNumTxT),
                        reinterpret_cast<CCNode**>(&m_discountTipSp),
                        reinterpret_cast<CCNode**>(&m_selledBoxLayer),
                        reinterpret_cast<CCNode**>(&m_selledBoxImg),
                        reinterpret_cast<CCNode**>(&m_selledBoxPriceTxT),
                        reinterpret_cast<CCNode**>(&m_selledBoxNumTxT),
                        reinterpret_cast<CCNode**>(&m_UidBoxNumTxT),
                        reinterpret_cast<CCNode**>(&m_buyBoxLayer),
                        reinterpret_cast<CCNode**>(&m_buyBoxPriceTxT),
                        reinterpret_cast<CCNode**>(&m_addFriendBuyBoxLayer),
                        reinterpret_cast<CCNode**>(&m_fbTxT),
                        reinterpret_cast<CCNode**>(&m_clickBtn)};
  for (CCNode** slot : members) CC_SAFE_RELEASE(*slot);
}

bool TradePopupItem::init() {
  return TKCellBase::init() && readCcbiFile("tradeItem.ccbi");
}

bool TradePopupItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
#define CELL_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  CELL_BIND(m_emptyBoxLayer)
  CELL_BIND(m_emptyBoxTxT)
  CELL_BIND(m_sellingBoxLayer)
  CELL_BIND(m_paperSp)
  CELL_BIND(m_sellingItemSp)
  CELL_BIND(m_sellingBoxUnLvLayer)
  CELL_BIND(m_sellingBoxInfoTxT)
  CELL_BIND(m_sellingBoxCanBuyLayer)
  CELL_BIND(m_sellingBoxPriceTxT)
  CELL_BIND(m_sellingBoxNumTxT)
  CELL_BIND(m_discountTipSp)
  CELL_BIND(m_selledBoxLayer)
  CELL_BIND(m_selledBoxImg)
  CELL_BIND(m_selledBoxPriceTxT)
  CELL_BIND(m_selledBoxNumTxT)
  CELL_BIND(m_UidBoxNumTxT)
  CELL_BIND(m_buyBoxLayer)
  CELL_BIND(m_buyBoxPriceTxT)
  CELL_BIND(m_addFriendBuyBoxLayer)
  CELL_BIND(m_fbTxT)
  CELL_BIND(m_clickBtn)
#undef CELL_BIND
  return false;
}

SEL_CCControlHandler TradePopupItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClickBtn") return cccontrol_selector(TradePopupItem::onClickBtn);
  return nullptr;
}

CCNode* TradePopupItem::member(const std::string& name) const {
  const std::pair<const char*, CCNode*> members[] = {
      {"m_emptyBoxLayer", m_emptyBoxLayer},
      {"m_emptyBoxTxT", m_emptyBoxTxT},
      {"m_sellingBoxLayer", m_sellingBoxLayer},
      {"m_paperSp", m_paperSp},
      {"m_sellingItemSp", m_sellingItemSp},
      {"m_sellingBoxUnLvLayer", m_sellingBoxUnLvLayer},
      {"m_sellingBoxInfoTxT", m_sellingBoxInfoTxT},
      {"m_sellingBoxCanBuyLayer", m_sellingBoxCanBuyLayer},
      {"m_sellingBoxPriceTxT", m_sellingBoxPriceTxT},
      {"m_sellingBoxNumTxT", m_sellingBoxNumTxT},
      {"m_discountTipSp", m_discountTipSp},
      {"m_selledBoxLayer", m_selledBoxLayer},
      {"m_selledBoxImg", m_selledBoxImg},
      {"m_selledBoxPriceTxT", m_selledBoxPriceTxT},
      {"m_selledBoxNumTxT", m_selledBoxNumTxT},
      {"m_UidBoxNumTxT", m_UidBoxNumTxT},
      {"m_buyBoxLayer", m_buyBoxLayer},
      {"m_buyBoxPriceTxT", m_buyBoxPriceTxT},
      {"m_addFriendBuyBoxLayer", m_addFriendBuyBoxLayer},
      {"m_fbTxT", m_fbTxT},
      {"m_clickBtn", m_clickBtn}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void TradePopupItem::drawCell(int index) {
  // The base class draws first, then update fills the faces for this index.
  TKCellBase::drawCell(index);
  update(index);
}

// Records the index that the next onClickBtn reads; update sets it as well.
void TradePopupItem::onCellHighlight(int index) { m_index = index; }

int TradePopupItem::getType(CCObject* entry) {
  if (entry == nullptr) return kNone;
  if (auto* trade = dynamic_cast<TKUserTrade*>(entry)) {
    // Goods mean a nonzero, known item with a nonzero count. A TKUserTrade without them counts as
    // a free stall, before any sold test.
    const bool goods = trade->itemId != 0 && TKModelRows::item(trade->itemId) != nullptr &&
                       trade->itemCnt != 0;
    if (!goods) return kFree;
    // A positive friendUid or -1 means a buyer is already set.
    if (trade->friendUid > 0 || trade->friendUid == -1) return kSold;
    TKGameSession* s = session();
    // On the own farm, a stall the session lists as NPC-bought counts as sold. A friendUid of 0 is
    // changed to kNpcBuyer, so getType writes to the trade and later calls stop at the test above.
    if (!visiting() && s != nullptr && s->isNpcBuy(trade->dataId)) {
      if (trade->friendUid == 0) trade->friendUid = kNpcBuyer;
      return kSold;
    }
    return kOnSale;
  }
  // "empty" and "fbempty" both draw as free. Any other string, or any other object, is kNone.
  if (isMarker(entry, "empty") || isMarker(entry, "fbempty")) return kFree;
  if (isMarker(entry, "buylock")) return kBuyLock;
  if (isMarker(entry, "fblock")) return kFriendLock;
  return kNone;
}

void TradePopupItem::update(int index) {
  m_index = index;
  CCObject* entry = TradePopup::hasShared() ? TradePopup::shared()->getCurTradeByIdx(index)
                                            : nullptr;
  auto* trade = dynamic_cast<TKUserTrade*>(entry);
  // The new trade is retained before the old one is released, so redrawing the same trade keeps it
  // alive.
  CC_SAFE_RETAIN(trade);
  CC_SAFE_RELEASE(m_drawnTrade);
  m_drawnTrade = trade;
  // All five faces are hidden first; each case below shows at most one.
  for (CCNode* face : {static_cast<CCNode*>(m_emptyBoxLayer), static_cast<CCNode*>(m_sellingBoxLayer),
                       static_cast<CCNode*>(m_selledBoxLayer), static_cast<CCNode*>(m_buyBoxLayer),
                       static_cast<CCNode*>(m_addFriendBuyBoxLayer)}) {
    setShown(face, false);
  }
  switch (getType(entry)) {
    case kFree:
      if (m_emptyBoxTxT != nullptr) {
        // Visitors see a blank text instead of the create tip.
        m_emptyBoxTxT->setString(visiting() ? " " : rawText("marketPopupCreateTip"));
      }
      setShown(m_emptyBoxLayer, true);
      break;
    case kOnSale:
      drawOnSale(trade);
      break;
    case kSold:
      drawSold(trade);
      break;
    case kBuyLock:
      if (m_buyBoxPriceTxT != nullptr) {
        // _onConfirmCashLayer reads the cost back from this label, so it must be drawn before a
        // buy-lock tap.
        m_buyBoxPriceTxT->setString(std::to_string(TradePopup::shared()->getBuyCellPrice()).c_str());
      }
      setShown(m_buyBoxLayer, true);
      break;
    case kFriendLock: {
      setShown(m_addFriendBuyBoxLayer, true);
      TKGameSession* s = session();
      int needed = s != nullptr ? s->nextFBTradeCellFriends() : -1;
      // A session answer of -1, or no session, falls back to 3 friends.
      if (needed == -1) needed = 3;
      if (m_fbTxT != nullptr) {
        m_fbTxT->setString(TKLocalization::sharedLocalization()
                               ->getTextEx("fbNeedFriend", std::to_string(needed).c_str())
                               .c_str());
      }
      break;
    }
    default:
      // An entry of no known kind draws as nothing (no message for players).
      CCLog("market: a stall entry of no known kind at %d", index);
      break;
  }
}

void TradePopupItem::drawOnSale(TKUserTrade* trade) {
  TKItemDefault* row = TKModelRows::item(trade->itemId);
  TKPlayer* me = player();
  if (m_sellingBoxNumTxT != nullptr) {
    m_sellingBoxNumTxT->setString((std::to_string(trade->itemCnt) + "x").c_str());
  }
  setShown(m_sellingBoxCanBuyLayer, false);
  setShown(m_sellingBoxUnLvLayer, false);
  // Below the item's unlock level the level text replaces the price and m_paperSp is hidden. With
  // no row or no player the price face shows.
  if (row != nullptr && me != nullptr && me->level < row->unlock_level) {
    if (m_sellingBoxInfoTxT != nullptr) {
      m_sellingBoxInfoTxT->setString(levelText(row->unlock_level).c_str());
    }
    setShown(m_paperSp, false);
    setShown(m_sellingBoxUnLvLayer, true);
  } else {
    if (m_sellingBoxPriceTxT != nullptr) {
      // The font is reset to 25 on every draw before fitLabelText sets the price.
      m_sellingBoxPriceTxT->setFontSize(25);
      UIUtil::fitLabelText(m_sellingBoxPriceTxT, std::to_string(trade->price), false);
    }
    // m_paperSp shows while the stall's advert runs, over the same 10800 window that
    // TradeInfoPopup uses as kAdRuns.
    setShown(m_paperSp, trade->putAdTime + 10800 - CommUtil::getCurrentTime() > 0);
    setShown(m_sellingBoxCanBuyLayer, true);
  }
  showFrame(m_sellingItemSp, std::to_string(trade->itemId) + ".png");
  TKTradeLayerManager::dealWithTipSpAndLb(trade->itemId, trade->price, trade->itemCnt,
                                          m_discountTipSp);
  setShown(m_sellingBoxLayer, true);
  // Undoes the disabling that drawSold applies on a friend's farm, so a cell drawn again with
  // another entry starts enabled.
  CommUtil::enableSprites(m_sellingBoxLayer);
  if (m_sellingItemSp != nullptr) CommUtil::enableSprite(m_sellingItemSp);
}

void TradePopupItem::drawSold(TKUserTrade* trade) {
  // The sold face's coin icon stands beside the price on both farms; a
  // visitor sees what the stall fetched as well.
  if (m_selledBoxPriceTxT != nullptr) {
    m_selledBoxPriceTxT->setString(std::to_string(trade->price).c_str());
  }
  // On a friend's farm the item image and the on-sale layer are disabled and only "Sold" shows;
  // the buyer is not named.
  if (visiting()) {
    showFrame(m_sellingItemSp, std::to_string(trade->itemId) + ".png");
    if (m_sellingItemSp != nullptr) CommUtil::disableSprite(m_sellingItemSp);
    CommUtil::disableSprites(m_sellingBoxLayer);
    if (m_selledBoxNumTxT != nullptr) m_selledBoxNumTxT->setString(rawText("Sold"));
    setShown(m_selledBoxLayer, true);
    setShown(m_sellingBoxCanBuyLayer, false);
    setShown(m_paperSp, false);
    setShown(m_sellingBoxUnLvLayer, false);
    return;
  }
  // -1 and kNpcBuyer both show the NPC head and the "Bush" text. Any other buyer shows the default
  // portrait with its uid as text.
  if (trade->friendUid == -1 || trade->friendUid == kNpcBuyer) {
    if (m_UidBoxNumTxT != nullptr) m_UidBoxNumTxT->setString(rawText("Bush"));
    showFrame(m_selledBoxImg, "npc_head_img.png");
  } else {
    showFrame(m_selledBoxImg, "defaultUserImg.png");
    if (m_UidBoxNumTxT != nullptr) {
      m_UidBoxNumTxT->setString(std::to_string(trade->friendUid).c_str());
    }
  }
  if (m_selledBoxNumTxT != nullptr) m_selledBoxNumTxT->setString(rawText("Sold"));
  setShown(m_selledBoxLayer, true);
}

void TradePopupItem::fontAction(const std::string& text) {
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccc3(255, 0, 0), 45.0f);
}

void TradePopupItem::onClickBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A tap that ends a far horizontal drag is ignored, so scrolling the list does not act on a
  // stall.
  if (button != nullptr && button->dragFarX) return;
  if (!TradePopup::hasShared()) return;
  // The entry is fetched at tap time rather than taken from the last draw, so it matches the
  // current list.
  CCObject* entry = TradePopup::shared()->getCurTradeByIdx(m_index);
  auto* trade = dynamic_cast<TKUserTrade*>(entry);
  CC_SAFE_RETAIN(trade);
  CC_SAFE_RELEASE(m_tappedTrade);
  m_tappedTrade = trade;
  const int kind = getType(entry);
  // On a friend's farm only on-sale stalls react to a tap.
  if (visiting()) {
    if (kind == kOnSale) buyFromFriend(trade);
    return;
  }
  TKPopupManager* popups = TKPopupManager::shared();
  switch (kind) {
    case kFree:
      // Both dialogs get this cell's index. The info dialog reads it back from the session's trade
      // list.
      popups->showPopup(TradeSelectPopup::shared()->setDataId(m_index), true, nullptr, nullptr,
                        true);
      break;
    case kOnSale:
      popups->showPopup(TradeInfoPopup::shared()->setClickId(m_index), true, nullptr, nullptr,
                        true);
      break;
    case kSold:
      collect(trade);
      break;
    case kBuyLock:
      buyLocked();
      break;
    case kFriendLock:
      openFriendLock();
      break;
    default:
      break;
  }
}

void TradePopupItem::buyFromFriend(TKUserTrade* trade) {
  TKPlayer* me = player();
  TKGameSession* s = session();
  TKItemDefault* row = TKModelRows::item(trade->itemId);
  if (me == nullptr || s == nullptr || row == nullptr) return;
  // The checks run in order: unlock level, storage room, coins. Each failure shows red text and
  // sends nothing.
  if (me->level < row->unlock_level) {
    fontAction(levelText(row->unlock_level));
    return;
  }
  const bool crop = row->type == "crop";
  const int capacity = crop ? me->seedMax : me->materialMax;
  const int load = crop ? s->getCropItemNum() : s->getMaterialItemNum();
  // Example: materialMax 100 with 95 held and an offer of 6 gives 101, so the purchase is refused.
  if (capacity < load + trade->itemCnt) {
    fontAction(rawText("not enough storage"));
    return;
  }
  if (me->coin < trade->price) {
    fontAction(rawText("coinNotEnough"));
    return;
  }
  char image[32];
  // "%d.png" of an int fits in 32 bytes.
  std::snprintf(image, sizeof image, "%d.png", trade->itemId);
  const int tag = UIUtil::flightTag(trade->itemId, trade->itemCnt);
  UIUtil::playRewardAni(screenCentre(), 1, 1.65f, image, 0.5f, 1, "storage", trade->itemCnt, tag,
                        CCCallFuncND::create(this, callfuncND_selector(TradePopupItem::harvestBack),
                                             nullptr),
                        kFlightContainer);
  TKPlayer* shown = TKGameController::shared()->getNeighbor();
  // Whether the friend's advert still runs; it is sent as isAdCell.
  const bool advertised = trade->putAdTime + 10800 - CommUtil::getCurrentTime() > 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "doTrade");
  command->add("dataid", trade->dataId);
  command->add("itemid", trade->itemId);
  command->add("itemcnt", trade->itemCnt);
  command->add("price", trade->price);
  command->add("frienduid", shown != nullptr ? shown->gameuid : 0);
  command->add("isAdCell", advertised ? 1 : 0);
  // The friend's stall shows free at once; when somebody bought it first,
  // the server refuses and the offer comes back on screen. The coins and
  // goods move on the server's answer only.
  CCArray* list = s->friendTradelist;
  // The position is read before updateTradeList changes the list, and the marker after it.
  // onRefused can then check that the slot still holds the marker.
  const int position = indexOf(list, trade);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The objects that the lambdas capture as raw pointers are passed to keep().
  undo->keep(trade);
  undo->keep(list);
  undo->onReply = [](TKNetResult* reply) { buyCallback(reply); };
  s->updateTradeList(trade, -1);
  CCObject* marker = position >= 0 ? list->objectAtIndex(static_cast<unsigned>(position)) : nullptr;
  undo->keep(marker);
  undo->onRefused = [list, position, marker, trade](TKNetResult*) {
    CCLog("market: buying a friend's offer refused: undone");
    putBack(list, position, marker, trade);
    TradePopup::redrawIfShown();
  };
  undo->attachTo(command);
  command->doSend();
  // Redraws at once from the session list, which already shows the stall changed.
  TradePopup::shared()->updateTradeList(nullptr, -1);
}

void TradePopupItem::buyCallback(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  // Without result data nothing changes. Each figure below is applied only when it is present and
  // not negative.
  if (data == nullptr) return;
  TKPlayer* me = player();
  TKGameSession* s = session();
  // The server's figures; a negative one is no purchase and is not taken.
  if (me != nullptr && data->objectForKey("price") != nullptr) {
    const int price = data->valueForKey("price")->intValue();
    if (price >= 0) me->updateCashAndCoin(0, price);
  }
  if (s != nullptr && data->objectForKey("itemid") != nullptr &&
      data->objectForKey("itemcnt") != nullptr) {
    const int count = data->valueForKey("itemcnt")->intValue();
    if (count >= 0) {
      s->updatePackageItemCountById(data->valueForKey("itemid")->getCString(), count);
    }
  }
}

void TradePopupItem::collect(TKUserTrade* trade) {
  TKPlayer* me = player();
  TKGameSession* s = session();
  if (me == nullptr || s == nullptr || trade == nullptr) return;
  // The NPC state is cleared before the list changes. onRefused appends the id back to the "list"
  // string: "3,5" with id 7 gives "3,5,7", and an empty list gives "7".
  const bool npc = s->isNpcBuy(trade->dataId);
  if (npc) s->updateNpcBuyState(trade->dataId);
  const int price = trade->price;
  // The coins move up front as -price; onRefused undoes them with +price.
  me->updateCashAndCoin(0, -price);
  NotifyUtil::shared()->postNotification("TradeShop");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "getTradeReward");
  command->add("dataid", trade->dataId);
  command->add("itemid", trade->itemId);
  command->add("itemcnt", trade->itemCnt);
  command->add("price", price);
  CCArray* list = s->tradelist;
  // Same order as in buyFromFriend: the position before the list changes, the marker after it.
  const int position = indexOf(list, trade);
  s->updateTradeList(trade, -1);
  CCObject* marker = position >= 0 ? list->objectAtIndex(static_cast<unsigned>(position)) : nullptr;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(trade);
  undo->keep(list);
  undo->keep(marker);
  const int dataId = trade->dataId;
  undo->onRefused = [list, position, marker, trade, price, npc, dataId](TKNetResult*) {
    CCLog("market: collecting a stall refused: undone");
    if (TKPlayer* p = player()) p->updateCashAndCoin(0, price);
    TKGameSession* now = session();
    if (npc && now != nullptr && now->npcBuyState != nullptr) {
      const std::string list = now->npcBuyState->valueForKey("list")->getCString();
      const std::string id = std::to_string(dataId);
      now->npcBuyState->setObject(CCString::create(list.empty() ? id : list + "," + id), "list");
    }
    putBack(list, position, marker, trade);
    NotifyUtil::shared()->postNotification("TradeShop");
    TradePopup::redrawIfShown();
  };
  undo->onReply = [price](TKNetResult* reply) {
    // The server's price wins where it differs from the stall's.
    const int paid = replyNumber(reply != nullptr ? reply->getResultData() : nullptr, "price");
    // Example: stall price 50, server pays 40. updateCashAndCoin(0, 10) takes back the 10 credited
    // too much.
    if (paid >= 0 && paid != price) {
      if (TKPlayer* p = player()) p->updateCashAndCoin(0, price - paid);
    }
  };
  undo->attachTo(command);
  command->doSend();
  // 16 bytes hold "100021.png" and its terminator.
  char image[16];
  std::snprintf(image, sizeof image, "%d.png", kCoinItem);
  UIUtil::playRewardAni(screenCentre(), 1, 1.65f, image, 0.5f, 1, "coin", price,
                        UIUtil::flightTag(kCoinItem, price),
                        CCCallFuncND::create(this, callfuncND_selector(TradePopupItem::rewardBack),
                                             nullptr),
                        kFlightContainer);
  TKAudioEngine::shared()->playEffect("LootPickupCoin", false);
  TradePopup::shared()->updateTradeList(nullptr, -1);
}

void TradePopupItem::buyLocked() {
  TKConfirmCashLayer* confirm = TKConfirmCashLayer::shared();
  // With confirmation off, one tap buys.
  if (!TKConfirmCashLayer::needConfirm()) {
    _onConfirmCashLayer();
    return;
  }
  // With confirmation on, a tap while the shared count is 1 buys and resets the count. A first tap
  // at count 0 shows the cashconfirm3 text, animates the buy button (child tag 4) and sets the
  // count to 1. Any other count does nothing.
  if (confirm->getclickTimes() == 1) {
    confirm->setclickTimes(0);
    _onConfirmCashLayer();
    return;
  }
  if (confirm->getclickTimes() == 0) {
    TKShowScrollingText::create(rawText("cashconfirm3"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0),
                                32.0f);
    if (m_buyBoxLayer != nullptr) {
      if (CCNode* button = m_buyBoxLayer->getChildByTag(4)) {
        CommUtil::playScaleBtnAni(button, true, 1.0f, 1.1f, 0.5f);
      }
    }
    confirm->setclickTimes(1);
  }
}

void TradePopupItem::_onConfirmCashLayer() {
  TKPlayer* me = player();
  TKGameSession* s = session();
  if (me == nullptr || s == nullptr) return;
  // The cost is the number that update drew into m_buyBoxPriceTxT; with no label it is 0.
  const int price = m_buyBoxPriceTxT != nullptr ? std::atoi(m_buyBoxPriceTxT->getString()) : 0;
  if (me->points < price) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  // The stall list as it was: a refusal puts it back whole.
  CCArray* before = CCArray::createWithArray(s->tradelist);
  // The friend-cell count is saved with the list, so onRefused restores both.
  const int friendCells = s->fbTradeCellCount;
  // Cash is taken up front; onRefused gives it back with -price.
  me->updateCashAndCoin(price, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "buyTradeCell");
  command->add("cashCost", price);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(before);
  undo->onRefused = [before, friendCells, price](TKNetResult*) {
    CCLog("market: buying a locked stall refused: undone");
    if (TKPlayer* p = player()) p->updateCashAndCoin(-price, 0);
    if (TKGameSession* now = session()) {
      now->tradelist->removeAllObjects();
      now->tradelist->addObjectsFromArray(before);
      now->fbTradeCellCount = friendCells;
    }
    TradePopup::redrawIfShown();
  };
  undo->attachTo(command);
  command->doSend();
  // The new empty cell is added after the send. The snapshot taken for onRefused does not contain
  // it.
  s->addNewTradeCell("empty");
  TradePopup::shared()->updateTradeList(nullptr, -1);
}

void TradePopupItem::openFriendLock() {
  // Without a social login only the login starts. The friend count and the picker wait for a later
  // tap.
  if (!TKUtilies::fbIsLogin()) {
    TKUtilies::fbLogin();
    return;
  }
  TKGameSession* s = session();
  int needed = s != nullptr ? s->nextFBTradeCellFriends() : -1;
  if (needed == -1) needed = 3;
  if (m_fbTxT != nullptr) {
    m_fbTxT->setString(TKLocalization::sharedLocalization()
                           ->getTextEx("fbNeedFriend", std::to_string(needed).c_str())
                           .c_str());
  }
  if (TKWFriendSelectUI* picker = TKWFriendSelectUI::shared()) {
    picker->setType(1);
    TKPopupManager::shared()->pushAndShowPopup(picker, true, nullptr, nullptr);
  }
}

void TradePopupItem::harvestBack(CCNode* node, void*) {
  // Flight end callback: removes the flown node.
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

void TradePopupItem::rewardBack(CCNode* node, void*) {
  if (node != nullptr) node->removeFromParentAndCleanup(true);
  // Also runs the HUD's coin action once the coins have flown.
  if (Gui* gui = Gui::shared()) gui->doTargetAction("coin");
}

}  // namespace TillKeep
