/*
 * Runs the order board popup. One shared instance draws each order from OrderUtil::orders() as a
 * slot and shows the selected order's wanted items with held counts, or, for an order still
 * cooling, a wait panel with a countdown and a speed-up price. Touches pick a slot or toggle an
 * item tip, and the send button completes an order only when every item is held. Discarding an
 * order and paying to speed one up change the local order and cash before the server answers; undo
 * hooks restore them on refusal. m_addNewSuc holds the dataIds of waiting orders: onGameTick
 * counts them down and requests a new order when one runs out, and the reply is redrawn into its
 * slot through onEnterFrame.
 */
#include "View/Dlg/Order/OrderCarLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKItemTipController.h"
#include "Controller/TKNpcManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/OrderUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The single instance that shared() creates. purgePopup and the destructor clear it, so a later
// shared() builds a fresh one.
OrderCarLayer* OrderCarLayer::m_pObjManager = nullptr;

namespace {

// Slot centres come from column i % 3 and row i / 3, so slot 4 sits at (328, 410). kBgY places
// each faint background 60 below its row.
const float kSlotX[3] = {165, 328, 493};
const float kSlotY[3] = {550, 410, 270};
const float kBgY[3] = {490, 350, 210};
// Positions of up to six wanted-item buttons in two rows of three; orderInput uses only the first
// six pieces.
const CCPoint kItemAt[6] = {CCPoint(660, 415), CCPoint(770, 415), CCPoint(880, 415),
                            CCPoint(660, 300), CCPoint(770, 300), CCPoint(880, 300)};
const ccColor3B kBrown = ccc3(92, 64, 23);
// Colour for coin or exp amounts raised by a buff or by the double-reward event.
const ccColor3B kDoubled = ccc3(255, 217, 252);
// The background for slot i has tag kBgTag + i, so onActive can find it and add each one only
// once.
const int kBgTag = 870;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

CCSprite* frameSprite(const std::string& name) {
  return TKTextureController::shared()->createSpriteTryFromSheet(name.c_str());
}

CCLabelTTF* rewardLabel(const std::string& value) {
  CCLabelTTF* label = CCLabelTTF::create(value.c_str(), "SecOrigBB.ttf", 25);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
  return label;
}

// Gives an empty string when the key is missing or not a CCString, so a missing reward shows as
// blank text.
std::string valueOf(CCDictionary* dict, const char* key) {
  auto* value = dynamic_cast<CCString*>(dict->objectForKey(key));
  return value != nullptr ? value->m_sString : std::string();
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

bool doubleActivity() { return TKGlobalActivityController::shared()->isOrderCarDoubleReward(); }

// Picks the visitor for onAddAnimation, whose table covers 1-7, with 0 meaning none. Kinds 1 and 3
// use helpedUid when it is set and 1 otherwise; kind 5 gives 4 (the Banker row) and kind 6 gives
// 7.
int visitorKind(TKUserOrder* order) {
  switch (order->orderType) {
    case 1:
    case 3:
      return order->helpedUid != 0 ? order->helpedUid : 1;
    case 5:
      return 4;
    case 6:
      return 7;
    default:
      return 0;
  }
}

// Reads a reply field as text for atoi. A missing field yields an empty string, which atoi turns
// into 0.
std::string readText(CCDictionary* data, const char* key) {
  const CCString* value = data->valueForKey(key);
  return value != nullptr ? value->m_sString : std::string();
}

}  // namespace

// Counts slot taps for the whole run, and survives purgePopup. While it is zero, onActive shows
// the first-open hint instead of the item panel, and drawSlot skips slot 0's wiggle.
int& OrderCarLayer::orderTapCount() {
  static int count = 0;
  return count;
}

// Builds the board on the first call. Later calls return the same object even after it is closed,
// because closing keeps it.
OrderCarLayer* OrderCarLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new OrderCarLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

OrderCarLayer::OrderCarLayer() {
  setCCBFileName("orderCar.ccbi");
  setPopupTag(2409);
  setClassName("OrderCarLayer");
  // Closed, it keeps its layout and state: the order board's tick counts the
  // waits down and fills arriving orders in while it is hidden.
  setAllowCleanOnClose(false);
  // Owned here through new and released in the destructor. Keys are dataId strings of the orders
  // whose wait the tick watches.
  m_addNewSuc = new CCDictionary();
}

OrderCarLayer::~OrderCarLayer() {
  // Clears the shared pointer only when this object is the shared instance.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_addNewSuc);
  CC_SAFE_RELEASE(m_inputLayer);
  CC_SAFE_RELEASE(m_vipBadge);
  // Releases every layout-bound member; any member never bound is nullptr and is skipped.
  CCNode* members[] = {carbtn,    trashbtn,   energybtn,        m_updateOrderBtn, closedbtn,
                       m_footballBtn, goldsprite, goldLabel,   starsprite,       starLabel,
                       m_cashSp,  m_cashLb,   waitLabel,        timeLabel,        diamondLabel,
                       waitDetailsLabel, titleOrderLabel, animationLayer, formLb, formbg,
                       inputBg};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
}

bool OrderCarLayer::init() { return true; }

// Drops the shared instance's own reference. On any other instance it does nothing.
void OrderCarLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Looks up a bound node by its layout name with a linear scan. An unknown name or an unbound
// member gives nullptr.
CCNode* OrderCarLayer::member(const std::string& name) {
  const std::pair<const char*, CCNode*> members[] = {
      {"carbtn", carbtn},
      {"trashbtn", trashbtn},
      {"energybtn", energybtn},
      {"m_updateOrderBtn", m_updateOrderBtn},
      {"closedbtn", closedbtn},
      {"m_footballBtn", m_footballBtn},
      {"goldsprite", goldsprite},
      {"goldLabel", goldLabel},
      {"starsprite", starsprite},
      {"starLabel", starLabel},
      {"m_cashSp", m_cashSp},
      {"m_cashLb", m_cashLb},
      {"waitLabel", waitLabel},
      {"timeLabel", timeLabel},
      {"diamondLabel", diamondLabel},
      {"waitDetailsLabel", waitDetailsLabel},
      {"titleOrderLabel", titleOrderLabel},
      {"animationLayer", animationLayer},
      {"formLb", formLb},
      {"formbg", formbg},
      {"inputBg", inputBg},
  };
  for (const auto& m : members) {
    if (name == m.first) return m.second;
  }
  return nullptr;
}

bool OrderCarLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  // Only names aimed at this object are bound; an unknown name falls to the final else and returns
  // false.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "carbtn") bindRetainedMember(carbtn, node);
  else if (n == "trashbtn") bindRetainedMember(trashbtn, node);
  else if (n == "energybtn") bindRetainedMember(energybtn, node);
  else if (n == "m_updateOrderBtn") bindRetainedMember(m_updateOrderBtn, node);
  else if (n == "closedbtn") bindRetainedMember(closedbtn, node);
  else if (n == "m_footballBtn") bindRetainedMember(m_footballBtn, node);
  else if (n == "goldsprite") bindRetainedMember(goldsprite, node);
  else if (n == "goldLabel") bindRetainedMember(goldLabel, node);
  else if (n == "starsprite") bindRetainedMember(starsprite, node);
  else if (n == "starLabel") bindRetainedMember(starLabel, node);
  else if (n == "m_cashSp") bindRetainedMember(m_cashSp, node);
  else if (n == "m_cashLb") bindRetainedMember(m_cashLb, node);
  else if (n == "waitLabel") bindRetainedMember(waitLabel, node);
  else if (n == "timeLabel") bindRetainedMember(timeLabel, node);
  else if (n == "diamondLabel") bindRetainedMember(diamondLabel, node);
  else if (n == "waitDetailsLabel") bindRetainedMember(waitDetailsLabel, node);
  else if (n == "titleOrderLabel") bindRetainedMember(titleOrderLabel, node);
  else if (n == "animationLayer") bindRetainedMember(animationLayer, node);
  else if (n == "formLb") bindRetainedMember(formLb, node);
  else if (n == "formbg") bindRetainedMember(formbg, node);
  else if (n == "inputBg") bindRetainedMember(inputBg, node);
  else return false;
  return true;
}

