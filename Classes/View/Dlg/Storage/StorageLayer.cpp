/*
 * The storage dialog for seed or material storage, kept as one lazily built instance. Callers
 * chain the setters for storage kind, page and building before it is shown. onActive fills the
 * list page from the session's package and the upgrade page from the session's requirement string
 * of the form "id:count,id:count". The buy and upgrade buttons change the local player and session
 * at once, then send a network command. The TKCommandUndo callbacks on that command either follow
 * the server's reply or reverse the local change on refusal.
 */
#include "View/Dlg/Storage/StorageLayer.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKItemTipController.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Storage/StorageItem.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Item ids that requirementFor pairs with a count; every upgrade step needs the same count of each
// of the three.
constexpr int kSeedMaterials[3] = {100004, 100005, 100006};
constexpr int kBarnMaterials[3] = {100007, 100008, 100009};

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

int itemCashPrice(int itemId) {
  TKItemDefault* row = TKModelRows::item(itemId);
  // A missing item row or a negative cash cost counts as 0.
  return row != nullptr ? std::max(0, row->cash_cost) : 0;
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

void floatMessage(const char* key) {
  TKShowScrollingText::create(rawText(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// The page of the dialog on the screen is drawn again after an answer
// changed what it shows.
void redrawIfShown() {
  // hasShared is checked first so that a late network answer does not create the dialog through
  // shared() just to redraw it.
  if (!StorageLayer::hasShared()) return;
  StorageLayer* dialog = StorageLayer::shared();
  CCNode* root = dialog->getDisplyObject();
  // A root without a parent means the dialog is not on screen; onActive redraws it at the next
  // opening.
  if (root != nullptr && root->getParent() != nullptr) dialog->updateLayer();
}

}  // namespace

StorageLayer* StorageLayer::s_shared = nullptr;

StorageLayer* StorageLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new StorageLayer();
    s_shared->init();
  }
  return s_shared;
}

StorageLayer::StorageLayer() {
  setCCBFileName("storagedlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("StorageLayer");
  // Both arrays are retained as members for the dialog's lifetime and released in the destructor.
  m_itemRows = CCArray::create();
  m_itemRows->retain();
  m_upgradeItemIds = CCArray::create();
  m_upgradeItemIds->retain();
}

StorageLayer::~StorageLayer() {
  CC_SAFE_RELEASE(m_itemRows);
  CC_SAFE_RELEASE(m_upgradeItemIds);
  CC_SAFE_RELEASE(m_building);
  CC_SAFE_RELEASE(m_tableView);
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(progressBar);
  CC_SAFE_RELEASE(storagebtn);
  CC_SAFE_RELEASE(itemLayer);
  CC_SAFE_RELEASE(upgradeLayer);
  CC_SAFE_RELEASE(upgradeBtn);
  CC_SAFE_RELEASE(upgradeTF);
  for (int i = 0; i < 3; ++i) {
    CC_SAFE_RELEASE(buyBtn[i]);
    CC_SAFE_RELEASE(buySpr[i]);
    CC_SAFE_RELEASE(img[i]);
    CC_SAFE_RELEASE(numTxt[i]);
    CC_SAFE_RELEASE(pointTxt[i]);
    CC_SAFE_RELEASE(img_ok[i]);
  }
  CC_SAFE_RELEASE(buyAllSpr);
  CC_SAFE_RELEASE(pointAllTxt);
  CC_SAFE_RELEASE(m_progressInfo);
  CC_SAFE_RELEASE(makeInfoLayer);
  CC_SAFE_RELEASE(titleTTF);
  CC_SAFE_RELEASE(makeInfoTTF);
  // Clears the shared pointer so shared() never returns a destroyed dialog.
  if (s_shared == this) s_shared = nullptr;
}

void StorageLayer::purgePopup() {
  // Only the current shared instance releases itself on purge.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

// -- opening -----------------------------------------------------------------------

StorageLayer* StorageLayer::setSeedStorage() {
  // Each setter returns this so calls can be chained, e.g.
  // shared()->setMaterialStorage()->setUpgradeLayer().
  m_storageType = kSeedStorage;
  return this;
}

StorageLayer* StorageLayer::setMaterialStorage() {
  m_storageType = kMaterialStorage;
  return this;
}

StorageLayer* StorageLayer::setNormalLayer() {
  m_layerType = kListPage;
  return this;
}

StorageLayer* StorageLayer::setUpgradeLayer() {
  m_layerType = kUpgradePage;
  return this;
}

StorageLayer* StorageLayer::setBuilding(TKIsoEntity* building) {
  // Retaining before releasing keeps the building alive when the same building is set again.
  CC_SAFE_RETAIN(building);
  CC_SAFE_RELEASE(m_building);
  m_building = building;
  return this;
}

// -- layout -------------------------------------------------------------------------

bool StorageLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                             CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "buyBtn" + n) return bindTypedMember(buyBtn[i], node);
    if (name == "buySpr" + n) return bindTypedMember(buySpr[i], node);
    if (name == "img" + n) return bindTypedMember(img[i], node);
    if (name == "numTxt" + n) return bindTypedMember(numTxt[i], node);
    if (name == "pointTxt" + n) return bindTypedMember(pointTxt[i], node);
    if (name == "img_ok" + n) return bindTypedMember(img_ok[i], node);
  }
// The macro compares the name with the member's own identifier, so each layout name must equal the
// field name.
#define STORAGE_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  STORAGE_BIND(closeBtn)
  STORAGE_BIND(progressBar)
  STORAGE_BIND(storagebtn)
  STORAGE_BIND(itemLayer)
  STORAGE_BIND(upgradeLayer)
  STORAGE_BIND(upgradeBtn)
  STORAGE_BIND(upgradeTF)
  STORAGE_BIND(buyAllSpr)
  STORAGE_BIND(pointAllTxt)
  STORAGE_BIND(m_progressInfo)
  STORAGE_BIND(makeInfoLayer)
  STORAGE_BIND(titleTTF)
  STORAGE_BIND(makeInfoTTF)
#undef STORAGE_BIND
  return false;
}

