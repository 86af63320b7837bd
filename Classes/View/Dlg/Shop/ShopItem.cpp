/*
 * Draws one cell of the shop list and turns its touches into purchases. drawCell reads the row at
 * the cell's index in ShopUI's current list into the m_ fields, which the text writers, isUnlock
 * and the take path then use. onClickBtn takes at most once per touch, and onTouchDownBtn clears
 * that flag. takeAt then routes the take: goods go to buyGoods, package offers ("specialsell") to
 * dobuySpecialItem, and buildings or animals through checkCanBuy to doBuyAct, which hands a hidden
 * copy to the farm stage for dragging. Purchases are applied locally before their network command
 * is sent, and the global drag flags are cleared wherever a take ends without a drag.
 */
#include "View/Dlg/Shop/ShopItem.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/ShopPurchase.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/SpeTree/TKSpeTreePop.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

const ccColor3B kBrown = {92, 64, 23};
const ccColor3B kGrey = {166, 166, 166};
// The drag copy of a building or animal goes into container 1500 under tag 1501.
constexpr int kDragContainer = 1500;
constexpr int kDragTag = 1501;
// Touch priority that init gives the cell's button.
constexpr int kButtonPriority = 32;
// Tree id that randSpecialTreeId returns when the offer has no row or no output trees.
constexpr int kDefaultTree = 210008;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Shows a scrolling message at the origin for 3 seconds.
void floating(const std::string& message, const ccColor3B& colour, float size) {
  TKShowScrollingText::create(message, CCPoint(0, 0), 3.0f, colour, size);
}

// Opens the recharge popup on its cash page; nothing opens if setShowCash returns null.
void openRecharge() {
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

// Ends a shop drag in the global state; called wherever a take ends without a drag copy.
void clearDragFlags() {
  TKGlobalData::shared()->isTouchInShop = false;
  TKGlobalData::shared()->isBuyingFromShop = false;
}

std::vector<std::string> split(const std::string& textIn, const char* sep) {
  std::vector<std::string> parts;
  CommUtil::splitStr(textIn, sep, parts);
  return parts;
}

// The guide teaches this object: its action state for the shop is "id,tab".
bool guideTeaches(int itemId) {
  // Applies only while useGuide1 is on; a state such as "12,3" matches item 12, while one with no
  // comma or with three parts matches nothing.
  TKGameSession* s = session();
  if (s == nullptr || s->useGuide1 == 0) return false;
  const std::vector<std::string> parts = split(TKTAConfig::shared()->getActionState("ShopUI"), ",");
  return parts.size() == 2 && std::atoi(parts[0].c_str()) == itemId;
}

// The farm has a pasture whose animal is `animalId` (the new-player guide's
// chicken coop houses chickens as the ordinary coop does).
bool ownsHouseTaking(TKPlayer* p, int animalId) {
  // Scans the player's entities for a pasture whose first input id is animalId; a null player or
  // list gives false.
  CCArray* models = p != nullptr ? p->entityList : nullptr;
  for (unsigned int i = 0; models != nullptr && i < models->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(models->objectAtIndex(i));
    const TKBuildingDefault* row = model != nullptr ? model->buildingRow : nullptr;
    if (row != nullptr && row->type == "pasture" && !row->input_idVec.empty() &&
        std::atoi(row->input_idVec[0].c_str()) == animalId) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns null when init fails, for example when shopItem.ccbi cannot be read; otherwise the cell
// is autoreleased.
ShopItem* ShopItem::create() {
  auto* cell = new ShopItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

ShopItem::~ShopItem() {
  CC_SAFE_RELEASE(testImg);
  CC_SAFE_RELEASE(num);
  CC_SAFE_RELEASE(nameText);
  CC_SAFE_RELEASE(infoText);
  CC_SAFE_RELEASE(ticket2_bar);
  for (int i = 0; i < 4; ++i) {
    CC_SAFE_RELEASE(txt2[i]);
    CC_SAFE_RELEASE(icon2[i]);
  }
  CC_SAFE_RELEASE(coinImg);
  CC_SAFE_RELEASE(priceText);
  CC_SAFE_RELEASE(speIntroSp);
  CC_SAFE_RELEASE(speIntroBtn);
  CC_SAFE_RELEASE(unlockText);
  CC_SAFE_RELEASE(m_clickBtn);
  CC_SAFE_RELEASE(saleImg);
  CC_SAFE_RELEASE(saleOffImg);
  CC_SAFE_RELEASE(hotItem);
  CC_SAFE_RELEASE(saleText);
  CC_SAFE_RELEASE(disCountText);
  CC_SAFE_RELEASE(m_shopItemDisBgLayer);
  CC_SAFE_RELEASE(m_unlockInfoLb);
  CC_SAFE_RELEASE(m_lockSp);
  CC_SAFE_RELEASE(m_discountTipSp);
  CC_SAFE_RELEASE(m_speSellLb);
  CC_SAFE_RELEASE(m_sendGiftTipSp);
}

bool ShopItem::init() {
  if (!TKCellBase::init() || !readCcbiFile("shopItem.ccbi")) return false;
  if (m_clickBtn != nullptr) {
    m_clickBtn->setTouchPriority(kButtonPriority);
    // A new touch on the cell may take again (see onClickBtn): the take of
    // a touch is forgotten when it begins and when it ends.
    m_clickBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(ShopItem::onTouchDownBtn),
        CCControlEventTouchDown | CCControlEventTouchUpOutside | CCControlEventTouchCancel);
  }
  // The coin and material icons are scaled once here, not on each draw.
  if (coinImg != nullptr) coinImg->setScale(0.4f);
  for (CCSprite* icon : icon2) {
    if (icon != nullptr) icon->setScale(0.5f);
  }
  return true;
}

bool ShopItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Material slots carry a 1-based suffix: "txt2_1" binds txt2[0] and "icon2_4" binds icon2[3].
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "txt2_" + n) return bindTypedMember(txt2[i], node);
    if (name == "icon2_" + n) return bindTypedMember(icon2[i], node);
  }
#define SHOP_BIND(member) \
  if (name == #member) return bindTypedMember(member, node);
  SHOP_BIND(testImg)
  SHOP_BIND(num)
  SHOP_BIND(nameText)
  SHOP_BIND(infoText)
  SHOP_BIND(ticket2_bar)
  SHOP_BIND(coinImg)
  SHOP_BIND(priceText)
  SHOP_BIND(speIntroSp)
  SHOP_BIND(speIntroBtn)
  SHOP_BIND(unlockText)
  SHOP_BIND(m_clickBtn)
  SHOP_BIND(saleImg)
  SHOP_BIND(saleOffImg)
  SHOP_BIND(hotItem)
  SHOP_BIND(saleText)
  SHOP_BIND(disCountText)
  SHOP_BIND(m_shopItemDisBgLayer)
  SHOP_BIND(m_unlockInfoLb)
  SHOP_BIND(m_lockSp)
  SHOP_BIND(m_discountTipSp)
  SHOP_BIND(m_speSellLb)
  SHOP_BIND(m_sendGiftTipSp)
#undef SHOP_BIND
  return false;
}

SEL_CCControlHandler ShopItem::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onClickBtn") return cccontrol_selector(ShopItem::onClickBtn);
  if (n == "onSpeIntroBtnClick") return cccontrol_selector(ShopItem::onSpeIntroBtnClick);
  return nullptr;
}

