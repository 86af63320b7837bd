/*
 * Shows what the held patch costs, lets the player buy each missing material with cash, and lets
 * the player buy the patch with materials and coins. initData reads the price through readPrice
 * and draws each row with setItemData, and updateUpgradeBtn enables the confirm button only while
 * all three ticks show. Both purchases are charged on the device at once and sent with a
 * TKCommandUndo: its refusal hands back what was taken, and its reply follows the server's charge.
 * The dialog is one shared instance, and handlers that can show another popup hold it with
 * KeepAlive until they return.
 */
#include "View/Dlg/EnlargeHome/EnlargeHome.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// The picture of the coin row (row 4). It is drawn in the fourth material slot whenever the price
// names coins.
constexpr const char* kCoinPicture = "100021.png";

// Either of these may be null, and every caller in this file checks before use.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// Null is allowed, so rows the layout does not bind are skipped.
void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// When no frame is made, the sprite keeps its old picture.
void showPicture(CCSprite* sprite, const std::string& frame) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* picture =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    sprite->setDisplayFrame(picture);
  }
}

// Holds the dialog for the rest of a handler: a popup shown meanwhile (the
// recharge dialog, the coin offer) closes it, and a closed dialog may be
// freed.
class KeepAlive {
 public:
  explicit KeepAlive(CCObject* object) : m_object(object) { m_object->retain(); }
  ~KeepAlive() { m_object->release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  CCObject* m_object;
};

}  // namespace

EnlargeHome* EnlargeHome::s_shared = nullptr;

// Made and initialised on the first call. purgePopup and the destructor clear the pointer, so the
// next call makes a fresh dialog.
EnlargeHome* EnlargeHome::shared() {
  if (s_shared == nullptr) {
    s_shared = new EnlargeHome();
    s_shared->init();
  }
  return s_shared;
}

EnlargeHome::EnlargeHome() {
  setCCBFileName("enlargeHome.ccbi");
  setPopupTag(kPopupTag);
  setClassName("EnlargeHome");
}

// The shared pointer is cleared only when this is the shared dialog, so another instance's pointer
// is left alone.
EnlargeHome::~EnlargeHome() {
  CC_SAFE_RELEASE(m_expaned);
  CC_SAFE_RELEASE(title);
  CC_SAFE_RELEASE(info);
  for (int i = 0; i < 4; ++i) {
    CC_SAFE_RELEASE(num[i]);
    CC_SAFE_RELEASE(material[i]);
  }
  for (int i = 0; i < kRows; ++i) {
    CC_SAFE_RELEASE(price[i]);
    CC_SAFE_RELEASE(buyBtn[i]);
    CC_SAFE_RELEASE(buySpr[i]);
    CC_SAFE_RELEASE(img_ok[i]);
  }
  CC_SAFE_RELEASE(Btn_title);
  CC_SAFE_RELEASE(warnConfirmBtn);
  CC_SAFE_RELEASE(makeInfoLayer);
  CC_SAFE_RELEASE(titleTTF);
  CC_SAFE_RELEASE(makeInfoTTF);
  if (s_shared == this) s_shared = nullptr;
}

// Only the shared dialog purges itself. The pointer is cleared before release(), so a destructor
// run by that release finds it already null.
void EnlargeHome::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

bool EnlargeHome::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    // Example: "num2" binds num[1], and "material_4" binds the coin slot material[3].
    if (name == "num" + n) return bindTypedMember(num[i], node);
    if (name == "material_" + n) return bindTypedMember(material[i], node);
    // price, buyBtn, buySpr and img_ok have rows 1 to 3 only, so their fourth names fall through
    // and return false.
    if (i >= kRows) continue;
    if (name == "price" + n) return bindTypedMember(price[i], node);
    if (name == "buyBtn" + n) return bindTypedMember(buyBtn[i], node);
    if (name == "buySpr" + n) return bindTypedMember(buySpr[i], node);
    if (name == "img_ok" + n) return bindTypedMember(img_ok[i], node);
  }
  if (name == "title") return bindTypedMember(title, node);
  if (name == "info") return bindTypedMember(info, node);
  if (name == "Btn_title") return bindTypedMember(Btn_title, node);
  if (name == "warnConfirmBtn") return bindTypedMember(warnConfirmBtn, node);
  if (name == "makeInfoLayer") return bindTypedMember(makeInfoLayer, node);
  if (name == "titleTTF") return bindTypedMember(titleTTF, node);
  if (name == "makeInfoTTF") return bindTypedMember(makeInfoTTF, node);
  return false;
}