SEL_MenuHandler OrderCarLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler OrderCarLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  // Resolves the five control handlers named in the layout; any other name or target gives
  // nullptr.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCarClick") return cccontrol_selector(OrderCarLayer::onCarClick);
  if (n == "onTrashClick") return cccontrol_selector(OrderCarLayer::onTrashClick);
  if (n == "onEnergyClick") return cccontrol_selector(OrderCarLayer::onEnergyClick);
  if (n == "onClosedClick") return cccontrol_selector(OrderCarLayer::onClosedClick);
  if (n == "onFootballClick") return cccontrol_selector(OrderCarLayer::onFootballClick);
  return nullptr;
}

// Runs after the layout loads. It creates the item layer and the VIP badge only once, since later
// calls find them set, and fixes the draw order.
void OrderCarLayer::initialize() {
  m_selected = 0;
  CCNode* root = getDisplyObject();
  if (root == nullptr) return;
  // Item buttons go on their own layer, so orderInput and selectSlot can clear them all in one
  // call. It is retained to match the destructor's release.
  if (m_inputLayer == nullptr) {
    m_inputLayer = CCLayer::create();
    m_inputLayer->retain();
    m_inputLayer->setPosition(CCPoint(0, 0));
    root->addChild(m_inputLayer, 2);
  }
  if (m_vipBadge == nullptr) {
    m_vipBadge = frameSprite("isvip.png");
    m_vipBadge->retain();
    m_vipBadge->setPosition(CCPoint(770, 440));
    m_vipBadge->setVisible(false);
    root->addChild(m_vipBadge, 2);
  }
  if (carbtn != nullptr) carbtn->setZOrder(2);
  // The speed-up button stands on the items' panel, not behind it.
  if (energybtn != nullptr) energybtn->setZOrder(2);
  if (inputBg != nullptr) inputBg->setZOrder(1);
  if (timeLabel != nullptr) timeLabel->setZOrder(1);
  if (waitDetailsLabel != nullptr) waitDetailsLabel->setZOrder(1);
  if (animationLayer != nullptr) animationLayer->setZOrder(0);
  // The football event does not run in this game.
  show(m_footballBtn, false);
  if (m_footballBtn != nullptr) m_footballBtn->setEnabled(false);
}

// Gives null for any index outside the current order list or for an entry that is not an order, so
// every caller must check.
TKUserOrder* OrderCarLayer::orderAt(int index) {
  CCArray* list = OrderUtil::orders();
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) return nullptr;
  return dynamic_cast<TKUserOrder*>(list->objectAtIndex(index));
}

TKUserOrder* OrderCarLayer::selectedOrder() { return orderAt(m_selected); }

// Each opening rebuilds the board. Backgrounds are added once per slot, the selection resets to
// slot 0, and the slots are redrawn from the current order list.
void OrderCarLayer::onActive() {
  CCNode* root = getDisplyObject();
  if (m_updateOrderBtn != nullptr) m_updateOrderBtn->resetState(1.0f);
  if (root != nullptr) {
    for (int i = 0; i < kSlots; ++i) {
      if (root->getChildByTag(kBgTag + i) != nullptr) continue;
      CCSprite* bg = frameSprite("order2.png");
      bg->setPosition(CCPoint(kSlotX[i % 3], kBgY[i / 3]));
      bg->setOpacity(90);
      root->addChild(bg, -1, kBgTag + i);
    }
  }
  if (titleOrderLabel != nullptr) UIUtil::fitLabelText(titleOrderLabel, text("orderBuild"), false);
  m_selected = 0;
  // No arrival is pending at opening; onEnterFrame returns early until buySuccess or addSuccess
  // sets these.
  m_arrived = -1;
  m_arrival = false;
  m_openedOnce = true;
  CCArray* list = OrderUtil::orders();
  // The number of orders to draw, capped at kSlots before any drawing.
  m_slotCount = list != nullptr ? static_cast<int>(list->count()) : 0;
  // Slots still waiting (or whose wait ended while the game was closed) are
  // the tick's to fill.
  for (int i = 0; i < std::min(m_slotCount, kSlots); ++i) {
    TKUserOrder* order = orderAt(i);
    // Keyed by the dataId's text, so adding an order that is already watched just replaces its
    // entry.
    if (order != nullptr && order->coolTime > 0 && order->orderInput.empty() &&
        m_addNewSuc != nullptr) {
      m_addNewSuc->setObject(CCInteger::create(order->dataId), std::to_string(order->dataId));
    }
  }
  if (carbtn != nullptr) {
    // Saves the send button's laid-out scale, which onCarClick and onClosedClick restore after its
    // pulse.
    m_carScaleX = carbtn->getScaleX();
    m_carScaleY = carbtn->getScaleY();
    carbtn->setEnabled(!TKNpcManager::shared()->getisLeaving());
  }
  // Runs before the slots are drawn; itemEnough reads the orders directly and does not need the
  // views.
  updateSendBtnTwink();
  if (m_slotCount > 0) {
    m_slotCount = std::min(m_slotCount, kSlots);
    orderOutput();
    // Before the first slot tap, the item panels stay hidden and only the first-open hint is
    // shown.
    if (orderTapCount() != 0) {
      orderInput();
    } else {
      for (CCNode* node : {static_cast<CCNode*>(animationLayer), formbg,
                           static_cast<CCNode*>(formLb), static_cast<CCNode*>(goldsprite),
                           static_cast<CCNode*>(goldLabel), static_cast<CCNode*>(starLabel),
                           static_cast<CCNode*>(starsprite), static_cast<CCNode*>(trashbtn),
                           energybtn, static_cast<CCNode*>(carbtn),
                           static_cast<CCNode*>(m_cashSp), static_cast<CCNode*>(m_cashLb)}) {
        show(node, false);
      }
      show(waitDetailsLabel, true);
      if (waitDetailsLabel != nullptr) waitDetailsLabel->setString(text("orderCarfirstOpen"));
    }
  } else {
    // With no orders, the wait panel's parts are hidden and the item panel's parts shown. On a
    // first opening the hint label is then shown again on top.
    mHideWaitPanel();
    if (orderTapCount() == 0 && waitDetailsLabel != nullptr) {
      show(waitDetailsLabel, true);
      waitDetailsLabel->setString(text("orderCarfirstOpen"));
    }
  }
  if (closedbtn != nullptr) closedbtn->setEnabled(true);
  // Removes any item tip left from the last opening and resets the tip tag.
  hideTip();
}