SEL_MenuHandler ShopItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// Looks up a bound node by the same names the .ccbi uses; an unknown name gives null.
CCNode* ShopItem::member(const std::string& name) const {
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "txt2_" + n) return txt2[i];
    if (name == "icon2_" + n) return icon2[i];
  }
  const std::pair<const char*, CCNode*> members[] = {
      {"testImg", testImg},
      {"num", num},
      {"nameText", nameText},
      {"infoText", infoText},
      {"ticket2_bar", ticket2_bar},
      {"coinImg", coinImg},
      {"priceText", priceText},
      {"speIntroSp", speIntroSp},
      {"speIntroBtn", speIntroBtn},
      {"unlockText", unlockText},
      {"m_clickBtn", m_clickBtn},
      {"saleImg", saleImg},
      {"saleOffImg", saleOffImg},
      {"hotItem", hotItem},
      {"saleText", saleText},
      {"disCountText", disCountText},
      {"m_shopItemDisBgLayer", m_shopItemDisBgLayer},
      {"m_unlockInfoLb", m_unlockInfoLb},
      {"m_lockSp", m_lockSp},
      {"m_discountTipSp", m_discountTipSp},
      {"m_speSellLb", m_speSellLb},
      {"m_sendGiftTipSp", m_sendGiftTipSp}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

// Gives null when there is no shop or the index falls outside its current list, so every caller
// must cope with a missing row.
TKDBBaseDefault* ShopItem::rowAt(int index) const {
  if (!ShopUI::hasShared()) return nullptr;
  const std::vector<TKDBBaseDefault*>& rows = ShopUI::shared()->getCurListEx();
  return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : nullptr;
}

bool ShopItem::isAnimalRow() const { return TKModelRows::animal(m_itemId) != nullptr; }

void ShopItem::setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

void ShopItem::setSaleShown(bool shown) {
  setShown(saleText, shown);
  setShown(disCountText, shown);
  setShown(saleImg, shown);
  setShown(saleOffImg, shown);
}

void ShopItem::priceHidden() {
  setShown(ticket2_bar, false);
  setShown(priceText, false);
  setShown(coinImg, false);
  setSaleShown(false);
}

// Gives the package price as a share of the cash price, truncated and taken mod 100: 30 of 50
// gives "60%", 75 of 50 gives 150 and so "50%", and equal prices give "0%". A cash price of 0
// returns "0%" before any division.
std::string ShopItem::discountText(int packagePrice, int cashPrice) {
  if (cashPrice == 0) return "0%";
  const float share = static_cast<float>(packagePrice) / static_cast<float>(cashPrice) * 100.0f;
  return std::to_string(static_cast<int>(share) % 100) + "%";
}

// -- drawing ------------------------------------------------------------------------------

void ShopItem::updateByStepby() {
  // From the player's index at, the step list holds the unlock level (at) and the limit (at + 1);
  // once that step is reached and its limit owned, it also gives the next level and count (at + 3,
  // at + 4). Example: [5, 2, _, 8, 4] with at 0, at level 6 and owning 2, gives unlock 5, limit 2
  // and the hint 8 and 4. A list shorter than 3 leaves the row's values, and an entry that is
  // missing or not a string reads as 0.
  TKPlayer* p = player();
  CCArray* steps = p != nullptr ? p->getItemStepBy(m_itemId) : nullptr;
  if (steps == nullptr || steps->count() < 3) return;
  auto stepAt = [steps](unsigned int i) {
    auto* value = i < steps->count() ? dynamic_cast<CCString*>(steps->objectAtIndex(i)) : nullptr;
    return value != nullptr ? value->intValue() : 0;
  };
  const unsigned int at = static_cast<unsigned int>(p->getItemStepByIndex(m_itemId));
  m_unlockLevel = stepAt(at);
  m_limit = stepAt(at + 1);
  if (p->level >= m_unlockLevel && p->getBuyableItemCount(m_itemId) >= m_limit &&
      at + 4 < steps->count()) {
    m_nextLevel = stepAt(at + 3);
    m_nextCount = stepAt(at + 4);
  }
}

bool ShopItem::isUnlock() {
  TKPlayer* p = player();
  if (p == nullptr) return false;
  // A decoration the player already stores counts as unlocked whatever the level.
  if (m_kind == "decoration" && p->getDecorationInOwnCount(m_itemId) >= 1) return true;
  return p->level >= m_unlockLevel && p->getCharmLevel(-1) >= m_unlockCharmLevel;
}

// Redraws the cell for the list index, filling the m_ fields first; the numbered steps below
// follow that order.
void ShopItem::drawCell(int index) {
  m_pictureName.clear();
  if (m_clickBtn != nullptr) m_clickBtn->setOpacity(0);
  TKCellBase::drawCell(index);
  TKDBBaseDefault* row = rowAt(index);
  TKPlayer* p = player();
  TKGameSession* s = session();
  m_index = index;
  // m_index is set before this return, so a later take still uses this index.
  if (row == nullptr || p == nullptr || s == nullptr) return;
  ShopUI* shop = ShopUI::shared();

  // 1-2: the row's values.
  m_itemId = row->id;
  if (m_sendGiftTipSp != nullptr) {
    m_sendGiftTipSp->setVisible(s->isSendGiftItem(m_itemId));
    if (auto* label = dynamic_cast<CCLabelTTF*>(m_sendGiftTipSp->getChildByTag(1))) {
      label->setString(text("newItem"));
    }
  }
  m_kind = row->type;
  m_nameKey = row->name;
  m_cashPrice = row->cash_cost;
  m_unlockLevel = row->unlock_level;
  m_unlockCharmLevel = row->unlock_charmLevel;
  m_needs = row->ticket_cost;
  m_interaction = row->interaction;
  m_packagePrice = row->disCash_cost;
  m_packagePicture = row->imgName;
  m_hotMark = row->isHotItem;
  m_specialUid = row->specialuid;
  // In a package's sellinfo, the first pair gives the item and its count and the second pair's
  // count gives the coins; an empty list gives zeros.
  const std::vector<std::pair<int, int>> content = ShopUtil::parseNeeds(row->sellinfo);
  m_packageItem = !content.empty() ? content[0].first : 0;
  m_packageCount = !content.empty() ? content[0].second : 0;
  m_packageCoins = content.size() > 1 ? content[1].second : 0;
  // Goods (seeds, tools, materials) cost their row's coins a unit.
  m_coinPrice = TKModelRows::item(m_itemId) != nullptr ? std::max(0, row->coin_cost)
                                                       : p->getBuyableItemCoinPrice(m_itemId);
  // The limit comes from the session first; updateByStepby may then replace it, and the unlock
  // level, with the current step's values.
  m_limit = s->getShopItemLimitById(m_itemId);
  m_nextLevel = m_nextCount = 0;
  updateByStepby();

  // 3: materials or price.
  if (!m_needs.empty()) {
    setShown(ticket2_bar, true);
    setShown(priceText, false);
    setShown(coinImg, false);
    fillMaterialBar();
  } else {
    setShown(ticket2_bar, false);
    setShown(priceText, true);
    setShown(coinImg, true);
    if (coinImg != nullptr) {
      // A cash-priced row shows the 100020 frame and a coin-priced row 100021.
      const char* frame = m_cashPrice >= 1 ? "100020.png" : "100021.png";
      if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame)) {
        coinImg->setDisplayFrame(f);
      }
    }
  }
  // 4-5: sale and package offer.
  const bool onSale = s->isSaleItem(m_itemId) >= 1;
  setSaleShown(onSale);
  // Package offers show their discount tip and sale labels. Other rows hide them all again except
  // saleOffImg, and step 7 shows them once more for an unlocked row that is on sale.
  if (m_kind != "specialsell") {
    setShown(m_discountTipSp, false);
    setShown(saleText, false);
    setShown(disCountText, false);
    setShown(saleImg, false);
  } else {
    setShown(m_discountTipSp, true);
    setShown(saleText, true);
    setShown(disCountText, true);
    setShown(saleImg, true);
    if (m_discountTipSp != nullptr) {
      if (auto* label = dynamic_cast<CCLabelTTF*>(m_discountTipSp->getChildByTag(1))) {
        label->setString(discountText(m_packagePrice, m_cashPrice).c_str());
      }
    }
  }
  // 6: the picture.
  setShown(hotItem, false);
  m_pictureName = std::to_string(m_itemId) + ".png";
  auto showPicture = [this](const std::string& name) {
    if (testImg == nullptr) return;
    if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
      testImg->setDisplayFrame(f);
    }
    testImg->stopAllActions();
    testImg->setColor(ccWHITE);
    testImg->setScale(1.2f);
  };
  const bool unlocked = isUnlock();
  const int owned = p->getBuyableItemCount(m_itemId);
  if (unlocked && m_kind != "specialsell") {
    // 7
    if (onSale) setSaleShown(true);
    showPicture(m_pictureName);
    setShown(num, true);
    setShown(m_shopItemDisBgLayer, false);
    if (testImg != nullptr) CommUtil::enableSprite(testImg);
    if (m_clickBtn != nullptr) m_clickBtn->setEnabled(true);
    // Twinkles the item ShopUI points at, or the one the guide teaches, unless the limit is
    // reached and ShopUI's twink flag is off; the flag is then cleared.
    if ((m_itemId == shop->getcurrentItemId() || guideTeaches(m_itemId)) &&
        !(owned >= m_limit && !shop->getItemTwink()) && testImg != nullptr) {
      shop->setItemTwink(false);
      CommUtil::twinkSprite(testImg, 0.8f, 1.3f);
      testImg->runAction(CCRepeatForever::create(CCSequence::create(
          CCTintTo::create(0.5f, 200, 200, 200), CCTintTo::create(0.5f, 255, 255, 255), nullptr)));
    }
    if (m_hotMark != -1) setShown(hotItem, true);
    setShown(unlockText, false);
  } else if (unlocked) {
    // 8: a package offer.
    showPicture(m_packagePicture + ".png");
    // A package offer already bought is greyed out and cannot be taken again.
    if (isBuyAlready(m_itemId)) {
      if (testImg != nullptr) CommUtil::disableSprite(testImg);
      if (m_clickBtn != nullptr) m_clickBtn->setEnabled(false);
      setShown(unlockText, false);
      if (unlockText != nullptr) unlockText->setColor(kGrey);
      priceHidden();
      setShown(num, false);
      setShown(m_shopItemDisBgLayer, true);
    } else {
      setShown(num, true);
      setShown(m_shopItemDisBgLayer, false);
      if (testImg != nullptr) CommUtil::enableSprite(testImg);
      if (m_clickBtn != nullptr) m_clickBtn->setEnabled(true);
      setShown(unlockText, false);
    }
  } else {
    // 9: locked.
    showPicture(m_pictureName);
    if (testImg != nullptr) CommUtil::disableSprite(testImg);
    if (m_clickBtn != nullptr) m_clickBtn->setEnabled(false);
    setShown(unlockText, false);
    if (unlockText != nullptr) unlockText->setColor(kGrey);
    priceHidden();
    setShown(num, false);
    setShown(m_shopItemDisBgLayer, true);
  }
  // 10: stored copies.
  const int stored = p->getDecorationInOwnCount(m_itemId);
  // Stored decorations or farmland show the stored count in place of a price.
  if ((m_kind == "decoration" || m_kind == "farmland") && stored >= 1) {
    if (unlockText != nullptr) {
      unlockText->setString((std::string(text("ownCount")) + std::to_string(stored)).c_str());
      unlockText->setVisible(true);
    }
    priceHidden();
  }
  // 11
  if (m_kind == "decoration" || m_kind == "fruit" || m_kind == "specialsell") {
    setShown(num, false);
  }
  // 12-13
  writeFixedTexts();
  // Rows priced in materials keep the material bar; only the others get price texts.
  if (m_needs.empty()) writePriceTexts();
  const bool special = row->isspecialFruit == 1;
  // Like special fruit, these three ids get the intro button; onSpeIntroBtnClick shows a message
  // for them.
  const bool machine = m_itemId == 400000 || m_itemId == 410000 || m_itemId == 420000;
  setShown(speIntroSp, special);
  setShown(speIntroBtn, special || machine);
}