SEL_CCControlHandler StorageLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                 const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(StorageLayer::onCloseBtn);
  if (n == "onStoragebtn") return cccontrol_selector(StorageLayer::onStoragebtn);
  if (n == "onBuyBtn1" || n == "onBuyBtn2" || n == "onBuyBtn3") {
    return cccontrol_selector(StorageLayer::onBuyBtn);
  }
  if (n == "onUpgradeBtn") return cccontrol_selector(StorageLayer::onUpgradeBtn);
  if (n == "onTipBtnClick") return cccontrol_selector(StorageLayer::onTipBtnClick);
  return nullptr;
}

// Looks up a bound node by its layout name, using the same names as onAssignCCBMemberVariable; an
// unknown name gives null.
CCNode* StorageLayer::member(const std::string& name) const {
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "buyBtn" + n) return buyBtn[i];
    if (name == "buySpr" + n) return buySpr[i];
    if (name == "img" + n) return img[i];
    if (name == "numTxt" + n) return numTxt[i];
    if (name == "pointTxt" + n) return pointTxt[i];
    if (name == "img_ok" + n) return img_ok[i];
  }
  const std::pair<const char*, CCNode*> members[] = {
      {"closeBtn", closeBtn},       {"progressBar", progressBar},
      {"storagebtn", storagebtn},   {"itemLayer", itemLayer},
      {"upgradeLayer", upgradeLayer}, {"upgradeBtn", upgradeBtn},
      {"upgradeTF", upgradeTF},     {"buyAllSpr", buyAllSpr},
      {"pointAllTxt", pointAllTxt}, {"m_progressInfo", m_progressInfo},
      {"makeInfoLayer", makeInfoLayer}, {"titleTTF", titleTTF},
      {"makeInfoTTF", makeInfoTTF}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void StorageLayer::initialize() {
  if (upgradeBtn != nullptr) {
    UIUtil::setButtonTitle(upgradeBtn, rawText("building_click_upgrade"), 0.8f, 0.6f, false, true);
  }
}

void StorageLayer::onReloadCCB() {
  // The table view goes with the old item layer's children, so renderItemList builds a new one for
  // the reloaded layout.
  if (itemLayer != nullptr) itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_tableView);
  GameUIFactory::onReloadCCB();
}