SEL_CCControlHandler EnlargeHome::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // Close goes to the base class's handler, and the other three go to this class.
  if (n == "onCloseBtnClick") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  if (n == "onConfirmClick") return cccontrol_selector(EnlargeHome::onConfirmClick);
  if (n == "onBuyClick") return cccontrol_selector(EnlargeHome::onBuyBtn);
  if (n == "onTipBtnClick") return cccontrol_selector(EnlargeHome::onTipBtnClick);
  return nullptr;
}

// Mirrors onAssignCCBMemberVariable name for name, including the fourth row that only num and
// material_ have.
CCNode* EnlargeHome::member(const std::string& name) const {
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "num" + n) return num[i];
    if (name == "material_" + n) return material[i];
    if (i >= kRows) continue;
    if (name == "price" + n) return price[i];
    if (name == "buyBtn" + n) return buyBtn[i];
    if (name == "buySpr" + n) return buySpr[i];
    if (name == "img_ok" + n) return img_ok[i];
  }
  const std::pair<const char*, CCNode*> members[] = {
      {"title", title},
      {"info", info},
      {"Btn_title", Btn_title},
      {"warnConfirmBtn", warnConfirmBtn},
      {"makeInfoLayer", makeInfoLayer},
      {"titleTTF", titleTTF},
      {"makeInfoTTF", makeInfoTTF}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

// -- the price ----------------------------------------------------------------------------

EnlargeHome::Price EnlargeHome::readPrice(const std::vector<std::string>& pieces) {
  // Pairs of a key and a number, read by their keys as the server reads
  // them: an item id with its count, or "coin" with the coins.
  Price result;
  // Stopping at i + 1 < size drops a trailing key that has no number. Example:
  // {"1001","3","coin","500","x"} gives materials {("1001", 3)} and 500 coins.
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    // A value that is not a number reads as 0.
    const int value = std::atoi(pieces[i + 1].c_str());
    // A repeated "coin" keeps its last value.
    if (pieces[i] == "coin") {
      result.coins = value;
    } else if (std::atoi(pieces[i].c_str()) > 0) {
      // Only keys that read as a positive number become materials; any other key is skipped.
      result.materials.emplace_back(pieces[i], value);
    }
  }
  return result;
}

bool EnlargeHome::currentPrice(Price& out) const {
  // The patch, its model and its row may each be null. A row with no pieces counts as having no
  // price.
  TKGarbages* model = m_expaned != nullptr ? m_expaned->getGarbageModel() : nullptr;
  TKGarbageDefault* row = model != nullptr ? model->garbageRow : nullptr;
  if (row == nullptr || row->input_idVec.empty()) return false;
  out = readPrice(row->input_idVec);
  return true;
}

int EnlargeHome::labelNumber(CCLabelTTF* label) {
  // Prices are read back from the drawn labels, so the charge is the number the player saw. An
  // unbound label reads as 0.
  return label != nullptr ? std::atoi(label->getString()) : 0;
}

// -- showing ------------------------------------------------------------------------------

void EnlargeHome::initialize() {
  // Only fixed texts are set here; the rows are drawn by initData.
  if (title != nullptr) title->setString(rawText("enlargelayer_title"));
  if (info != nullptr) info->setString(rawText("enlargelayer_msg"));
  if (Btn_title != nullptr) Btn_title->setString(rawText("enlargelayer_confirm"));
}

void EnlargeHome::onActive() {
  // Each showing starts with the tip hidden and every buy button reset to state 0.
  setShown(makeInfoLayer, false);
  for (TKConfirmButton* button : buyBtn) {
    if (button != nullptr) button->resetState(0);
  }
  // A dialog that waited behind another one draws its patch now.
  if (m_expaned != nullptr) initData();
}

void EnlargeHome::close() {
  // The patch is let go first: the close may free the dialog.
  CC_SAFE_RELEASE_NULL(m_expaned);
  GameUIFactory::close();
}