void ShopItem::fillMaterialBar() {
  const std::vector<std::pair<int, int>> needs = ShopUtil::parseNeeds(m_needs);
  int used = 0;
  // Only two or three needs are drawn, so a list of one or four entries leaves the bar empty. Slot
  // i shows need i's count and its "<id>.png" icon.
  if (needs.size() == 2) used = 2;
  if (needs.size() == 3) used = 3;
  for (int i = 0; i < 4; ++i) {
    const bool shown = i < used;
    setShown(txt2[i], shown);
    setShown(icon2[i], shown);
    if (!shown) continue;
    if (txt2[i] != nullptr) txt2[i]->setString(std::to_string(needs[i].second).c_str());
    if (icon2[i] != nullptr) {
      const std::string frame = std::to_string(needs[i].first) + ".png";
      if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
        icon2[i]->setDisplayFrame(f);
      }
    }
  }
}

void ShopItem::writeFixedTexts() {
  TKPlayer* p = player();
  if (infoText != nullptr) infoText->setFontSize(17);
  if (m_nameKey.empty()) {
    if (nameText != nullptr) nameText->setString("");
    if (infoText != nullptr) infoText->setString("");
  } else {
    std::string name;
    if (m_kind == "specialsell") {
      // Package names drop the key's prefix up to the first '_': "pack_Apple" with count 3 reads
      // as the text of "Apple" followed by " X3".
      const std::size_t cut = m_nameKey.find('_');
      const std::string key = cut == std::string::npos ? m_nameKey : m_nameKey.substr(cut + 1);
      name = std::string(text(key.c_str())) + " X" + std::to_string(m_packageCount);
    } else {
      name = text(m_nameKey.c_str());
    }
    if (nameText != nullptr) UIUtil::fitLabelText(nameText, name, false);
    const bool unlocked = isUnlock();
    const std::string coinsText =
        m_packageCoins >= 1
            ? std::string(text("coin")) + "  X  " + std::to_string(m_packageCoins)
            : std::string();
    if (unlocked && m_kind != "specialsell") {
      setShown(m_speSellLb, false);
      setShown(m_shopItemDisBgLayer, false);
      setShown(infoText, true);
      if (infoText != nullptr) infoText->setColor(kBrown);
      setShown(m_lockSp, true);
      setShown(m_unlockInfoLb, true);
      std::string key;
      if (m_kind == "decoration") {
        key = m_interaction.empty() ? "Bench_desc" : "animal_rides_desc";
      } else if (m_kind == "fruit") {
        key = m_specialUid.empty() ? "AppleTree_desc" : "Plumtree_desc";
      } else {
        key = m_nameKey + "_desc";
      }
      // A description the language file lacks stays empty, never its key.
      const std::string description = text(key.c_str());
      if (infoText != nullptr) infoText->setString(description == key ? "" : description.c_str());
      // Nothing to say under an unlocked object.
      if (m_unlockInfoLb != nullptr) m_unlockInfoLb->setString("");
      setShown(m_lockSp, false);
    } else if (unlocked && isBuyAlready(m_itemId)) {
      setShown(m_speSellLb, true);
      setShown(m_shopItemDisBgLayer, true);
      setShown(m_lockSp, false);
      setShown(m_unlockInfoLb, false);
      setShown(infoText, false);
      if (m_speSellLb != nullptr) m_speSellLb->setString(coinsText.c_str());
    } else if (unlocked) {
      setShown(m_unlockInfoLb, true);
      setShown(m_lockSp, false);
      setShown(infoText, true);
      if (m_unlockInfoLb != nullptr) m_unlockInfoLb->setString("");
      if (infoText != nullptr) infoText->setString(coinsText.c_str());
    } else {
      setShown(m_shopItemDisBgLayer, true);
      setShown(m_unlockInfoLb, true);
      setShown(m_lockSp, true);
      setShown(infoText, false);
      std::string why;
      // Without a charm requirement the required level is shown. Otherwise the charm value of
      // level row unlockCharm - 1 is shown, or 0 when that row is missing.
      if (m_unlockCharmLevel < 1) {
        why = std::string(text("requiresLevel")) + " " + std::to_string(m_unlockLevel);
      } else {
        const std::vector<TKLevelDefault*> levels = TKModelRows::levelRows();
        const int at = m_unlockCharmLevel - 1;
        const int charm = at >= 0 && at < static_cast<int>(levels.size())
                              ? TKModelRows::charmValueOf(levels[at])
                              : 0;
        why = TKLocalization::sharedLocalization()->getTextEx("Store_levelOpen",
                                                              std::to_string(charm).c_str());
      }
      if (m_unlockInfoLb != nullptr) m_unlockInfoLb->setString(why.c_str());
    }
    // A next-step hint replaces the description; animals never show it.
    if (m_nextLevel > 0 && m_nextCount > 0 && !isAnimalRow() && infoText != nullptr) {
      UIUtil::fitLabelText(infoText,
                           TKLocalization::sharedLocalization()->getTextEx(
                               "unLockcountatlevel", std::to_string(m_nextLevel).c_str(),
                               std::to_string(m_nextCount).c_str()),
                           false);
    }
  }
  if (isUnlock() && num != nullptr && p != nullptr) {
    const int owned = p->getBuyableItemCount(m_itemId);
    TKAnimalDefault* animal = TKModelRows::animal(m_itemId);
    // Animals owned one at a time show only the owned count, and everything else shows
    // "owned/limit". A text longer than 4 characters shrinks the font: "12/100" has 6 characters
    // and gets size 16. At the limit the count turns grey.
    const std::string count = animal != nullptr && animal->singleOwnNum == 1
                                  ? std::to_string(owned)
                                  : std::to_string(owned) + "/" + std::to_string(m_limit);
    num->setString(count.c_str());
    if (count.size() > 4) num->setFontSize(static_cast<float>(22 - static_cast<int>(count.size())));
    num->setColor(owned < m_limit ? kBrown : kGrey);
  }
}