void OrderCarLayer::onClose() {}

// Draws order i as a sprite picked by its kind (order<type>.png), with coin, exp and extra reward
// rows. It replaces any earlier sprite with the same tag and appends the view to m_views. Callers
// must clear or splice m_views so that m_views[i] stays slot i.
void OrderCarLayer::drawSlot(int i, TKUserOrder* order) {
  CCNode* root = getDisplyObject();
  if (root == nullptr || order == nullptr) return;
  OrderType view;
  view.index = i;
  view.slot = frameSprite("order" + std::to_string(order->orderType) + ".png");
  CCSprite* slot = view.slot;
  const CCSize size = slot->getContentSize();
  const float W = size.width, H = size.height;
  if (doubleActivity()) {
    CCSprite* tip = frameSprite("doubleRewardTip.png");
    const CCSize t = tip->getContentSize();
    // Puts the badge at the slot's upper right. For a 200x100 slot and a 40x20 tip it lands at
    // (183.6, 79.2).
    tip->setPosition(CCPoint((W - t.width / 2) * 1.02f, (H - t.height / 2) * 0.88f));
    slot->addChild(tip);
  }
  // Scaling and rotation in mpublicAction pivot about this anchor near the top edge.
  slot->setAnchorPoint(CCPoint(0.5f, 0.9f));
  slot->setPosition(CCPoint(kSlotX[i % 3], kSlotY[i / 3]));
  // Removes the earlier sprite for this slot together with its children, so redraws do not stack.
  if (CCNode* old = root->getChildByTag(kSlotTag + i)) old->removeFromParentAndCleanup(true);
  root->addChild(slot, 0, kSlotTag + i);
  // An order whose output has been cleared, as a discard does, gets no reward rows.
  if (!order->orderOutput.empty()) {
    CCDictionary* out = OrderUtil::getOneOrderOutput(order->orderOutput);
    view.coin = rewardLabel(valueOf(out, "coin"));
    view.exp = rewardLabel(valueOf(out, "exp"));
    view.coin->setAnchorPoint(CCPoint(0, 0.5f));
    view.exp->setAnchorPoint(CCPoint(0, 0.5f));
    view.coin->setPosition(CCPoint(W / 3, H / 1.5f));
    view.exp->setPosition(CCPoint(W / 3, H / 2.5f));
    if (OrderUtil::buffActive(1) || doubleActivity()) view.coin->setColor(kDoubled);
    if (OrderUtil::buffActive(2) || doubleActivity()) view.exp->setColor(kDoubled);
    slot->addChild(view.coin);
    slot->addChild(view.exp);
    // Icons line up right of the wider of the two amounts, plus 12. With coin 40 wide and exp 60
    // wide on a 150-wide slot, they sit at x = 50 + 60 + 12 = 122.
    const float right =
        W / 3 + std::max(view.coin->getContentSize().width, view.exp->getContentSize().width) + 12;
    CCSprite* coinIcon = frameSprite("100021.png");
    coinIcon->setScale(0.4f);
    coinIcon->setPosition(CCPoint(right, H / 1.5f));
    slot->addChild(coinIcon);
    CCSprite* expIcon = frameSprite("100022.png");
    expIcon->setScale(0.4f);
    expIcon->setPosition(CCPoint(right, H / 2.5f));
    slot->addChild(expIcon);
    // The extra reward always reads one unit.
    view.extra = rewardLabel("1");
    view.extra->setAnchorPoint(CCPoint(0, 0.5f));
    view.extra->setPosition(CCPoint(W / 3, H / 6));
    slot->addChild(view.extra);
    CCSprite* extraIcon = frameSprite("randomTicket.png");
    extraIcon->setScale(1.2f);
    extraIcon->setPosition(CCPoint(W / 3 + view.extra->getContentSize().width + 16, H / 6));
    // Kind 5 shows sprite 100020 instead of the ticket, smaller and at three fifths of the slot's
    // width.
    if (order->orderType == 5) {
      extraIcon->setDisplayFrame(
          TKTextureController::shared()->createSpriteFrameTryFromSheet("100020.png"));
      extraIcon->setScale(0.3f);
      extraIcon->setPositionX(W * 3 / 5);
    }
    slot->addChild(extraIcon);
    // Kind 1 pays nothing more; the football reward's event does not run.
    const bool extraShown = order->orderType != 1 && order->orderType != 6;
    view.extra->setVisible(extraShown);
    extraIcon->setVisible(extraShown);
    // Only the first slot fills the shared reward labels and wiggles, matching the selection reset
    // to slot 0.
    if (i == 0) {
      showRewards(order);
      if (orderTapCount() != 0) mpublicAction(slot);
    }
  }
  // A check mark appears when every wanted item is held. A cooling slot never keeps it, because
  // its children are wiped below.
  if (itemEnough(i, false)) {
    view.check = frameSprite("checkMark.png");
    view.check->setPosition(CCPoint(W / 1.1f, H / 3));
    slot->addChild(view.check);
  }
  // A cooling order keeps none of the above. Its children are removed and the view's pointers are
  // nulled so nothing refers to freed labels, then the sprite shows a clock.
  if (order->coolTime > 0) {
    slot->removeAllChildrenWithCleanup(true);
    view.coin = view.exp = view.extra = nullptr;
    view.check = nullptr;
    slot->setDisplayFrame(TKTextureController::shared()->createSpriteFrameTryFromSheet("clock.png"));
  }
  m_views.push_back(view);
}