void EnlargeHome::initData(TKisoExpaned* patch) {
  // The new patch is retained before the old one is released, so passing the held patch again does
  // not free it in between.
  CC_SAFE_RETAIN(patch);
  CC_SAFE_RELEASE(m_expaned);
  m_expaned = patch;
  initData();
}

void EnlargeHome::initData() {
  // Everything is hidden first, so rows past the price's materials stay hidden. A patch without a
  // price leaves no tick showing, so the confirm button stays disabled.
  for (int i = 0; i < kRows; ++i) {
    setShown(price[i], false);
    setShown(img_ok[i], false);
    setShown(buyBtn[i], false);
    setShown(buySpr[i], false);
  }
  Price p;
  if (!currentPrice(p)) {
    updateUpgradeBtn();
    return;
  }
  // At most kRows materials are drawn, in price order. Row k shows "<id>.png" in slot k - 1.
  for (int k = 1; k <= kRows && k <= static_cast<int>(p.materials.size()); ++k) {
    const auto& m = p.materials[static_cast<std::size_t>(k - 1)];
    showPicture(material[k - 1], m.first + ".png");
    setItemData(k, m.first, m.second);
  }
  // coins is -1 when the price names none, and then row 4 is not redrawn.
  if (p.coins >= 0) {
    showPicture(material[3], kCoinPicture);
    setItemData(4, "coin", p.coins);
  }
  updateUpgradeBtn();
}

void EnlargeHome::setItemData(int row, const std::string& id, int need) {
  // Rows outside 1 to 4 are ignored.
  if (row < 1 || row > 4) return;
  if (row == 4) {
    // The coin row shows the price alone, never the player's coins.
    if (num[3] != nullptr) num[3]->setString(std::to_string(need).c_str());
    return;
  }
  const int i = row - 1;
  TKGameSession* s = session();
  // Example: need 5, have 2 and cash_cost 10 give "2/5" in red, a price of 30 and the buy button.
  // have 7 gives "5/5" and the tick, because the shown count is capped at need.
  const int have = s != nullptr ? s->getItemCountInPackageById(id) : 0;
  TKItemDefault* item = TKModelRows::item(id);
  // An item missing from the item table is never short. With too few at hand, its row shows
  // neither a price nor a tick, so the confirm button stays disabled. A negative cash_cost counts
  // as 0.
  const bool shortOf = item != nullptr && have < need;
  const int cost = shortOf ? (need - have) * std::max(0, item->cash_cost) : 0;
  const bool met = !shortOf && have >= need;
  if (num[i] != nullptr) {
    num[i]->setString((std::to_string(std::min(have, need)) + "/" + std::to_string(need)).c_str());
  }
  if (shortOf) {
    if (price[i] != nullptr) {
      price[i]->setString(std::to_string(cost).c_str());
      price[i]->setVisible(true);
    }
    setShown(img_ok[i], false);
    setShown(buyBtn[i], true);
    setShown(buySpr[i], true);
    if (num[i] != nullptr) num[i]->setColor(ccc3(255, 0, 0));
    return;
  }
  setShown(price[i], false);
  setShown(img_ok[i], met);
  setShown(buyBtn[i], false);
  setShown(buySpr[i], false);
  // Taking the title's colour undoes the red that an earlier short draw gave this row.
  if (num[i] != nullptr && title != nullptr) num[i]->setColor(title->getColor());
}

void EnlargeHome::updateUpgradeBtn() {
  if (warnConfirmBtn == nullptr) return;
  bool all = true;
  // All three ticks must be bound and visible, so a price with fewer than three materials keeps
  // the button disabled.
  for (CCSprite* tick : img_ok) all = all && tick != nullptr && tick->isVisible();
  warnConfirmBtn->setEnabled(all);
}

bool EnlargeHome::checkCanBuy(int points) {
  TKPlayer* p = player();
  // points is the player's cash. A null player counts as unable to pay.
  if (p != nullptr && p->points >= points) return true;
  // The recharge dialog is shown only when setShowCash returns one.
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
  return false;
}

// -- buying a material ------------------------------------------------------------------