void ShopItem::writePriceTexts() {
  // The cash price is used when the row has one; otherwise the coin price.
  const int price = m_cashPrice >= 1 ? m_cashPrice : m_coinPrice;
  TKGameSession* s = session();
  const int sale = s != nullptr ? s->isSaleItem(m_itemId) : 0;
  const std::string priceString = std::to_string(price);
  if (sale < 1 && m_kind != "specialsell") {
    if (priceText != nullptr) {
      priceText->setString(priceString.c_str());
      // Prices of up to 3 digits get a label 42 wide, and longer ones 14 per digit: "1250" gives
      // 56.
      const float width = priceString.size() <= 3 ? 42.0f : 14.0f * priceString.size();
      priceText->setDimensions(CCSize(width, 26));
    }
  } else {
    // On sale or for a package, the normal price goes to saleText and the current price to
    // disCountText; that current price is the sale figure or, without a sale, the package price.
    setShown(priceText, false);
    if (saleText != nullptr) saleText->setString(priceString.c_str());
    if (disCountText != nullptr) {
      const int now = sale < 1 ? m_packagePrice : sale;
      disCountText->setString(std::to_string(now).c_str());
    }
  }
}

void ShopItem::onCellHighlight(int index) {
  // Highlighting clears any earlier shop purchase flag; locked cells do not bounce.
  TKGlobalData::shared()->isBuyingFromShop = false;
  m_index = index;
  TKPlayer* p = player();
  if (p == nullptr || testImg == nullptr || !isUnlock()) return;
  if (p->getBuyableItemCount(m_itemId) < m_limit || m_kind == "decoration" || m_kind == "fruit") {
    // The tagged bounce is stopped and the scale reset first, so repeated highlights restart from
    // 1.2 instead of compounding: 1.2 × 1.3 = 1.56, then back by 1/1.3.
    testImg->stopActionByTag(kBounceTag);
    testImg->setScale(1.2f);
    CCAction* bounce = CCSequence::create(CCScaleBy::create(0.2f, 1.3f),
                                          CCScaleBy::create(0.2f, 1.0f / 1.3f), nullptr);
    bounce->setTag(kBounceTag);
    testImg->runAction(bounce);
  }
}