// -- the values the dialog reads ------------------------------------------------------

int StorageLayer::capacity() const {
  TKPlayer* p = player();
  if (p == nullptr) return 0;
  return m_storageType == kSeedStorage ? p->seedMax : p->materialMax;
}

int StorageLayer::storedCount() const {
  TKGameSession* s = session();
  if (s == nullptr) return 0;
  return m_storageType == kSeedStorage ? s->getCropItemNum() : s->getMaterialItemNum();
}

std::string& StorageLayer::sessionRequirement() const {
  TKGameSession* s = session();
  // Without a session a function-static empty string is returned, so callers get a valid reference
  // that shows no requirement.
  static std::string none;
  if (s == nullptr) {
    none.clear();
    return none;
  }
  return m_storageType == kSeedStorage ? s->seedMaterial : s->freightMaterial;
}

int StorageLayer::buildingItemId() const {
  if (m_building != nullptr && m_building->getModel() != nullptr) {
    return m_building->getModel()->itemId;
  }
  // Without a building model, the barn id constant for the current storage kind is used.
  return m_storageType == kSeedStorage ? TKIsoDecoration::kSeedBarn
                                       : TKIsoDecoration::kMaterialBarn;
}

std::string StorageLayer::requirementFor(int kind, int capacity) {
  // No requirement exists once one more step would pass kMost; the empty text marks the largest
  // storage.
  if (capacity + kStep > kMost) return std::string();
  const int k = capacity / kStep;
  // Each material is needed capacity / kStep times, e.g. a seed capacity of 3 × kStep gives
  // "100004:3,100005:3,100006:3".
  const int* materials = kind == kSeedStorage ? kSeedMaterials : kBarnMaterials;
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) text += ",";
    text += std::to_string(materials[i]) + ":" + std::to_string(k);
  }
  return text;
}

std::vector<std::pair<std::string, int>> StorageLayer::parseRequirement(const std::string& text) {
  std::vector<std::pair<std::string, int>> pieces;
  std::size_t start = 0;
  // For example, "100004:3,bad,:2,100005:1" gives (100004, 3) and (100005, 1). A piece without a
  // colon, or with nothing before it, is skipped, and a count that is not a number becomes 0
  // through atoi.
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    const std::size_t colon = piece.find(':');
    if (colon != std::string::npos && colon > 0) {
      pieces.emplace_back(piece.substr(0, colon), std::atoi(piece.substr(colon + 1).c_str()));
    }
    start = end + 1;
  }
  return pieces;
}

int StorageLayer::labelNumber(CCLabelTTF* label) {
  // A null label or text that is not a number reads as 0.
  return label != nullptr ? std::atoi(label->getString()) : 0;
}

void StorageLayer::analytics(const std::string& suffix) {
  // The event name depends on the storage kind, and the suffix tells which action fired it, e.g.
  // "Level8_2" for a material upgrade.
  const std::string event = m_storageType == kMaterialStorage ? "Level8" : "Level9";
  TKDevice::onUMEvent(event, event + "_" + suffix);
}

void StorageLayer::setBtnBackground(const char* frame) {
  if (storagebtn == nullptr) return;
  if (CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite(frame)) {
    storagebtn->setBackgroundSpriteForState(background, CCControlStateNormal);
  }
}