void EnlargeHome::onBuyBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // With confirmation on, a tap acts only when the button reports it can be handled, and the
  // button is then reset. With confirmation off, the first tap buys.
  if (TKConfirmCashLayer::needConfirm()) {
    if (button == nullptr || !button->getCanhandle()) return;
    button->resetState(0);
  }
  // checkCanBuy may show the recharge dialog, which closes this one.
  KeepAlive keep(this);
  Price p;
  if (!currentPrice(p)) return;
  // Reset before the search, so a tap from no known row leaves the index at 0.
  m_buyIndex = 0;
  for (int k = 1; k <= kRows; ++k) {
    if (sender == nullptr || sender != buyBtn[k - 1]) continue;
    // The cost is whatever the row's price label shows.
    const int cost = labelNumber(price[k - 1]);
    // A row past the price's materials buys nothing, but it still ends the search.
    if (checkCanBuy(cost) && k <= static_cast<int>(p.materials.size())) {
      m_buyIndex = k - 1;
      _onConfirmCashLayer();
      // The row is then drawn as met: the buy widgets are hidden and the tick is shown.
      setShown(buyBtn[k - 1], false);
      setShown(buySpr[k - 1], false);
      setShown(price[k - 1], false);
      setShown(img_ok[k - 1], true);
    }
    break;
  }
  updateUpgradeBtn();
}

void EnlargeHome::_onConfirmCashLayer() {
  // Made before the payment: its purse parameters are those before it.
  TKNetCommand* command = TKNetCommand::create();
  Price p;
  TKGameSession* s = session();
  TKPlayer* me = player();
  const int i = m_buyIndex;
  // Returns without sending when the price, the session, the player or the index is missing.
  if (!currentPrice(p) || s == nullptr || me == nullptr || i < 0 ||
      i >= static_cast<int>(p.materials.size())) {
    return;
  }
  // Example: need 5 with 2 at hand and a price label of 30 sends itemAccount 3, charges 30 cash,
  // and leaves the package holding 5.
  const int cost = labelNumber(price[i]);
  const std::string id = p.materials[static_cast<std::size_t>(i)].first;
  const int need = p.materials[static_cast<std::size_t>(i)].second;
  const int missing = need - s->getItemCountInPackageById(id);
  // Nothing is bought when the package already holds enough.
  if (missing <= 0) return;
  command->setCommand("BuyItemCommand");
  command->add("itemId", id);
  command->add("itemAccount", missing);
  // The server prices the purchase: a refusal takes the goods back and
  // returns the cash; a reply that charged otherwise is followed.
  TKCommandUndo* undo = TKCommandUndo::create();
  // The values are captured by copy, because the refusal may come after the dialog is gone. It
  // reaches the dialog only through hasShared, and redraws only while a patch is held.
  undo->onRefused = [id, missing, cost](TKNetResult*) {
    CCLog("expansion material purchase refused: undone");
    if (TKGameSession* now = session()) now->updatePackageItemCountById(id, -missing);
    if (TKPlayer* p2 = player()) p2->updateCashAndCoin(-cost, 0);
    if (EnlargeHome::hasShared() && EnlargeHome::shared()->getPatch() != nullptr) {
      EnlargeHome::shared()->initData();
    }
  };
  // The server's reply is compared with the cash charged here.
  undo->onReply = [cost](TKNetResult* reply) {
    ShopUtil::followPurchaseReply(cost, reply != nullptr ? reply->getResultData() : nullptr);
  };
  undo->attachTo(command);
  command->doSend();
  // The charge and the goods land on the device right after the send, without waiting for the
  // reply. The row is then redrawn from the new count.
  me->updateCashAndCoin(cost, 0);
  s->updatePackageItemCountById(id, missing);
  setItemData(i + 1, id, need);
  updateUpgradeBtn();
}

// -- buying the patch ---------------------------------------------------------------------

void EnlargeHome::onConfirmClick(CCObject*, unsigned int) { onBossBtnClickConfirm(); }