// -- the take -----------------------------------------------------------------------------

void ShopItem::onClickBtn(CCObject* sender, unsigned int event) {
  // Nothing is taken while the shop is missing or closed.
  if (!ShopUI::hasShared() || ShopUI::shared()->isClosed()) return;
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  if (button->getScale() != 1.0f) button->setScale(1.0f);
  // The button reports every move of a drag: one touch takes once (goods
  // stay in the shop, and each further move bought another unit).
  if (m_tookThisTouch) {
    if (event == CCControlEventTouchUpInside) m_tookThisTouch = false;  // the touch is over
    return;
  }
  TKDBBaseDefault* row = rowAt(m_index);
  const bool goods = row != nullptr && TKModelRows::item(row->id) != nullptr &&
                     row->type != "specialsell";
  // On touch up inside, a tap without a drag buys goods; a drag that ends inside takes nothing
  // here.
  if (event == CCControlEventTouchUpInside) {
    // A tap takes nothing but goods, which need no place on the farm.
    if (goods && !button->dragMoved) takeAt(m_index);
    return;
  }
  // Other events take only a drag that has moved and gone steeply up; the take is then remembered
  // for the rest of the touch.
  if (!button->dragSteepUp || !button->dragMoved) return;
  m_tookThisTouch = true;
  takeAt(m_index);
}