void StorageLayer::resetConfirmButtons() {
  for (TKConfirmButton* button : buyBtn) {
    // Puts every cash button back to state 0, so taps from an earlier showing do not count.
    if (button != nullptr) button->resetState(0);
  }
  if (upgradeBtn != nullptr) upgradeBtn->resetState(0);
}

// -- showing --------------------------------------------------------------------------

void StorageLayer::onActive() {
  // A value of 0 means no setter ran before showing; the dialog then opens the seed list.
  if (m_layerType == 0) m_layerType = kListPage;
  if (m_storageType == 0) m_storageType = kSeedStorage;
  setBtnBackground("greenNormalBtn.png");
  // The list is rebuilt just below, so a pending dirty mark is dropped rather than rebuilding
  // twice.
  m_isListDirty = 0;
  updateLayer();
  updateItemList();
  renderItemList();
  if (upgradeBtn != nullptr) {
    upgradeBtn->setdefaultScale(0.8f);
    upgradeBtn->setrunToScale(0.9f);
  }
  resetConfirmButtons();
}

void StorageLayer::updateLayer() {
  if (m_layerType == kUpgradePage) {
    setShown(makeInfoLayer, false);
    setShown(itemLayer, false);
    setShown(upgradeLayer, true);
    updateUpgradeLayer();
    if (storagebtn != nullptr) {
      storagebtn->setTitleForState(CCString::create(rawText("back")), CCControlStateNormal);
    }
    return;
  }
  // The list is rebuilt only when a material purchase marked it dirty while the upgrade page was
  // showing.
  if (m_isListDirty != 0) {
    updateItemList();
    renderItemList();
  }
  setShown(itemLayer, true);
  setShown(upgradeLayer, false);
  if (storagebtn != nullptr) {
    storagebtn->setTitleForState(CCString::create(rawText("building_click_upgrade")),
                                 CCControlStateNormal);
  }
}

void StorageLayer::updateItemList() {
  m_itemRows->removeAllObjects();
  TKGameSession* s = session();
  if (s == nullptr) return;
  CCDictionary* package = m_storageType == kSeedStorage ? s->cropPackage : s->materialPackage;
  const int cap = capacity();
  const int count = storedCount();
  const std::string& requirement = sessionRequirement();
  if (storagebtn != nullptr) {
    // With no requirement (the largest storage) the button that leads to the upgrade page is
    // hidden.
    storagebtn->setVisible(!requirement.empty());
    storagebtn->setTouchPriority(-1);
  }
  if (m_progressInfo != nullptr) {
    // Shows stored over capacity, e.g. 45 of 50 shows "45/50".
    m_progressInfo->setString((std::to_string(count) + "/" + std::to_string(cap)).c_str());
  }
  UIUtil::updateNewProgressBar(progressBar, static_cast<float>(count), static_cast<float>(cap));
  if (upgradeTF != nullptr) {
    upgradeTF->setFontSize(20);
    // The text names cap + kStep, the capacity after one upgrade.
    UIUtil::fitlabelForHeight(upgradeTF,
                              TKLocalization::sharedLocalization()->getTextEx(
                                  "increase_storage_to", std::to_string(cap + kStep).c_str()));
  }
  // Groups the sorted package items into m_itemRows with 4 per group, the slot count of a
  // StorageItem; getCurListByIdx and the cells read these groups.
  CommUtil::convertArr2Arr(s->getSortPackageItems(package), 4, m_itemRows, true);
}

void StorageLayer::renderItemList() {
  if (m_tableView == nullptr) {
    // The table view is built, retained and added once; later calls only reset its row count and
    // sizes.
    m_tableView = TKTableViewExt<StorageItem>::create();
    if (m_tableView == nullptr) return;
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    if (itemLayer != nullptr) itemLayer->addChild(m_tableView);
  }
  m_tableView->setProperty(static_cast<int>(m_itemRows->count()), kCCScrollViewDirectionVertical,
                           kListWidth, kListHeight, kListWidth, kRowHeight);
}