// Fills the panel's coin, exp and points labels from the order's output; points show 1 when the
// output has none.
void OrderCarLayer::showRewards(TKUserOrder* order) {
  CCDictionary* out = OrderUtil::getOneOrderOutput(order->orderOutput);
  if (goldLabel != nullptr) {
    goldLabel->setString(valueOf(out, "coin").c_str());
    goldLabel->setColor(OrderUtil::buffActive(1) || doubleActivity() ? kDoubled : kBrown);
  }
  if (starLabel != nullptr) {
    starLabel->setString(valueOf(out, "exp").c_str());
    starLabel->setColor(OrderUtil::buffActive(2) || doubleActivity() ? kDoubled : kBrown);
  }
  const std::string points = valueOf(out, "points");
  if (m_cashLb != nullptr) m_cashLb->setString(points.empty() ? "1" : points.c_str());
}

// Rebuilds every view in slot order, so m_views[i] is slot i. mHideWaitPanel leaves the item panel
// showing once drawing ends.
void OrderCarLayer::orderOutput() {
  m_views.clear();
  for (int i = 0; i < m_slotCount; ++i) {
    mHideWaitPanel();
    drawSlot(i, orderAt(i));
  }
}

// Replaces the visitor shown on the panel. Kinds 1-7 index the table below, with kind 1 as its
// first row; any other kind leaves an empty node and a blank origin text.
void OrderCarLayer::onAddAnimation(int kind) {
  if (animationLayer == nullptr) return;
  animationLayer->removeAllChildrenWithCleanup(true);
  struct Visitor {
    const char* skeleton;
    int state;
    float y, sx, sy;
    const char* place;
  };
  static const Visitor visitors[] = {
      {"Girl", 1, -80, -1.2f, 1.2f, "carNeighbor"},
      {"Girl_Blue", 3, -110, -1.2f, 1.2f, "carNeighbor"},
      {"man", 17, -70, -1.2f, 1.2f, "carSchool"},
      {"Banker", 3, -100, -1.2f, 1.2f, "carBank"},
      {"ShowMan", 3, -80, 1.2f, 1.2f, "carCircus"},
      {"Man_UI", 3, -70, -0.4f, 0.4f, "carNeighbor"},
      {"FootballBaby", 3, -70, 1, 1, "from_worldCup"},
  };
  std::string from;
  if (kind >= 1 && kind <= 7) {
    const Visitor& v = visitors[kind - 1];
    TKNpcSpinNode* node = TKNpcSpinNode::create();
    node->init(v.skeleton, v.state, true, nullptr);
    node->setPosition(CCPoint(0, v.y));
    node->setScaleX(v.sx);
    node->setScaleY(v.sy);
    animationLayer->addChild(node);
    // Kind 7's place text is shown as it is; every other kind is wrapped in the carComeFrom
    // phrase.
    from = kind == 7 ? std::string(text(v.place))
                     : TKLocalization::sharedLocalization()->getTextEx("carComeFrom", text(v.place));
  } else {
    animationLayer->addChild(CCNode::create());
  }
  if (formLb != nullptr) formLb->setString(from.c_str());
}

// Builds one button per wanted item of the selected order from id:count pieces. For example,
// "100:3,200:1" gives buttons tagged 1 and 2 that read held / 3 and held / 1. With no selected
// order or no input, the wait panel shows instead.
void OrderCarLayer::orderInput() {
  if (m_inputLayer == nullptr) return;
  // The old buttons are about to be freed, so the pending touched item is dropped first.
  m_touchedItem = nullptr;
  m_inputLayer->removeAllChildrenWithCleanup(true);
  TKUserOrder* order = selectedOrder();
  if (order == nullptr || order->orderInput.empty()) {
    mShowWaitPanel();
    return;
  }
  const bool cash = order->orderType == 5;
  show(m_cashSp, cash);
  show(m_cashLb, cash);
  std::vector<std::string> pieces;
  CommUtil::splitStr(order->orderInput, ",", pieces);
  TKGameSession* s = session();
  const int kind = visitorKind(order);
  for (size_t j = 0; j < pieces.size() && j < 6; ++j) {
    std::vector<std::string> parts;
    CommUtil::splitStr(pieces[j], ":", parts);
    // A piece without a count is skipped, but j still advances, which leaves a gap in the button
    // positions.
    if (parts.size() < 2) continue;
    // Redrawn for each valid piece; each call clears the animation layer first, so only one
    // visitor remains.
    if (kind != 0) onAddAnimation(kind);
    CCNode* button = CCNode::create();
    button->setContentSize(CCSize(90, 90));
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    button->setPosition(CCPoint(kItemAt[j].x, kItemAt[j].y - 20));
    // The tag is the piece index plus one; onInputBtn subtracts one to find the piece for the tip.
    button->setTag(static_cast<int>(j) + 1);
    m_inputLayer->addChild(button);
    CCSprite* icon = frameSprite(parts[0] + ".png");
    icon->setPosition(CCPoint(45, 52));
    button->addChild(icon);
    const int need = std::atoi(parts[1].c_str());
    const int held = s != nullptr ? s->getItemCountInPackageById(parts[0]) : 0;
    CCLabelTTF* needed = rewardLabel("/ " + std::to_string(need));
    needed->setScale(0.75f);
    needed->setAnchorPoint(CCPoint(0, 0.5f));
    needed->setPosition(CCPoint(45, 14));
    button->addChild(needed);
    // The held count is right-aligned just left of x 45 and the needed count left-aligned at 45,
    // so together they read "2 / 5".
    CCLabelTTF* have = CCLabelTTF::create(std::to_string(held).c_str(), "SecOrigBB.ttf", 25,
                                          CCSize(60, 40), kCCTextAlignmentRight);
    have->setScale(0.75f);
    have->setAnchorPoint(CCPoint(1, 0.5f));
    have->setPosition(CCPoint(42, 14));
    button->addChild(have);
    if (s != nullptr && s->packageItemIsEnough(parts[0], need)) {
      // At the picture's corner, clear of the counts below it.
      CCSprite* check = frameSprite("checkMark.png");
      check->setScale(0.75f);
      check->setPosition(CCPoint(78, 48));
      button->addChild(check, 1);
      UIUtil::standardLabelTTF(have, "SecOrigBB.ttf", kBrown);
    } else {
      have->setColor(ccc3(255, 0, 0));
    }
  }
}