// Bound in init to touch down, touch up outside and cancel, so each new touch may take again.
void ShopItem::onTouchDownBtn(CCObject*, unsigned int) { m_tookThisTouch = false; }

void ShopItem::takeAt(int index) {
  TKDBBaseDefault* row = rowAt(index);
  if (row == nullptr) return;
  m_index = index;
  m_chosenId = row->id;
  TKGameController* controller = TKGameController::shared();
  // For special fruit, the offer's id goes to the game controller and a tree id is drawn for the
  // copy.
  if (row->isspecialFruit == 1) {
    controller->setMagicFruitId(row->id);
    m_chosenId = randSpecialTreeId(row->id);
  } else {
    controller->setMagicFruitId(0);
  }
  TKPlayer* p = player();
  if (row->type == "specialsell") {
    // The package price is the discounted cash price when set, else the full cash price.
    m_packagePrice = row->disCash_cost >= 1 ? row->disCash_cost : row->cash_cost;
    const std::vector<std::pair<int, int>> content = ShopUtil::parseNeeds(row->sellinfo);
    m_packageItem = !content.empty() ? content[0].first : 0;
    m_packageCount = !content.empty() ? content[0].second : 0;
    m_packageCoins = content.size() > 1 ? content[1].second : 0;
    // Too little cash, or no player, opens recharge instead of buying.
    if (p == nullptr || p->points < m_packagePrice) {
      openRecharge();
      return;
    }
    // An offer can be bought once; taking one already bought just ends the take.
    if (!isBuyAlready(m_chosenId)) {
      dobuySpecialItem();
      changeBuyState(m_chosenId);
      return;
    }
    clearDragFlags();
    return;
  }
  if (TKModelRows::item(m_chosenId) != nullptr) {
    buyGoods();
    return;
  }
  // Buildings and animals go to the drag only when checkCanBuy allows it; otherwise the drag state
  // is cleared.
  if (checkCanBuy(m_chosenId) == 1) {
    doBuyAct();
  } else {
    clearDragFlags();
  }
}

// Returns 1 when the id may be placed and 0 otherwise. If the farm lacks an animal's house (none
// built and no pasture takes it), this switches m_chosenId to the house, tells the player, and
// decides for the house instead.
int ShopItem::checkCanBuy(int id) {
  TKPlayer* p = player();
  if (p == nullptr) return 0;
  int owned = 0;
  int level = 0;
  int charm = 0;
  std::string kind;
  std::string breed;
  if (TKAnimalDefault* animal = TKModelRows::animal(id)) {
    owned = p->getAnimalCount(id);
    level = animal->unlock_level;
    charm = animal->unlock_charmLevel;
    breed = animal->breed;
    const int house = animal->map_item_id;
    TKBuildingDefault* houseRow = house != 0 ? TKModelRows::building(house) : nullptr;
    if (houseRow != nullptr && p->getBuildingCount(house) == 0 && !ownsHouseTaking(p, id)) {
      m_chosenId = house;
      floating(TKLocalization::sharedLocalization()->getTextEx(
                   "shop_houseFirst", text(houseRow->name.c_str()), text(animal->name.c_str())),
               ccBLACK, 32.0f);
      return checkCanBuy(house);
    }
  } else if (TKBuildingDefault* building = TKModelRows::building(id)) {
    owned = p->getBuildingCount(id);
    level = building->unlock_level;
    charm = building->unlock_charmLevel;
    kind = building->type;
  } else {
    return 0;
  }
  // A stored decoration or farmland may always be placed again.
  if ((kind == "decoration" || kind == "farmland") && p->getDecorationInOwnCount(id) >= 1) {
    return 1;
  }
  // Too low a level or charm hides the shop and refuses.
  if (p->level < level || p->getCharmLevel(-1) < charm) {
    if (ShopUI::hasShared()) ShopUI::shared()->hide();
    return 0;
  }
  // Anything below the limit is allowed; fruit, decorations and these four breeds are also allowed
  // past it.
  if (owned < m_limit) return 1;
  if (kind == "fruit" || kind == "decoration") return 1;
  if (breed == "rabbit" || breed == "pig" || breed == "alpaca" || breed == "horse") return 1;
  return 0;
}