CCArray* StorageLayer::getCurListByIdx(int row) {
  // A row outside the list, or an entry that is not an array, gives null.
  if (row < 0 || row >= static_cast<int>(m_itemRows->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_itemRows->objectAtIndex(static_cast<unsigned int>(row)));
}

// -- the upgrade page -------------------------------------------------------------------

void StorageLayer::updateUpgradeLayer() {
  // The requirement is copied so the buttons can parse it again on a tap, even after the session's
  // value has changed.
  m_upgradeStr = sessionRequirement();
  for (int i = 0; i < 3; ++i) {
    setShown(buyBtn[i], false);
    setShown(buySpr[i], false);
    setShown(img_ok[i], false);
    setShown(pointTxt[i], false);
  }
  m_upgradeItemIds->removeAllObjects();
  TKGameSession* s = session();
  int n = 0;
  // n counts pieces from 1; changeUpgradeItem ignores any piece past the third.
  for (const auto& piece : parseRequirement(m_upgradeStr)) {
    ++n;
    m_upgradeItemIds->addObject(CCString::create(piece.first));
    const int have = s != nullptr ? s->getItemCountInPackageById(piece.first) : 0;
    changeUpgradeItem(n, piece.first, have, piece.second, have >= piece.second);
  }
  // At the largest storage no step is left to take.
  if (upgradeBtn != nullptr) upgradeBtn->setEnabled(!m_upgradeStr.empty());
  updateUpgradeBtn();
}

void StorageLayer::changeUpgradeItem(int index, const std::string& id, int have, int need,
                                     bool enough) {
  if (index < 1 || index > 3) return;
  const int i = index - 1;
  if (img[i] != nullptr) {
    const std::string frame = id + ".png";
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      img[i]->setSpriteFrame(picture);
    }
  }
  if (numTxt[i] != nullptr) {
    numTxt[i]->setString((std::to_string(have) + "/" + std::to_string(need)).c_str());
  }
  // The price is the item's cash cost times the missing count, e.g. cost 5 with 1 held of 3 needed
  // gives 10. It is shown only when the items are not enough.
  const int price = itemCashPrice(std::atoi(id.c_str())) * (need - have);
  if (enough) {
    setShown(img_ok[i], true);
    if (numTxt[i] != nullptr) numTxt[i]->setColor(ccc3(255, 255, 255));
    return;
  }
  if (numTxt[i] != nullptr) numTxt[i]->setColor(ccc3(255, 0, 0));
  setShown(buyBtn[i], true);
  setShown(buySpr[i], true);
  if (pointTxt[i] != nullptr) {
    pointTxt[i]->setString(std::to_string(price).c_str());
    pointTxt[i]->setVisible(true);
  }
}

void StorageLayer::updateUpgradeBtn() {
  int total = 0;
  // Only visible price labels are added, that is those of items still short, so a bought item no
  // longer counts.
  for (CCLabelTTF* label : pointTxt) {
    if (label != nullptr && label->isVisible()) total += labelNumber(label);
  }
  const std::string text = std::to_string(total);
  if (pointAllTxt != nullptr) pointAllTxt->setString(text.c_str());
  // A nonzero total shows the cash sprite and sets the upgrade button's total times to 2 instead
  // of 1.
  const bool paid = text != "0";
  setShown(buyAllSpr, paid);
  if (upgradeBtn != nullptr) upgradeBtn->setTotalTimes(paid ? 2 : 1);
}

bool StorageLayer::checkCanBuy(int points) {
  TKPlayer* p = player();
  // Without a player or with too few points, the recharge popup opens on its cash page and the
  // purchase stops.
  if (p != nullptr && p->points >= points) return true;
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
  return false;
}

// -- buttons ----------------------------------------------------------------------------