// Shows the cooling view: the item and cash parts are hidden, the countdown, speed-up and wait
// texts shown, and the VIP badge shown only for a VIP session.
void OrderCarLayer::mShowWaitPanel() {
  for (CCNode* node : {static_cast<CCNode*>(carbtn), static_cast<CCNode*>(trashbtn),
                       static_cast<CCNode*>(goldLabel), static_cast<CCNode*>(starLabel),
                       static_cast<CCNode*>(goldsprite), static_cast<CCNode*>(starsprite), formbg,
                       static_cast<CCNode*>(formLb), static_cast<CCNode*>(animationLayer),
                       static_cast<CCNode*>(m_cashSp), static_cast<CCNode*>(m_cashLb)}) {
    show(node, false);
  }
  for (CCNode* node : {static_cast<CCNode*>(timeLabel), energybtn,
                       static_cast<CCNode*>(waitLabel), static_cast<CCNode*>(diamondLabel),
                       static_cast<CCNode*>(waitDetailsLabel)}) {
    show(node, true);
  }
  if (waitLabel != nullptr) UIUtil::fitLabelText(waitLabel, text("order_waitTime"), false);
  if (waitDetailsLabel != nullptr) waitDetailsLabel->setString(text("order_waitInfo"));
  TKGameSession* s = session();
  show(m_vipBadge, s != nullptr && s->vip != nullptr && s->vip->isVip());
}

// Reverses mShowWaitPanel, except that the cash parts are left alone; callers set them by order
// kind.
void OrderCarLayer::mHideWaitPanel() {
  for (CCNode* node : {static_cast<CCNode*>(carbtn), static_cast<CCNode*>(trashbtn),
                       static_cast<CCNode*>(goldLabel), static_cast<CCNode*>(starLabel),
                       static_cast<CCNode*>(goldsprite), static_cast<CCNode*>(starsprite), formbg,
                       static_cast<CCNode*>(formLb), static_cast<CCNode*>(animationLayer)}) {
    show(node, true);
  }
  for (CCNode* node : {static_cast<CCNode*>(timeLabel), energybtn,
                       static_cast<CCNode*>(waitLabel), static_cast<CCNode*>(diamondLabel),
                       static_cast<CCNode*>(waitDetailsLabel), static_cast<CCNode*>(m_vipBadge)}) {
    show(node, false);
  }
}

// Returns true when every id:count piece of the order's input is held. Each short piece is
// recorded as id to missing amount, so needing 5 with 2 held records 3. With showShortage, the
// board closes and the warning popup lists them. A missing order, session or input gives false.
bool OrderCarLayer::itemEnough(int index, bool showShortage) {
  TKUserOrder* order = orderAt(index);
  TKGameSession* s = session();
  if (order == nullptr || s == nullptr || order->orderInput.empty()) return false;
  CCDictionary* missing = CCDictionary::create();
  std::vector<std::string> pieces;
  CommUtil::splitStr(order->orderInput, ",", pieces);
  for (const std::string& piece : pieces) {
    std::vector<std::string> parts;
    CommUtil::splitStr(piece, ":", parts);
    if (parts.size() < 2) continue;
    const int need = std::atoi(parts[1].c_str());
    if (s->packageItemIsEnough(parts[0], need)) continue;
    const int held = s->getItemCountInPackageById(parts[0]);
    missing->setObject(CCString::create(std::to_string(need - held)), parts[0]);
  }
  if (missing->count() == 0) return true;
  if (showShortage) {
    onClosedClick(nullptr, 0);
    TKWarnLayer::shared()->show(building, missing, true, false);
  }
  return false;
}

void OrderCarLayer::updateSendBtnEnable(bool enable) {
  if (carbtn != nullptr) carbtn->setEnabled(enable);
}

// Restarts the pulse only when the selected order can be sent. A disabled button is left
// untouched.
void OrderCarLayer::updateSendBtnTwink() {
  if (carbtn == nullptr || !carbtn->isEnabled()) return;
  carbtn->stopAllActions();
  carbtn->setScale(1.0f);
  if (itemEnough(m_selected, false)) CommUtil::twinkSprite(carbtn, 0.5f, 1.2f);
}

// Returns the index in m_views of the slot under a world point, or -1, with earlier slots winning
// on overlap. Slot bounds are in root space, so the point is converted there first.
int OrderCarLayer::slotAt(const CCPoint& world) {
  CCNode* root = getDisplyObject();
  if (root == nullptr) return -1;
  const CCPoint local = root->convertToNodeSpace(world);
  for (size_t i = 0; i < m_views.size(); ++i) {
    if (m_views[i].slot != nullptr && m_views[i].slot->boundingBox().containsPoint(local)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Returns the item button under the point, or nullptr; buttons are the direct children of
// m_inputLayer.
CCNode* OrderCarLayer::itemAt(const CCPoint& world) {
  if (m_inputLayer == nullptr || m_inputLayer->getChildren() == nullptr) return nullptr;
  const CCPoint local = m_inputLayer->convertToNodeSpace(world);
  for (unsigned int i = 0; i < m_inputLayer->getChildrenCount(); ++i) {
    auto* item = dynamic_cast<CCNode*>(m_inputLayer->getChildren()->objectAtIndex(i));
    if (item != nullptr && item->boundingBox().containsPoint(local)) return item;
  }
  return nullptr;
}

void OrderCarLayer::hideTip() {
  if (CCNode* root = getDisplyObject()) TKItemTipController::shared()->disableItemTip(root);
  // -1 means no tip is shown; onInputBtn compares this value with a button's tag.
  m_tipTag = -1;
}

// Toggles the tip for a wanted item. Tapping the button whose tip is already shown hides it;
// otherwise the tip shows the piece's id (the text before ':') above the button.
void OrderCarLayer::onInputBtn(CCNode* sender) {
  CCNode* root = getDisplyObject();
  TKUserOrder* order = selectedOrder();
  if (sender == nullptr || root == nullptr || order == nullptr) return;
  if (sender->getTag() == m_tipTag) {
    hideTip();
    return;
  }
  std::vector<std::string> pieces;
  CommUtil::splitStr(order->orderInput, ",", pieces);
  const int piece = sender->getTag() - 1;
  if (piece < 0 || piece >= static_cast<int>(pieces.size())) return;
  m_tipTag = sender->getTag();
  const float s = root->getScale();
  // The offset grows with the root's scale, so the tip keeps its place above the button when the
  // board is scaled.
  const CCPoint at = sender->getParent()->convertToWorldSpace(sender->getPosition()) +
                     CCPoint(-10 * s, 150 * s);
  TKItemTipController::shared()->addItemTip(root, at,
                                            pieces[piece].substr(0, pieces[piece].find(':')), false);
}

// Always claims the touch, so moved and ended events follow. A slot hit selects that slot, presses
// it to 0.8, raises it above its neighbours and counts a tap.
bool OrderCarLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (touch == nullptr) return true;
  // A touch on an item is the item's (its tip toggles when it ends there);
  // any other touch first takes a shown tip away.
  m_touchedItem = itemAt(touch->getLocation());
  if (m_touchedItem != nullptr) return true;
  hideTip();
  const int hit = slotAt(touch->getLocation());
  if (hit < 0) return true;
  // The selection is fixed here; ccTouchEnded passes m_selected, not the slot under the release.
  m_selected = hit;
  m_pressed = hit;
  OrderType& view = m_views[hit];
  view.slot->setZOrder(1);
  view.slot->stopAllActions();
  view.slot->setScale(1.0f);
  view.slot->setRotation(0);
  view.slot->runAction(CCScaleTo::create(0.15f, 0.8f));
  view.touched = true;
  view.pressedInside = true;
  ++orderTapCount();
  return true;
}

// Tracks the pressed slot. Leaving it restores full size and coming back presses it again; the
// slot is raised only while pressed inside.
void OrderCarLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch == nullptr || m_pressed < 0 || m_pressed >= static_cast<int>(m_views.size())) return;
  OrderType& view = m_views[m_pressed];
  const bool inside = slotAt(touch->getLocation()) == m_pressed;
  if (!inside && view.pressedInside) {
    view.slot->stopAllActions();
    view.slot->setScale(1.0f);
    view.pressedInside = false;
  } else if (inside && !view.pressedInside) {
    view.slot->runAction(CCScaleTo::create(0.15f, 0.8f));
    view.pressedInside = true;
  }
  view.slot->setZOrder(view.pressedInside ? 1 : 0);
}