CCNode* ShopItem::dragCopyOf(int itemId) {
  TKPlayer* p = player();
  if (p == nullptr) return nullptr;
  if (TKAnimalDefault* animal = TKModelRows::animal(itemId)) {
    // An animal with pet below 1 becomes a farm animal and otherwise a pet; non-animals become
    // entities.
    return animal->pet < 1 ? p->createTKIsoAnimalByItemId(itemId)
                           : p->createTKIsoPetByItemId(itemId);
  }
  return p->createTKIsoEntityByItemId(itemId);
}

void ShopItem::doBuyAct() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  TKPlayer* p = player();
  if (stage == nullptr || p == nullptr) return;
  // The shop hides and the cursor starts dragging before the copy is made; if the copy is null,
  // both are undone and the flags cleared.
  stage->setIsBuy(true);
  if (ShopUI::hasShared()) ShopUI::shared()->hide();
  UIUtil::setCursorDragging(true);
  CCNode* object = dragCopyOf(m_chosenId);
  if (object == nullptr) {
    stage->setIsBuy(false);
    UIUtil::setCursorDragging(false);
    clearDragFlags();
    return;
  }
  object->setVisible(false);  // shown where the finger moves it
  UIUtil::addChildToLayer(kDragContainer, object, kDragTag, 0);
  auto* entity = dynamic_cast<TKIsoEntity*>(object);
  if (entity != nullptr && entity->isLinkIso()) {
    TKIsoDecLinkController::shared()->endRefreshIso(entity, true);
  }
  TKAudioEngine::shared()->playEffect("ShopItemSelect", false);
  TKGlobalData::shared()->isBuyingFromShop = true;
}

int ShopItem::randSpecialTreeId(int offerId) {
  TKBuildingDefault* row = TKModelRows::building(offerId);
  // A tree or forest remembered in ShopUI is returned once, then cleared.
  if (row != nullptr && ShopUI::hasShared()) {
    ShopUI* shop = ShopUI::shared();
    if (row->name == "specialTree" && shop->getlastSpecialTree() != 0) {
      const int id = shop->getlastSpecialTree();
      shop->setlastSpecialTree(0);
      return id;
    }
    if (row->name == "specialForest" && shop->getlastSpecialForest() != 0) {
      const int id = shop->getlastSpecialForest();
      shop->setlastSpecialForest(0);
      return id;
    }
  }
  if (row == nullptr || row->outputTreeVec.empty()) return kDefaultTree;
  const std::vector<std::string>& trees = row->outputTreeVec;
  // Weighted draw: r, in 0..99, has each weight subtracted in allKeys order until it drops below
  // 1. Example: r 45 with weights 30, 20, 50 gives 15, then -5 at index 1. If the weights never
  // get there, position stays at their count; any position past the tree list is clamped to its
  // last tree, and no weights at all picks tree 0.
  int r = std::rand() % 100;
  std::size_t position = 0;
  TKGameSession* s = session();
  auto* weights = s != nullptr ? dynamic_cast<CCDictionary*>(s->gettreeRate()) : nullptr;
  if (weights != nullptr) {
    CCArray* keys = weights->allKeys();
    const unsigned int n = keys != nullptr ? keys->count() : 0;
    position = n;
    for (unsigned int i = 0; i < n; ++i) {
      auto* value = dynamic_cast<CCString*>(weights->objectForKey(
          static_cast<CCString*>(keys->objectAtIndex(i))->getCString()));
      r -= value != nullptr ? value->intValue() : 0;
      if (r < 1) {
        position = i;
        break;
      }
    }
  }
  if (position >= trees.size()) position = trees.size() - 1;
  return std::atoi(trees[position].c_str());
}

// An offer counts as bought when the session lists its id with state "1".
bool ShopItem::isBuyAlready(int id) {
  TKGameSession* s = session();
  CCDictionary* offers = s != nullptr ? s->packageBuyItems : nullptr;
  auto* state = offers != nullptr
                    ? dynamic_cast<CCString*>(offers->objectForKey(std::to_string(id)))
                    : nullptr;
  return state != nullptr && std::string(state->getCString()) == "1";
}

void ShopItem::changeBuyState(int id) {
  TKGameSession* s = session();
  if (s == nullptr || s->packageBuyItems == nullptr) return;
  // Only ids the session already lists get marked as bought.
  if (s->packageBuyItems->objectForKey(std::to_string(id)) == nullptr) return;
  s->packageBuyItems->setObject(CCString::create("1"), std::to_string(id));
}

// Gives the number of this purchase, the offers bought plus one: 2 bought gives 3; without a list,
// 1.
int ShopItem::calBuyNum() {
  TKGameSession* s = session();
  CCDictionary* offers = s != nullptr ? s->packageBuyItems : nullptr;
  if (offers == nullptr) return 1;
  int bought = 0;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(offers, element) {
    auto* state = dynamic_cast<CCString*>(element->getObject());
    if (state != nullptr && std::string(state->getCString()) == "1") ++bought;
  }
  return bought + 1;
}