namespace {

// Holds the dialog for the rest of a handler: a popup shown meanwhile (the
// recharge dialog) closes it, and a closed dialog may be freed.
class KeepAlive {
 public:
  // Retains in the constructor and releases in the destructor, so the dialog outlives the
  // handler's scope.
  explicit KeepAlive(CCObject* object) : m_object(object) { m_object->retain(); }
  ~KeepAlive() { m_object->release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  CCObject* m_object;
};

// The confirm-cash rule of a cash button: with the setting on, the button's
// taps must be complete; its confirm state is reset before the spending.
bool confirmed(CCObject* sender) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // With confirmation on, the sender must be a TKConfirmButton whose taps are complete; otherwise
  // the tap is ignored.
  if (TKConfirmCashLayer::needConfirm() && (button == nullptr || !button->getCanhandle())) {
    return false;
  }
  if (button != nullptr) button->resetState(0);
  return true;
}

}  // namespace

void StorageLayer::onBuyBtn(CCObject* sender, unsigned int) {
  if (!confirmed(sender)) return;
  KeepAlive keep(this);
  const auto pieces = parseRequirement(m_upgradeStr);
  // Made before the payment: its purse parameters are those before it.
  TKNetCommand* command = TKNetCommand::create();
  std::string boughtId;
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    // n is the 1-based index of the tapped buy button, or 0 if the sender is none of them. At 0
    // nothing is bought, but the total and analytics still update.
    if (sender != nullptr && sender == buyBtn[i]) n = i + 1;
  }
  TKGameSession* s = session();
  TKPlayer* p = player();
  if (n >= 1 && n <= static_cast<int>(pieces.size()) && s != nullptr && p != nullptr) {
    const int i = n - 1;
    // The price is read from the label that changeUpgradeItem filled, so it is the shortfall's
    // cost as the screen shows it.
    const int price = labelNumber(pointTxt[i]);
    if (checkCanBuy(price)) {
      setShown(buyBtn[i], false);
      setShown(buySpr[i], false);
      setShown(pointTxt[i], false);
      setShown(img_ok[i], true);
      const std::string& id = pieces[i].first;
      const int need = pieces[i].second;
      const int have = s->getItemCountInPackageById(id);
      const int missing = need - have;
      if (numTxt[i] != nullptr) {
        // The bought slot shows need over need in white, as if the items were already held.
        numTxt[i]->setString((std::to_string(need) + "/" + std::to_string(need)).c_str());
        numTxt[i]->setColor(ccc3(255, 255, 255));
      }
      command->setCommand("BuyItemCommand");
      command->add("itemId", id);
      command->add("itemAccount", missing);
      // The server prices the purchase: a refusal takes the goods back and
      // returns the cash; a reply that charged otherwise is followed.
      const bool barn = m_storageType == kMaterialStorage;
      TKCommandUndo* undo = TKCommandUndo::create();
      // The callback captures values only, not the dialog, because the dialog may be closed and
      // freed before the answer arrives.
      undo->onRefused = [id, missing, price, barn](TKNetResult*) {
        CCLog("storage material purchase refused: undone");
        if (TKGameSession* now = session()) now->updatePackageItemCountById(id, -missing);
        if (TKPlayer* me = player()) me->updateCashAndCoin(-price, 0);
        // Only purchases for the material barn mark the list dirty, matching the local change
        // below.
        if (StorageLayer::hasShared() && barn) StorageLayer::shared()->m_isListDirty = 1;
        redrawIfShown();
      };
      undo->onReply = [price](TKNetResult* reply) {
        ShopUtil::followPurchaseReply(price, reply != nullptr ? reply->getResultData() : nullptr);
      };
      undo->attachTo(command);
      command->doSend();
      // The local purse and package change after the send; the refusal callback applies the same
      // amounts with the opposite sign.
      p->updateCashAndCoin(price, 0);
      s->updatePackageItemCountById(id, missing);
      if (barn) m_isListDirty = 1;
      boughtId = id;
    }
  }
  updateUpgradeBtn();
  // When nothing was bought the suffix is empty.
  analytics(boughtId);
}