// An item touch toggles its tip only when it ends on the same button. A slot release must land on
// a slot whose touched flag is set, and it then selects the slot chosen when the touch began.
void OrderCarLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
  m_pressed = -1;
  if (touch == nullptr) return;
  if (m_touchedItem != nullptr) {
    CCNode* item = m_touchedItem;
    m_touchedItem = nullptr;
    if (itemAt(touch->getLocation()) == item) onInputBtn(item);
    return;
  }
  const int hit = slotAt(touch->getLocation());
  if (hit < 0 || !m_views[hit].touched) return;
  m_views[hit].slot->setZOrder(0);
  m_views[hit].slot->stopAllActions();
  m_views[hit].slot->setScale(1.0f);
  selectSlot(m_selected);
}

// Pops and wobbles a slot. Scale goes 0.8 → 1.0 → 0.9, then the reverse 0.9 → 1.0 → 0.8, so the
// slot ends at 0.8. At the same time it turns 10 degrees and back, then 3 and back, in a random
// direction, and ends at 0.
void OrderCarLayer::mpublicAction(CCNode* node) {
  if (node == nullptr) return;
  node->stopAllActions();
  node->setScale(0.8f);
  node->setRotation(0);
  CCActionInterval* grow = CCSequence::create(CCScaleBy::create(0.15f, 1.25f),
                                              CCScaleBy::create(0.13f, 0.9f), nullptr);
  CCActionInterval* back = grow->reverse();
  const float d = std::rand() % 2 == 1 ? -1.0f : 1.0f;
  CCActionInterval* turn = CCSequence::create(
      CCRotateBy::create(0.3f, 10 * d), CCDelayTime::create(0.3f), CCRotateBy::create(0.3f, -10 * d),
      CCRotateBy::create(0.2f, -3 * d), CCDelayTime::create(0.2f), CCRotateBy::create(0.3f, 3 * d),
      nullptr);
  // If reverse gives nullptr, the scale runs only forward.
  CCActionInterval* scale = back != nullptr ? CCSequence::create(grow, back, nullptr) : grow;
  node->runAction(CCSpawn::create(scale, turn, nullptr));
}

// Makes a slot current and redraws the panel for it. A ready order (coolTime below 1) shows
// rewards, cash parts for kind 5, item buttons and the send pulse. A cooling order shows the wait
// panel and its countdown. Both wiggle the slot.
void OrderCarLayer::selectSlot(int index) {
  m_selected = index;
  m_touchedItem = nullptr;
  if (m_inputLayer != nullptr) m_inputLayer->removeAllChildrenWithCleanup(true);
  if (animationLayer != nullptr) animationLayer->removeAllChildrenWithCleanup(true);
  TKUserOrder* order = selectedOrder();
  if (order == nullptr) return;
  if (order->coolTime < 1) {
    showRewards(order);
    const bool cash = order->orderType == 5;
    mHideWaitPanel();
    show(m_cashSp, cash);
    show(m_cashLb, cash);
    if (index < static_cast<int>(m_views.size())) mpublicAction(m_views[index].slot);
    if (m_updateOrderBtn != nullptr) m_updateOrderBtn->resetState(1.0f);
    orderInput();
    updateSendBtnTwink();
  } else {
    mShowWaitPanel();
    if (index < static_cast<int>(m_views.size())) mpublicAction(m_views[index].slot);
    showWait(order);
  }
}

void OrderCarLayer::showWait(TKUserOrder* order) {
  if (order == nullptr || order->coolTime < 1) return;
  const int rest = order->coolTime - CommUtil::getCurrentTime();
  // Negative time left shows as zero, though the price still uses the raw value.
  if (timeLabel != nullptr) timeLabel->setString(CommUtil::getClockTimeString2(std::max(0, rest)).c_str());
  if (diamondLabel != nullptr) {
    diamondLabel->setString(("x" + std::to_string(speedUpPrice(rest))).c_str());
  }
  // The tick counts the wait down and asks for the next order when it is over.
  if (m_addNewSuc != nullptr) {
    m_addNewSuc->setObject(CCInteger::create(order->dataId), std::to_string(order->dataId));
  }
}

// Sends the selected order. The pulse stops and the button's scale returns, then sending stops if
// any item is short (itemEnough shows the warning) or the player's last-seed check holds.
// Otherwise the board closes, OrderUtil completes the order held in selectTab, and the truck
// leaves.
void OrderCarLayer::onCarClick(CCObject*, unsigned int) {
  engine2d::extension::TKDevice::onUMEvent("Level7", "Level7_4");
  if (carbtn != nullptr) {
    carbtn->stopAllActions();
    carbtn->setScaleX(m_carScaleX);
    carbtn->setScaleY(m_carScaleY);
  }
  // Stored in OrderUtil before any check, so it holds the last tried order even when sending
  // stops.
  OrderUtil::selectTab = selectedOrder();
  if (OrderUtil::selectTab == nullptr) return;
  if (!itemEnough(m_selected, true)) return;
  // Parses the wanted items into a dictionary for the last-seed check.
  CCDictionary* items = OrderUtil::getOneOrderOutput(OrderUtil::selectTab->orderInput);
  TKPlayer* me = player();
  if (me != nullptr && me->isLastSeed(building, items)) return;
  onClosedClick(nullptr, 0);
  OrderUtil::doCompleteAction(nullptr, 0);
  TKNpcManager::shared()->truckLeave();
}