void ShopItem::dobuySpecialItem() {
  TKPlayer* p = player();
  TKGameSession* s = session();
  if (p == nullptr || s == nullptr) return;
  // The rewards fly to the HUD; the purchase is applied now and undone if
  // the server refuses it.
  CCPoint start = convertToWorldSpace(CCPoint(ShopUI::kCellWidth / 2.0f, ShopUI::kCellHeight / 2.0f));
  ShopPurchase* purchase = ShopPurchase::create();
  purchase->itemId = m_chosenId;
  purchase->offerId = m_chosenId;
  std::vector<std::pair<std::string, int>> rewards;
  // Rewards are the package item with its count, then the coins under id 100021.
  if (m_packageItem > 0) rewards.emplace_back(std::to_string(m_packageItem), m_packageCount);
  if (m_packageCoins > 0) rewards.emplace_back("100021", m_packageCoins);
  for (const auto& reward : rewards) {
    CCDictionary* flown = s->createRewardDict(reward.first, reward.second);
    if (flown == nullptr) continue;
    const int id = std::atoi(reward.first.c_str());
    // These ids fly to the HUD's ticket target, 100021 to coin, and everything else to storage.
    const bool ticket = id == 100026 || id == 100027 || id == 100028 || id == 100030 ||
                        id == 100041;
    CCString* target = CCString::create(id == 100021 ? "coin" : ticket ? "ticket" : "storage");
    target->retain();  // handed to the landing
    BuildingUtil::buildingCollect(
        nullptr, flown,
        TKHandOverCall::create(this, callfuncND_selector(ShopItem::packageBuyFunc), target),
        false, start);
  }
  // The coins given include the package item when that item is 100021 itself; any other item goes
  // into the package and onto the purchase. A negative coin amount to updateCashAndCoin gives
  // coins, as the purchase's negative coinsCharged records.
  int coinsGiven = m_packageCoins;
  if (m_packageItem == 100021) {
    coinsGiven += m_packageCount;
  } else if (m_packageItem > 0) {
    s->updatePackageItemCountById(m_packageItem, m_packageCount);
    purchase->items.emplace_back(m_packageItem, m_packageCount);
  }
  purchase->coinsCharged = -coinsGiven;
  if (coinsGiven != 0) p->updateCashAndCoin(0, -coinsGiven);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "PackageBuyActivity");
  command->add("action", "buyPackage");
  command->add("shopBuyNum", calBuyNum());
  CCDictionary* params = CCDictionary::create();
  params->setObject(CCString::createWithFormat("%d", m_chosenId), "packid");
  command->add("activityParams", params);
  purchase->attachTo(command);
  command->setUndoesRefusal(true);
  command->doSend();
  // Cash is charged after the command is sent, and its amount is then recorded on the purchase.
  p->updatePlayerData("points", -m_packagePrice);
  purchase->cashCharged = m_packagePrice;
  if (ShopUI::hasShared()) ShopUI::shared()->hide();
  TKAudioEngine::shared()->playEffect("ShopItemSelect", false);
}

// Landing of a flown reward: removes the icon, runs the HUD action for the target and releases the
// reference taken when the flight started.
void ShopItem::packageBuyFunc(CCNode* icon, void* data) {
  auto* target = static_cast<CCString*>(data);
  if (icon != nullptr) icon->removeFromParentAndCleanup(true);
  if (target != nullptr) {
    Gui::shared()->doTargetAction(target->getCString());
    target->release();
  }
}

void ShopItem::buyGoods() {
  TKPlayer* p = player();
  TKGameSession* s = session();
  TKItemDefault* row = TKModelRows::item(m_chosenId);
  if (p == nullptr || s == nullptr || row == nullptr) return;
  clearDragFlags();
  if (p->level < row->unlock_level) return;
  // Cash is charged when the row has a cash price, else coins (never below 0); a row with neither
  // is not sold.
  const int cash = row->cash_cost >= 1 ? row->cash_cost : 0;
  const int coins = cash == 0 ? std::max(0, row->coin_cost) : 0;
  if (cash == 0 && coins == 0) return;
  // Not enough cash opens recharge and says so; not enough coins only says so.
  if (p->points < cash) {
    openRecharge();
    floating(text("moneyNotEnough"), ccBLACK, 32.0f);
    return;
  }
  if (p->coin < coins) {
    floating(text("coinNotEnough"), ccBLACK, 32.0f);
    return;
  }
  ShopPurchase* purchase = ShopPurchase::create();
  purchase->itemId = m_chosenId;
  purchase->items.emplace_back(m_chosenId, 1);
  purchase->cashCharged = cash;
  purchase->coinsCharged = coins;
  // One unit is charged and credited before sending; the attached purchase describes what to undo
  // if the server refuses.
  p->updateCashAndCoin(cash, coins);
  s->updatePackageItemCountById(m_chosenId, 1);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuyItemCommand");
  command->add("itemId", m_chosenId);
  command->add("itemAccount", 1);
  purchase->attachTo(command);
  command->setUndoesRefusal(true);
  command->doSend();
  TKAudioEngine::shared()->playEffect("ShopItemSelect", false);
  // Redraws the cell so the owned count updates.
  if (ShopUI::hasShared() && ShopUI::shared()->getListView() != nullptr) drawCell(m_index);
}

// Special trees open the tree popup; the three machine ids show a message.
void ShopItem::onSpeIntroBtnClick(CCObject*, unsigned int) {
  TKDBBaseDefault* row = rowAt(m_index);
  if (row == nullptr) return;
  if (row->name == "specialTree") {
    TKPopupManager::shared()->showPopup(TKSpeTreePop::shared(), true, nullptr, nullptr, true);
  } else if (row->id == 400000 || row->id == 410000 || row->id == 420000) {
    floating(text("gemsmachine"), ccWHITE, 40.0f);
  }
}

}  // namespace TillKeep