void StorageLayer::onUpgradeBtn(CCObject* sender, unsigned int) {
  if (!confirmed(sender)) return;
  KeepAlive keep(this);
  analytics("2");
  // Without a requirement there is no step left (the largest storage).
  if (m_upgradeStr.empty()) return;
  // The cost of every item still short is the total shown on pointAllTxt.
  const int points = labelNumber(pointAllTxt);
  if (!checkCanBuy(points)) return;
  TKGameSession* s = session();
  TKPlayer* p = player();
  if (s == nullptr || p == nullptr) return;
  TKAudioEngine::shared()->playEffect("StorageLevelUp", false);
  CCArray* items = CCArray::create();
  std::vector<std::pair<std::string, int>> taken;
  for (const auto& piece : parseRequirement(m_upgradeStr)) {
    const int have = s->getItemCountInPackageById(piece.first);
    // used is what the player held, capped at the need, e.g. 2 held of 3 needed gives 2. The
    // package still drops by the full need, and the refusal callback gives back only used.
    const int used = std::max(0, std::min(have, piece.second));
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(piece.first), "id");
    entry->setObject(CCString::create(std::to_string(used)), "count");
    items->addObject(entry);
    s->updatePackageItemCountById(piece.first, -piece.second);
    taken.emplace_back(piece.first, used);
  }
  // The barn is kept by the command's record: closing lets the dialog's go.
  TKIsoEntity* barn = m_building;
  TKCommandUndo* undo = TKCommandUndo::create();
  // The barn is kept by the undo record, so the callbacks can re-skin it after the dialog has let
  // it go.
  undo->keep(barn);
  const int kind = m_storageType;
  const int barnId = buildingItemId();
  // The next opening shows the list page. After close only locals and captured values are used.
  m_layerType = kListPage;
  close();

  // The level is read before the capacity rises, so it can be compared after the send and the barn
  // re-skinned if it changed.
  const int levelBefore = s->getStorageLevel(barnId);
  int& cap = kind == kSeedStorage ? p->seedMax : p->materialMax;
  // The next step as the server's rule has it for the new capacity; the
  // reply's requirement still wins.
  (kind == kSeedStorage ? s->seedMaterial : s->freightMaterial) = requirementFor(kind, cap + kStep);
  // The requirement is computed for the new capacity, e.g. from 3 × kStep to 4 × kStep the next
  // step needs 4 of each material.
  cap += kStep;
  p->updateCashAndCoin(points, 0);

  undo->onReply = [kind, points, taken](TKNetResult* reply) {
    // The reply corrects the requirement, the cash and the items taken, then redraws if the dialog
    // is open.
    readUpgradeReply(kind, points, taken, reply != nullptr ? reply->getResultData() : nullptr);
    redrawIfShown();
  };
  undo->onRefused = [kind, points, taken, barn, barnId](TKNetResult*) {
    CCLog("storage upgrade refused: undone");
    TKGameSession* now = session();
    TKPlayer* me = player();
    if (now == nullptr || me == nullptr) return;
    for (const auto& item : taken) now->updatePackageItemCountById(item.first, item.second);
    me->updateCashAndCoin(-points, 0);
    // Capacity and requirement go back one step; if the storage level changes as a result, the
    // barn is re-skinned.
    const int before = now->getStorageLevel(barnId);
    int& capacity = kind == kSeedStorage ? me->seedMax : me->materialMax;
    capacity -= kStep;
    (kind == kSeedStorage ? now->seedMaterial : now->freightMaterial) =
        requirementFor(kind, capacity);
    if (barn != nullptr && now->getStorageLevel(barnId) != before) barn->initSkin();
    redrawIfShown();
  };
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/StorageUpgrade");
  command->add("itemArr", items);
  // The server names seed storage "crop" and material storage "machine".
  command->add("type", kind == kSeedStorage ? "crop" : "machine");
  command->add("points", points);
  undo->attachTo(command);
  command->doSend();

  // Raising the capacity may move the storage to a new level, which the barn shows with a new
  // skin.
  if (barn != nullptr && s->getStorageLevel(barnId) != levelBefore) barn->initSkin();
}