void EnlargeHome::onBossBtnClickConfirm() {
  KeepAlive keep(this);
  Price p;
  // Without a patch there is no price, so the patch, model and row read below are never null.
  if (!currentPrice(p)) return;
  TKGameSession* s = session();
  TKPlayer* me = player();
  if (s == nullptr || me == nullptr) return;
  // Example: a price of 500 coins with 320 at hand asks for the 180 missing and buys nothing.
  if (p.coins >= 0 && me->coin < p.coins) {
    TKRechargeLayer::showLackCoin(p.coins - me->coin);
    return;
  }
  // The button is enabled only with every material at hand; a call without
  // them takes nothing.
  for (const auto& m : p.materials) {
    if (s->getItemCountInPackageById(m.first) < m.second) return;
  }
  TKisoExpaned* patch = m_expaned;
  TKGarbages* model = patch->getGarbageModel();
  TKGarbageDefault* row = model->garbageRow;
  // Payment is taken on the device before the server answers. The undo below holds what it needs
  // to give it back.
  for (const auto& m : p.materials) s->updatePackageItemCountById(m.first, -m.second);
  // A price of -1 (no coins named) becomes 0, so the reply and the refusal both work with a charge
  // of 0.
  const int coins = std::max(0, p.coins);
  if (p.coins >= 0) me->updateCashAndCoin(0, coins);

  TKCommandUndo* undo = TKCommandUndo::create();
  CCNode* parent = patch->getParent();
  // The patch and its parent go to the undo, so a refusal can put the patch back where it stood
  // after close() has let the dialog's hold go.
  undo->keep(patch);
  undo->keep(parent);
  // A copy, so the refusal hands back exactly these counts even when the dialog is gone.
  const auto materials = p.materials;
  undo->onReply = [coins](TKNetResult* reply) {
    readExpansionReply(coins, reply != nullptr ? reply->getResultData() : nullptr);
    // The dialog closed with the purchase and may be gone by now.
    showSuccess();
  };
  undo->onRefused = [materials, coins, patch, parent](TKNetResult*) {
    CCLog("land expansion refused: undone");
    if (TKGameSession* now = session()) {
      for (const auto& m : materials) now->updatePackageItemCountById(m.first, m.second);
    }
    if (TKPlayer* p2 = player()) p2->updateCashAndCoin(0, -coins);
    patch->putBack(parent);
  };
  // Made after the payment: its purse parameters are those after it.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/GarbageLockedSpaceDestroy");
  command->add("itemid", row->id);
  command->add("itemtype", row->type);
  command->add("dataid", model->dataId);
  undo->attachTo(command);
  command->doSend();
  // The land opens at once. close() then drops the patch, and KeepAlive keeps the dialog alive
  // until this handler returns.
  patch->onExpaned();
  close();
}

void EnlargeHome::readExpansionReply(int coins, CCDictionary* data) {
  TKPlayer* p = player();
  // Example: 500 was paid on the device and the server charged 450, so updateCashAndCoin(0, -50)
  // gives 50 back. A negative amount changes nothing.
  const int charged = ShopUtil::replyAmount(data, "cost");
  if (p != nullptr && charged >= 0 && charged != coins) p->updateCashAndCoin(0, charged - coins);
}

void EnlargeHome::upgradeSuccess(CCObject*) { showSuccess(); }

void EnlargeHome::showSuccess() {
  // Static, and reads no member, so the reply can call it at any time.
  TKShowScrollingText::create(rawText("enlarge_success"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0),
                              32.0f);
}

void EnlargeHome::onTipBtnClick(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  Price p;
  if (button == nullptr || !currentPrice(p)) return;
  // The button's tag is the material index, from 0 to the number of materials less 1. Any other
  // tag does nothing.
  const int t = button->getTag();
  if (t < 0 || t >= static_cast<int>(p.materials.size())) return;
  TKItemDefault* item = TKModelRows::item(p.materials[static_cast<std::size_t>(t)].first);
  if (titleTTF != nullptr && item != nullptr) {
    UIUtil::fitlabelForHeight(titleTTF, rawText(item->name.c_str()));
  }
  if (makeInfoTTF != nullptr) UIUtil::fitlabelForHeight(makeInfoTTF, rawText("upgradeMaterialTip"));
  // The tip shows the material's name and the common tip text in makeInfoLayer, which onActive
  // hides again.
  CommUtil::addTip(button, makeInfoLayer, event);
}

}  // namespace TillKeep