// Seconds a discarded slot waits: kRefillWait, or for a VIP, kRefillWait less 60 per unit of VIP
// function 5, floored at 0.
int OrderCarLayer::getNeedTime() {
  TKGameSession* s = session();
  if (s == nullptr || s->vip == nullptr || !s->vip->isVip()) return kRefillWait;
  return std::max(0, kRefillWait - 60 * s->vip->getFuncMax(5));
}

// Price rises by one for each started kSpeedUpStep seconds, with 1 as the minimum. 2.5 steps left
// costs 3, and zero or negative time costs 1.
int OrderCarLayer::speedUpPrice(int rest) {
  const float steps = std::ceil(static_cast<float>(rest) / static_cast<float>(kSpeedUpStep));
  return std::max(1, static_cast<int>(steps));
}

namespace {

// Builds the fields every order request shares: the order's kind and dataId plus board-wide values
// from OrderUtil.
TKNetCommand* orderCommand(const char* name, TKUserOrder* order) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand(name);
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  command->add("order_input", OrderUtil::order_input_all()->getCString());
  command->add("ore_order_count", OrderUtil::ore_order_count());
  command->add("points_order_count", OrderUtil::points_order_count());
  return command;
}

}  // namespace

// Discards the selected order at once. Input and output are cleared, the slot turns into a clock
// waiting getNeedTime seconds, and the board is told to refresh, before OrderDelete goes to the
// server. An order with no input is ignored.
void OrderCarLayer::onTrashClick(CCObject*, unsigned int) {
  TKUserOrder* order = selectedOrder();
  if (order == nullptr || order->orderInput.empty()) return;
  engine2d::extension::TKDevice::onUMEvent("Level7", "Level7_1");
  // What the refusal puts back.
  const std::string input = order->orderInput;
  const std::string output = order->orderOutput;
  const int coolBefore = order->coolTime;
  order->orderInput.clear();
  order->orderOutput.clear();
  order->coolTime = CommUtil::getCurrentTime() + getNeedTime();
  NotifyUtil::shared()->postNotification("Board");
  if (m_selected < static_cast<int>(m_views.size()) && m_views[m_selected].slot != nullptr) {
    CCSprite* slot = m_views[m_selected].slot;
    slot->removeAllChildrenWithCleanup(true);
    slot->setDisplayFrame(TKTextureController::shared()->createSpriteFrameTryFromSheet("clock.png"));
  }
  m_touchedItem = nullptr;
  if (m_inputLayer != nullptr) m_inputLayer->removeAllChildrenWithCleanup(true);
  if (animationLayer != nullptr) animationLayer->removeAllChildrenWithCleanup(true);
  mShowWaitPanel();
  showWait(order);

  TKNetCommand* command = orderCommand("order/OrderDelete", order);
  command->add("userDelete", 0);
  TKGameSession* s = session();
  command->add("useVipCard", s != nullptr && s->vip != nullptr && s->vip->isVip() ? 1 : 0);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The order goes to the undo through keep, and both lambdas use the raw order pointer.
  undo->keep(order);
  undo->onReply = [order](TKNetResult* reply) {
    // The server's clock decides when the slot is filled again.
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    // Applied only while the order is still empty, so a refill that arrived first is not turned
    // back into a wait.
    if (data != nullptr && data->objectForKey("cool_time") != nullptr && order->orderInput.empty()) {
      order->coolTime = std::atoi(readText(data, "cool_time").c_str());
      // Calls shared() only after hasShared(), so a late reply does not rebuild a purged board.
      if (hasShared() && shared()->selectedOrder() == order) shared()->showWait(order);
    }
  };
  // Refusal restores the input, output and cool time and drops the order from the watch list, so
  // no refill is requested. The board is redrawn only if it has been opened.
  undo->onRefused = [order, input, output, coolBefore](TKNetResult*) {
    if (!order->orderInput.empty()) return;  // filled meanwhile
    order->orderInput = input;
    order->orderOutput = output;
    order->coolTime = coolBefore;
    if (hasShared()) {
      shared()->getAddNewSuc()->removeObjectForKey(std::to_string(order->dataId));
      if (shared()->isOpenedOnce() && shared()->getDisplyObject() != nullptr) {
        shared()->orderOutput();
        shared()->selectSlot(shared()->getSelectedIndex());
      }
    }
    NotifyUtil::shared()->postNotification("Board");
  };
  undo->attachTo(command);
  command->doSend();
}