void StorageLayer::readUpgradeReply(int kind, int points,
                                    const std::vector<std::pair<std::string, int>>& taken,
                                    CCDictionary* data) {
  TKGameSession* s = session();
  TKPlayer* p = player();
  if (data == nullptr || s == nullptr || p == nullptr) return;
  if (auto* next = dynamic_cast<CCString*>(data->objectForKey("data"))) {
    std::string& requirement = kind == kSeedStorage ? s->seedMaterial : s->freightMaterial;
    // The server's requirement under "data" replaces the local estimate made in onUpgradeBtn.
    if (requirement != next->getCString()) requirement = next->getCString();
  }
  // What the server charged and took, where it differs from the screen.
  const int cash = ShopUtil::replyAmount(data, "cost");
  // A negative amount is ignored. Otherwise the difference is applied, e.g. a charge of 12 against
  // 10 shown adds 2.
  if (cash >= 0 && cash != points) p->updateCashAndCoin(cash - points, 0);
  if (auto* used = dynamic_cast<CCDictionary*>(data->objectForKey("used"))) {
    for (const auto& item : taken) {
      const int server = ShopUtil::replyAmount(used, item.first.c_str());
      // A difference between the local and server counts is applied, e.g. 2 recorded locally
      // against 3 used by the server gives -1.
      if (server >= 0 && server != item.second) {
        s->updatePackageItemCountById(item.first, item.second - server);
      }
    }
  }
  floatMessage(kind == kMaterialStorage ? "materialStorageLevelup" : "seedStorageLevelup");
}

void StorageLayer::onTipBtnClick(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  const int tag = button->getTag();
  // The button tag is a 0-based index into the ids of the current requirement, so a stale or
  // out-of-range tag is ignored.
  if (tag < 0 || tag >= static_cast<int>(m_upgradeItemIds->count())) return;
  auto* id = dynamic_cast<CCString*>(m_upgradeItemIds->objectAtIndex(static_cast<unsigned>(tag)));
  TKItemDefault* row = id != nullptr ? TKModelRows::item(std::string(id->getCString())) : nullptr;
  if (titleTTF != nullptr && row != nullptr) {
    UIUtil::fitlabelForHeight(titleTTF, rawText(row->name.c_str()));
  }
  if (makeInfoTTF != nullptr) UIUtil::fitlabelForHeight(makeInfoTTF, rawText("upgradeMaterialTip"));
  // The tip layer follows the touch event on the tapped button.
  CommUtil::addTip(button, makeInfoLayer, event);
}

void StorageLayer::onStoragebtn(CCObject*, unsigned int) {
  analytics("1");
  // The button switches between the two pages and shows green on the list page and yellow on the
  // upgrade page.
  if (m_layerType == kUpgradePage) {
    m_layerType = kListPage;
    setBtnBackground("greenNormalBtn.png");
  } else {
    m_layerType = kUpgradePage;
    setBtnBackground("yellowNormalBtn.png");
  }
  updateLayer();
}

void StorageLayer::close() {
  // The barn may leave the farm (a new login builds it anew) while the
  // dialog waits for its next opening, which names its barn again. (The
  // close may free the dialog: nothing of it is touched afterwards.)
  setBuilding(nullptr);
  GameUIFactory::close();
}

void StorageLayer::onCloseBtn(CCObject*, unsigned int) {
  // The list page is set so the next opening does not start on the upgrade page.
  m_layerType = kListPage;
  close();
}

}  // namespace TillKeep