// Handles a speed-up tap on a cooling order. If the player can pay, a confirmation setting may
// need a first tap to arm the button before _onConfirmCashLayer pays; if not, the cash recharge
// popup opens.
void OrderCarLayer::onEnergyClick(CCObject*, unsigned int) {
  TKUserOrder* order = selectedOrder();
  TKPlayer* me = player();
  if (order == nullptr || me == nullptr || !OrderUtil::isCoolOrder(order)) return;
  const int price = speedUpPrice(order->coolTime - CommUtil::getCurrentTime());
  if (me->playerPointIsEnough(price)) {
    if (TKConfirmCashLayer::needConfirm() && m_updateOrderBtn != nullptr) {
      if (!m_updateOrderBtn->getCanhandle()) return;  // this tap arms the button
      m_updateOrderBtn->resetState(1.0f);
    }
    _onConfirmCashLayer();
    return;
  }
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

// Charges the price at once and queues the slot index. The reply corrects the charge to the
// server's cost and fills the oldest queued slot; a refusal refunds and removes that index.
void OrderCarLayer::_onConfirmCashLayer() {
  TKUserOrder* order = selectedOrder();
  TKPlayer* me = player();
  if (order == nullptr || me == nullptr) return;
  engine2d::extension::TKDevice::onUMEvent("Level7", "Level7_2");
  const int price = speedUpPrice(order->coolTime - CommUtil::getCurrentTime());
  me->updateCashAndCoin(price, 0);
  const int index = m_selected;
  m_speedUpQueue.push_back(index);
  if (getDisplyObject() != nullptr) {
    // Registers for onEnterFrame, which redraws the slot once buySuccess marks it arrived.
    TKGameController::shared()->addEnterFrameQueue("OrderCar", this);
    mHideWaitPanel();
  }
  TKNetCommand* command = orderCommand("order/OrderSpeedUp", order);
  // Shared, so both reply lambdas read the same charged amount.
  auto charged = std::make_shared<int>(price);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onReply = [charged](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (data != nullptr && data->objectForKey("cost") != nullptr) {
      const int cost = std::atoi(readText(data, "cost").c_str());
      // Applies only the difference: with 3 charged, a cost of 5 applies 2 more and a cost of 2
      // applies -1.
      if (TKPlayer* payer = player()) payer->updateCashAndCoin(cost - *charged, 0);
    }
    if (hasShared()) shared()->buySuccess(reply);
  };
  undo->onRefused = [charged, index](TKNetResult*) {
    if (TKPlayer* payer = player()) payer->updateCashAndCoin(-*charged, 0);
    if (!hasShared()) return;
    // Its queue entry goes, so that later replies fill their own slots.
    std::vector<int>& queue = shared()->m_speedUpQueue;
    auto it = std::find(queue.begin(), queue.end(), index);
    if (it != queue.end()) queue.erase(it);
    if (shared()->isOpenedOnce() && shared()->getSelectedIndex() == index) {
      shared()->selectSlot(index);
    }
  };
  undo->attachTo(command);
  command->doSend();
}

void OrderCarLayer::applyArrival(TKUserOrder* order, CCDictionary* data, bool withVisitor) {
  OrderUtil::applyOrderData(order, data, withVisitor);
}

// Matches replies to queued slots first-in, first-out. The slot leaves the watch list under key
// index + 1, the same pairing onGameTick uses between m_selected + 1 and dataId, and is marked for
// onEnterFrame.
void OrderCarLayer::buySuccess(CCObject* reply) {
  auto* result = dynamic_cast<TKNetResult*>(reply);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  // Without a pending speed-up or reply data nothing happens, and the queue keeps its entry.
  if (m_speedUpQueue.empty() || data == nullptr) return;
  const int s = m_speedUpQueue.front();
  m_addNewSuc->removeObjectForKey(std::to_string(s + 1));
  if (TKUserOrder* order = orderAt(s)) applyArrival(order, data, true);
  m_speedUpQueue.erase(m_speedUpQueue.begin());
  m_arrived = s;
  m_arrival = true;
  NotifyUtil::shared()->postNotification("Board");
}

// Each tick walks the watched orders that are cooling. An expired one leaves the list and requests
// a new order. For the selected one, once the board has been opened, the countdown and price are
// updated. The loop stops early when the watch list empties.
void OrderCarLayer::onGameTick() {
  if (m_addNewSuc == nullptr || m_addNewSuc->count() == 0) return;
  CCArray* list = OrderUtil::orders();
  if (list == nullptr) return;
  const int now = CommUtil::getCurrentTime();
  for (unsigned int i = 0; i < list->count() && m_addNewSuc->count() > 0; ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr || order->coolTime == 0) continue;
    const std::string key = std::to_string(order->dataId);
    if (m_addNewSuc->objectForKey(key) == nullptr) continue;
    const int rest = order->coolTime - now;
    // A rest of exactly 0 waits one more tick; only a negative rest counts as expired.
    if (rest < 0) {
      m_addNewSuc->removeObjectForKey(key);
      addNewOrder(order->dataId);
    } else if (m_selected + 1 == order->dataId && m_openedOnce) {
      if (timeLabel != nullptr) timeLabel->setString(CommUtil::getClockTimeString2(rest).c_str());
      const std::string price = "x" + std::to_string(speedUpPrice(rest));
      // The price label is rewritten only when its text changes.
      if (diamondLabel != nullptr && price != diamondLabel->getString()) {
        diamondLabel->setString(price.c_str());
      }
    }
  }
}

// Sends OrderAddNew for every order with this dataId. Replies reach addSuccess only while a shared
// board exists.
void OrderCarLayer::addNewOrder(int dataId) {
  CCArray* list = OrderUtil::orders();
  if (list == nullptr) return;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr || order->dataId != dataId) continue;
    TKNetCommand* command = orderCommand("order/OrderAddNew", order);
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->onReply = [](TKNetResult* reply) {
      if (hasShared()) shared()->addSuccess(reply);
    };
    undo->attachTo(command);
    command->doSend();
  }
}

// Applies the reply to the order whose dataId it names. If the board has been opened, the slot is
// marked, redrawn now through onEnterFrame and registered for the frame queue; the item panel then
// shows and the board refreshes. Otherwise only the order data changes.
void OrderCarLayer::addSuccess(CCObject* reply) {
  auto* result = dynamic_cast<TKNetResult*>(reply);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  CCArray* list = OrderUtil::orders();
  if (data == nullptr || list == nullptr) return;
  const int dataId = std::atoi(readText(data, "dataid").c_str());
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr || order->dataId != dataId) continue;
    applyArrival(order, data, false);
    if (m_openedOnce) {
      m_arrived = static_cast<int>(i);
      m_arrival = true;
      onEnterFrame();
      TKGameController::shared()->addEnterFrameQueue("OrderCar", this);
    }
  }
  if (m_openedOnce) {
    mHideWaitPanel();
    NotifyUtil::shared()->postNotification("Board");
  }
}

// Redraws the arrived slot in place. drawSlot appends the new view, which is moved into the slot's
// index of a saved copy so the other views keep their places. The selected slot's panel is
// refreshed too. Runs once per arrival flag.
void OrderCarLayer::onEnterFrame() {
  if (m_arrived == -1 || !m_arrival) return;
  TKGameController::shared()->removeEnterFrameQueue("OrderCar");
  m_arrival = false;
  TKUserOrder* order = orderAt(m_arrived);
  if (order == nullptr || m_arrived >= static_cast<int>(m_views.size())) {
    m_arrived = -1;
    return;
  }
  // The slot is drawn anew in its place.
  const int index = m_arrived;
  // drawSlot pushes to m_views, so the other views are saved first.
  std::vector<OrderType> views = m_views;
  m_views.clear();
  drawSlot(index, order);
  if (!m_views.empty()) views[index] = m_views.back();
  m_views = views;
  if (index == m_selected) selectSlot(index);
  m_arrived = -1;
}

// Stops the send button's pulse and returns it to its laid-out scale before closing.
void OrderCarLayer::onClosedClick(CCObject*, unsigned int) {
  if (carbtn != nullptr) {
    carbtn->stopAllActions();
    carbtn->setScaleX(m_carScaleX);
    carbtn->setScaleY(m_carScaleY);
  }
  close();
}

// Empty: initialize hides and disables the football button.
void OrderCarLayer::onFootballClick(CCObject*, unsigned int) {}

}  // namespace TillKeep
