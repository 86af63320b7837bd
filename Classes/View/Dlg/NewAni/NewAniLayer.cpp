/*
 * Drives the zoo-animal house dialog, a lazily created singleton with three pages: a list of the
 * player's animals, an upgrade page that buys and spends the next level's materials, and a web FAQ
 * page. onActive always opens the list page and refreshes the house level. updateLayer then draws
 * whichever page m_pageMode names. Material purchases and level-ups change the package, cash and
 * house level on the client right after the command is sent. Each command carries an undo whose
 * refusal handler applies the opposite amounts and redraws the dialog or the house. The list rows
 * and their NewAniCell cells share the selected row through setSelectedCellIdx, so at most one
 * info bubble is open.
 */
#include "View/Dlg/NewAni/NewAniLayer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Ext/webview/CCWebView.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/NewAni/NewAniCell.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Order of the kinds in the list; an animal whose breed is none of these is left out of the list
// and of the count.
const char* const kKinds[] = {"pig", "rabbit", "alpaca", "horse"};

// Both helpers can return null (no active player or session), and every caller checks before use.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// Null-tolerant, because any layout member may be absent from the loaded layout.
void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

void floatMessage(const std::string& text) {
  // Each call creates its own scrolling text with fixed position, duration, color and size.
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// atoi turns non-numeric text into 0, so a label that is missing or blank adds nothing to a price.
int labelNumber(CCLabelTTF* label) {
  return label != nullptr ? std::atoi(label->getString()) : 0;
}

// An unknown item costs 0, and a negative cash_cost is clamped to 0.
int itemCashPrice(const std::string& itemId) {
  TKItemDefault* row = TKModelRows::item(itemId);
  return row != nullptr ? std::max(0, row->cash_cost) : 0;
}

// Splits a comma list and drops empty pieces: "a,,b" gives {"a","b"}, "a," gives {"a"} and ""
// gives nothing.
std::vector<std::string> splitMaterials(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string id = text.substr(start, end - start);
    if (!id.empty()) ids.push_back(id);
    // Moving past the comma can leave start at size(); that round yields an empty id, which is
    // skipped, and the next round ends the loop.
    start = end + 1;
  }
  return ids;
}

// Holds the dialog for the rest of a handler: a popup shown meanwhile (the
// recharge dialog) closes it, and a closed dialog may be freed.
class KeepAlive {
 public:
  // The object must not be null; it is retained here and released when the handler returns.
  explicit KeepAlive(CCObject* object) : m_object(object) { m_object->retain(); }
  ~KeepAlive() { m_object->release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  CCObject* m_object;
};

// The confirm-cash rule of a cash button: with the setting on, a tap acts
// only once the button's taps are complete; its state is then reset.
bool confirmed(CCObject* sender) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // With the setting on, a sender that is not a TKConfirmButton is always refused.
  if (TKConfirmCashLayer::needConfirm() && (button == nullptr || !button->getCanhandle())) {
    return false;
  }
  if (button != nullptr) button->resetState(1.0f);
  return true;
}

// The page on the screen is drawn again after an answer changed it.
void redrawIfShown() {
  // hasShared is checked first, so an answer that arrives after the dialog was purged does not
  // create a new one just to redraw it.
  if (!NewAniLayer::hasShared()) return;
  NewAniLayer* dialog = NewAniLayer::shared();
  CCNode* root = dialog->getDisplyObject();
  // Only a root still attached to a parent is on screen; a closed dialog is skipped.
  if (root != nullptr && root->getParent() != nullptr) dialog->updateLayer();
}

}  // namespace

NewAniLayer* NewAniLayer::s_shared = nullptr;

// The first call creates the instance and runs init; purgePopup or the destructor clears the
// pointer so that a later call builds it again.
NewAniLayer* NewAniLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new NewAniLayer();
    s_shared->init();
  }
  return s_shared;
}

// The row and material arrays are retained here for the dialog's whole life and released in the
// destructor.
NewAniLayer::NewAniLayer() {
  setCCBFileName("newAniDlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("NewAniLayer");
  m_rows = CCArray::create();
  m_rows->retain();
  m_materialIds = CCArray::create();
  m_materialIds->retain();
}

NewAniLayer::~NewAniLayer() {
  CC_SAFE_RELEASE(m_rows);
  CC_SAFE_RELEASE(m_materialIds);
  CC_SAFE_RELEASE(m_listView);
  CC_SAFE_RELEASE(m_house);
  CC_SAFE_RELEASE(itemLayer);
  CC_SAFE_RELEASE(upgradeLayer);
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(switchBtn);
  CC_SAFE_RELEASE(upgradeBtn);
  CC_SAFE_RELEASE(bookBtn);
  CC_SAFE_RELEASE(puzzleBtn);
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(progressInfo);
  CC_SAFE_RELEASE(upgradeTF);
  CC_SAFE_RELEASE(buyAllSpr);
  CC_SAFE_RELEASE(pointAllTxt);
  for (int i = 0; i < kMaterialRows; ++i) {
    CC_SAFE_RELEASE(buyLayer[i]);
    CC_SAFE_RELEASE(buyBtn[i]);
    CC_SAFE_RELEASE(pointTxt[i]);
    CC_SAFE_RELEASE(checkMarkSp[i]);
    CC_SAFE_RELEASE(img[i]);
    CC_SAFE_RELEASE(numTxt[i]);
  }
  CC_SAFE_RELEASE(makeInfoLayer);
  CC_SAFE_RELEASE(titleTTF);
  CC_SAFE_RELEASE(makeInfoTTF);
  CC_SAFE_RELEASE(m_nomalLayer);
  CC_SAFE_RELEASE(m_tipLayer);
  CC_SAFE_RELEASE(faqBtn);
  CC_SAFE_RELEASE(m_webView);
  // Clears the singleton only when this object is it, so a stray instance cannot erase the live
  // one.
  if (s_shared == this) s_shared = nullptr;
}

void NewAniLayer::purgePopup() {
  // Only the singleton releases itself; the pointer is cleared before release, so the destructor's
  // own check finds nothing to clear.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

NewAniLayer* NewAniLayer::setBuilding(TKIsoEntity* house) {
  // Kept until the next house is named: the dialog draws it again later.
  CC_SAFE_RETAIN(house);
  // The new house is retained before the old one is released, so naming the same house twice does
  // not free it in between.
  CC_SAFE_RELEASE(m_house);
  m_house = house;
  TKNewAnimalHouse* model = houseModel();
  // Without a house model the level counts as 0.
  m_houseLevel = model != nullptr ? model->houseLevel : 0;
  return this;
}

TKNewAnimalHouse* NewAniLayer::houseModel() const {
  // Null when no house is set or when its model is not a zoo house.
  return m_house != nullptr ? dynamic_cast<TKNewAnimalHouse*>(m_house->getModel()) : nullptr;
}

// -- layout ---------------------------------------------------------------------------

bool NewAniLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  // Material members are named with a suffix from 1 to kMaterialRows, for example "buyBtn2" binds
  // buyBtn[1]; each bound member is released in the destructor.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < kMaterialRows; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "buyLayer" + n) return bindTypedMember(buyLayer[i], node);
    if (name == "buyBtn" + n) return bindTypedMember(buyBtn[i], node);
    if (name == "pointTxt" + n) return bindTypedMember(pointTxt[i], node);
    if (name == "checkMarkSp" + n) return bindTypedMember(checkMarkSp[i], node);
    if (name == "img" + n) return bindTypedMember(img[i], node);
    if (name == "numTxt" + n) return bindTypedMember(numTxt[i], node);
  }
#define NEWANI_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  NEWANI_BIND(itemLayer)
  NEWANI_BIND(upgradeLayer)
  NEWANI_BIND(closeBtn)
  NEWANI_BIND(switchBtn)
  NEWANI_BIND(upgradeBtn)
  NEWANI_BIND(bookBtn)
  NEWANI_BIND(puzzleBtn)
  NEWANI_BIND(titleTF)
  NEWANI_BIND(progressInfo)
  NEWANI_BIND(upgradeTF)
  NEWANI_BIND(buyAllSpr)
  NEWANI_BIND(pointAllTxt)
  NEWANI_BIND(makeInfoLayer)
  NEWANI_BIND(titleTTF)
  NEWANI_BIND(makeInfoTTF)
  NEWANI_BIND(m_nomalLayer)
  NEWANI_BIND(m_tipLayer)
  NEWANI_BIND(faqBtn)
#undef NEWANI_BIND
  return false;
}

SEL_CCControlHandler NewAniLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  // An unknown handler name resolves to null.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(NewAniLayer::onCloseBtnClick);
  if (n == "onSwitchBtnClick") return cccontrol_selector(NewAniLayer::onSwitchBtnClick);
  if (n == "onBuyBtnClick") return cccontrol_selector(NewAniLayer::onBuyBtnClick);
  if (n == "onUpgradeBtnClick") return cccontrol_selector(NewAniLayer::onUpgradeBtnClick);
  if (n == "onBookBtnClick") return cccontrol_selector(NewAniLayer::onBookBtnClick);
  if (n == "onTipBtnClick") return cccontrol_selector(NewAniLayer::onTipBtnClick);
  if (n == "onPuzzleClick") return cccontrol_selector(NewAniLayer::onPuzzleClick);
  if (n == "onTipClick") return cccontrol_selector(NewAniLayer::onTipClick);
  return nullptr;
}

// Finds a bound layout member by the same names the binder uses; an unknown name or an unbound
// member gives null.
CCNode* NewAniLayer::member(const std::string& name) const {
  for (int i = 0; i < kMaterialRows; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "buyLayer" + n) return buyLayer[i];
    if (name == "buyBtn" + n) return buyBtn[i];
    if (name == "pointTxt" + n) return pointTxt[i];
    if (name == "checkMarkSp" + n) return checkMarkSp[i];
    if (name == "img" + n) return img[i];
    if (name == "numTxt" + n) return numTxt[i];
  }
  const std::pair<const char*, CCNode*> members[] = {
      {"itemLayer", itemLayer},     {"upgradeLayer", upgradeLayer}, {"closeBtn", closeBtn},
      {"switchBtn", switchBtn},     {"upgradeBtn", upgradeBtn},     {"bookBtn", bookBtn},
      {"puzzleBtn", puzzleBtn},     {"titleTF", titleTF},           {"progressInfo", progressInfo},
      {"upgradeTF", upgradeTF},     {"buyAllSpr", buyAllSpr},       {"pointAllTxt", pointAllTxt},
      {"makeInfoLayer", makeInfoLayer}, {"titleTTF", titleTTF},     {"makeInfoTTF", makeInfoTTF},
      {"m_nomalLayer", m_nomalLayer}, {"m_tipLayer", m_tipLayer}, {"faqBtn", faqBtn}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void NewAniLayer::initialize() {
  for (int i = 0; i < kMaterialRows; ++i) {
    // Each buy button's tag is its material row, which onBuyBtnClick reads to know which material
    // to buy.
    if (buyBtn[i] != nullptr) buyBtn[i]->setTag(i);
  }
  if (bookBtn != nullptr) {
    bookBtn->setTitleForState(CCString::create(rawText("newAniBookBtn")), CCControlStateNormal);
  }
  if (puzzleBtn != nullptr) {
    puzzleBtn->setTitleForState(CCString::create(rawText("newAniPuzzleBtn")), CCControlStateNormal);
  }
  if (upgradeBtn != nullptr) {
    upgradeBtn->setTitleForState(CCString::create(rawText("levelUp")), CCControlStateNormal);
  }
  if (faqBtn != nullptr) {
    faqBtn->setTitleForState(CCString::create(rawText("newAniFaqBtn")), CCControlStateNormal);
  }
  // A new layout has no page yet: the next FAQ tap builds it.
  if (m_webView != nullptr) m_webView->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE_NULL(m_webView);
  // Makes the next FAQ tap create the web view afresh.
  m_firstTip = true;
}

void NewAniLayer::onReloadCCB() {
  // The old list view sits in itemLayer; it is released and cleared so that renderItemList builds
  // a new one under the new layout.
  if (itemLayer != nullptr) itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_listView);
  GameUIFactory::onReloadCCB();
}

bool NewAniLayer::ccTouchBegan(CCTouch*, CCEvent*) {
  // Any touch on the dialog clears the selected row, which closes an open bubble.
  setSelectedCellIdx(-1);
  return true;
}

// -- the list page ----------------------------------------------------------------------

CCArray* NewAniLayer::getNewAniArray() {
  // Entries are dictionaries keyed "row id:data id", for example "30012:7", holding the model; the
  // order is kind by kind, and within each kind adults come before young.
  CCArray* out = CCArray::create();
  CCArray* views = PetManger::shared()->getMyPetArray();
  std::vector<TKNewAnimal*> models;
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    TKNewAnimal* model = view != nullptr ? view->getNewAnimal() : nullptr;
    // Pets that are not zoo animals, have no model or have no animal row are skipped.
    if (model != nullptr && model->animalRow != nullptr) models.push_back(model);
  }
  // Most pettings first, then the higher row id; a stable sort keeps the
  // stage's order among equals.
  auto before = [](TKNewAnimal* a, TKNewAnimal* b) {
    if (a->caressCount != b->caressCount) return a->caressCount > b->caressCount;
    return TKModelRows::idOf(a->animalRow) > TKModelRows::idOf(b->animalRow);
  };
  for (const char* kind : kKinds) {
    std::vector<TKNewAnimal*> adults;
    std::vector<TKNewAnimal*> young;
    for (TKNewAnimal* model : models) {
      // An animal whose breed matches no entry of kKinds is never added to the list.
      if (TKModelRows::breedOf(model->animalRow) != kind) continue;
      (model->isAdult() ? adults : young).push_back(model);
    }
    std::stable_sort(adults.begin(), adults.end(), before);
    std::stable_sort(young.begin(), young.end(), before);
    for (const auto* group : {&adults, &young}) {
      for (TKNewAnimal* model : *group) {
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(model, std::to_string(TKModelRows::idOf(model->animalRow)) + ":" +
                                    std::to_string(model->dataId));
        out->addObject(entry);
      }
    }
  }
  return out;
}

void NewAniLayer::renderItemList() {
  m_rows->removeAllObjects();
  // The flat list is regrouped into m_rows, given 4, the cell's slot count; getCurListByIdx reads
  // each row back as a CCArray.
  CommUtil::convertArr2Arr(getNewAniArray(), 4, m_rows, false);
  // The table view is built once per layout and kept retained; later calls only reset its row
  // count and size.
  if (m_listView == nullptr) {
    m_listView = TKTableViewExt<NewAniCell>::create();
    if (m_listView == nullptr) return;
    m_listView->retain();
    m_listView->setPosition(CCPoint(0, 0));
    if (itemLayer != nullptr) itemLayer->addChild(m_listView);
  }
  m_listView->setProperty(static_cast<int>(m_rows->count()), kCCScrollViewDirectionVertical,
                          kListWidth, kListHeight, kListWidth, kRowHeight);
}

CCArray* NewAniLayer::getCurListByIdx(int row) {
  // An out-of-range row gives null rather than touching the array.
  if (row < 0 || row >= static_cast<int>(m_rows->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_rows->objectAtIndex(static_cast<unsigned int>(row)));
}

void NewAniLayer::setSelectedCellIdx(int row) {
  // Only a change of row closes the previous row's bubble; a cell that has scrolled out of view
  // gives null and is skipped.
  if (row != m_selectedRow && m_selectedRow >= 0 && m_listView != nullptr &&
      m_listView->getTableView() != nullptr) {
    auto* cell = dynamic_cast<NewAniCell*>(
        m_listView->getTableView()->cellAtIndex(static_cast<unsigned int>(m_selectedRow)));
    if (cell != nullptr) {
      cell->removeInfoIcon();
      cell->resetSelectedIdx();
    }
  }
  m_selectedRow = row;
}

void NewAniLayer::refreshItem() {
  if (getDisplyObject() != nullptr) onActive();
}

void NewAniLayer::setCommonText() {
  if (titleTF != nullptr) UIUtil::fitLabelText(titleTF, rawText("newAniHouseTitle"), false);
  if (progressInfo != nullptr) {
    // Shown as count/capacity, where the capacity is three per level plus six: at level 2 that is
    // 12.
    const std::string line = std::string(rawText("newAniCnt")) + ": " +
                             std::to_string(getNewAniArray()->count()) + "/" +
                             std::to_string(m_houseLevel * 3 + 6);
    progressInfo->setString(line.c_str());
  }
  // Without a next level there is no upgrade page.
  setShown(switchBtn, !PetManger::shared()->getLevelupMaterial(m_houseLevel).empty());
}

void NewAniLayer::updateLayer() {
  auto setSwitch = [this](const char* title, const char* frame) {
    if (switchBtn == nullptr) return;
    switchBtn->setTitleForState(CCString::create(rawText(title)), CCControlStateNormal);
    if (CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite(frame)) {
      switchBtn->setBackgroundSpriteForState(background, CCControlStateNormal);
    }
  };
  // The upgrade page hides the list and the material tip layer; the list page rebuilds the rows
  // and clears the selection.
  if (m_pageMode == kUpgradePage) {
    setShown(itemLayer, false);
    setShown(upgradeLayer, true);
    setShown(makeInfoLayer, false);
    updateUpgradeLayer();
    setSwitch("back", "yellowNormalBtn.png");
    return;
  }
  setShown(itemLayer, true);
  setShown(upgradeLayer, false);
  renderItemList();
  setSelectedCellIdx(-1);
  setSwitch("levelUp", "greenNormalBtn.png");
}

void NewAniLayer::resetConfirmButtons() {
  for (TKConfirmButton* button : buyBtn) {
    if (button != nullptr) button->resetState(1.0f);
  }
  if (upgradeBtn != nullptr) upgradeBtn->resetState(1.0f);
}

void NewAniLayer::onActive() {
  // Each activation returns to the list page, whatever page was open before.
  m_pageMode = kListPage;
  // The level may have changed since the house was named (a level-up).
  TKNewAnimalHouse* model = houseModel();
  m_houseLevel = model != nullptr ? model->houseLevel : 0;
  // Gives the upgrade button touch priority -1 so it takes its touches before touch handlers with
  // a higher priority value.
  if (upgradeBtn != nullptr) upgradeBtn->setTouchPriority(-1);
  setCommonText();
  updateLayer();
  setShown(m_nomalLayer, true);
  setShown(m_tipLayer, false);
  setShown(bookBtn, true);
  setShown(puzzleBtn, true);
  if (upgradeBtn != nullptr) {
    upgradeBtn->setdefaultScale(0.6f);
    upgradeBtn->setrunToScale(0.7f);
  }
  // Clears any half-finished confirm taps left from the last time the dialog was open.
  resetConfirmButtons();
}

void NewAniLayer::onSwitchBtnClick(CCObject*, unsigned int) {
  // Flips between the two pages; the FAQ page is separate and is toggled by onTipClick.
  if (m_pageMode == kUpgradePage) {
    m_pageMode = kListPage;
  } else {
    m_pageMode = kUpgradePage;
    TKDevice::onUMEvent("Level10", "Level10_2");
  }
  updateLayer();
}

void NewAniLayer::onCloseBtnClick(CCObject*, unsigned int) { close(); }

// -- the FAQ page -----------------------------------------------------------------------

std::string NewAniLayer::faqUrl() {
  // Builds the address from the static "game_web_url" entry, a fixed page path and the current
  // language.
  return std::string(TKStaticData::shared()->stringFromKey("game_web_url")) +
         "/latest/public/animalFaq.php?lang=" + TKStaticData::shared()->getLanguage();
}

void NewAniLayer::setTipTTF() {
  if (m_tipLayer == nullptr) return;
  const float scale = getPopupScale();
  const float height = m_tipLayer->getContentSize().height;
  // Sized 800 wide and the tip layer's height, both multiplied by the popup scale, so that it
  // matches the scaled dialog.
  m_webView = CCWebView::create(CCPoint(110, 0), CCSize(800 * scale, height * scale), m_tipLayer,
                                CCPoint(0, height));
  if (m_webView == nullptr) return;
  // Retained here and released in initialize or the destructor.
  m_webView->retain();
  m_webView->loadUrl(faqUrl().c_str());
}

void NewAniLayer::onTipClick(CCObject*, unsigned int) {
  if (m_tipLayer == nullptr) return;
  // The web view is created once, on the first tap after a layout load, and reused after that.
  if (m_firstTip) {
    setTipTTF();
    m_firstTip = false;
  }
  // Toggles the FAQ: showing it hides the normal layer, the book button and the puzzle button, and
  // hiding it shows them again.
  const bool showPage = !m_tipLayer->isVisible();
  m_tipLayer->setVisible(showPage);
  setShown(m_nomalLayer, !showPage);
  setShown(bookBtn, !showPage);
  setShown(puzzleBtn, !showPage);
  if (m_webView != nullptr) m_webView->setVisible(showPage);
}

void NewAniLayer::onShowCompleted() {
  // The web view's visibility is set here and in onClose instead of following the dialog, so it
  // comes back only when the FAQ page was left open.
  if (m_webView != nullptr && m_tipLayer != nullptr && m_tipLayer->isVisible()) {
    m_webView->setVisible(true);
  }
  GameUIFactory::onShowCompleted();
}

void NewAniLayer::onClose() {
  if (m_webView != nullptr) m_webView->setVisible(false);
  GameUIFactory::onClose();
}

void NewAniLayer::onBookBtnClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level10", "Level10_3");
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  // Tells the book it may open this dialog again.
  book->setCanOpenAniDlg(true);
  if (TKPopup* popup = book->getPopup()) {
    TKPopupManager::shared()->showPopup(popup, false, nullptr, nullptr, true);
  }
}

void NewAniLayer::onPuzzleClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level10", "Level10_4");
  TKGameSession* s = session();
  TKGameJigsaw* jigsaw = s != nullptr ? s->jigsaw : nullptr;
  // Checked in order: no jigsaw animal gives "coming soon", a player below level 10 gets the
  // unlock message, and a pending jigsaw command is run instead of opening the puzzle dialog.
  if (jigsaw == nullptr || jigsaw->getAnimalId(1).empty()) {
    floatMessage(rawText("comingsoon"));
    return;
  }
  TKPlayer* p = player();
  if (p == nullptr || p->level < 10) {
    floatMessage(TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "10"));
    return;
  }
  TKDevice::onUMEvent("Jigsaw", "OpenJigsawPopup");
  if (jigsaw->isRefCommand()) {
    jigsaw->refCmd();
    return;
  }
  if (TKPopup* popup = TKJigsawDlg::shared()->getPopup()) {
    TKPopupManager::shared()->showPopup(popup, false, nullptr, nullptr, true);
  }
}

// -- the upgrade page -----------------------------------------------------------------------

void NewAniLayer::updateUpgradeLayer() {
  // The comma list of material ids for the level after m_houseLevel; an empty string leaves every
  // row hidden.
  m_materialList = PetManger::shared()->getLevelupMaterial(m_houseLevel);
  setShown(buyAllSpr, false);
  if (upgradeTF != nullptr) {
    UIUtil::fitlabelForHeight(upgradeTF, TKLocalization::sharedLocalization()->getTextEx(
                                             "increase_storage_to",
                                             std::to_string(m_houseLevel * 3 + 9).c_str()));
  }
  m_materialIds->removeAllObjects();
  for (int i = 0; i < kMaterialRows; ++i) {
    setShown(img[i], false);
    setShown(numTxt[i], false);
    setShown(checkMarkSp[i], false);
    setShown(buyLayer[i], false);
    setShown(pointTxt[i], false);
  }
  TKGameSession* s = session();
  const std::vector<std::string> ids = splitMaterials(m_materialList);
  // Only the first kMaterialRows materials get rows; each needs one more than the current level,
  // so level 2 needs 3 of each.
  for (std::size_t i = 0; i < ids.size() && i < kMaterialRows; ++i) {
    m_materialIds->addObject(CCString::create(ids[i]));
    const int have = s != nullptr ? s->getItemCountInPackageById(ids[i]) : 0;
    const int need = m_houseLevel + 1;
    changeUpgradeItem(static_cast<int>(i), ids[i], have, need, have >= need);
  }
  updateUpgradeBtn();
}

void NewAniLayer::changeUpgradeItem(int index, const std::string& itemId, int have, int need,
                                    bool enough) {
  // An index outside the row arrays is ignored.
  if (index < 0 || index >= kMaterialRows) return;
  setShown(img[index], true);
  setShown(numTxt[index], true);
  if (img[index] != nullptr) {
    const std::string frame = itemId + ".png";
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      img[index]->setSpriteFrame(picture);
    }
  }
  if (numTxt[index] != nullptr) {
    numTxt[index]->setString((std::to_string(have) + "/" + std::to_string(need)).c_str());
    numTxt[index]->setColor(enough ? ccc3(255, 255, 255) : ccc3(255, 0, 0));
  }
  setShown(checkMarkSp[index], enough);
  setShown(buyLayer[index], !enough);
  setShown(pointTxt[index], !enough);
  if (!enough && pointTxt[index] != nullptr) {
    // The row's price is the shortfall times the item's cash price: need 3, have 1 and a price of
    // 5 show 10.
    pointTxt[index]->setString(std::to_string((need - have) * itemCashPrice(itemId)).c_str());
  }
}

// Totals the prices of the rows still short, which gives the cost of the buy-all and level-up
// cash.
void NewAniLayer::updateUpgradeBtn() {
  int total = 0;
  for (CCLabelTTF* label : pointTxt) {
    // A price counts while its row's buy group shows it.
    if (label != nullptr && label->isVisible()) total += labelNumber(label);
  }
  if (pointAllTxt != nullptr) pointAllTxt->setString(std::to_string(total).c_str());
  // A total of 0, with nothing missing, hides the buy-all group.
  setShown(buyAllSpr, total != 0);
}

bool NewAniLayer::checkCanBuy(int cost) {
  TKPlayer* p = player();
  // A player with enough points passes; otherwise the recharge dialog is opened and the purchase
  // stops.
  if (p != nullptr && p->points >= cost) return true;
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
  return false;
}

void NewAniLayer::onBuyBtnClick(CCObject* sender, unsigned int) {
  if (!confirmed(sender)) return;
  auto* node = dynamic_cast<CCNode*>(sender);
  // The button's tag, set in initialize, picks the material row; a tag with no material is
  // ignored.
  const int index = node != nullptr ? node->getTag() : -1;
  if (index < 0 || index >= kMaterialRows ||
      index >= static_cast<int>(m_materialIds->count())) {
    return;
  }
  // checkCanBuy may open the recharge dialog, which closes this one, so the dialog is kept alive
  // until the handler ends.
  KeepAlive keep(this);
  const std::string id =
      static_cast<CCString*>(m_materialIds->objectAtIndex(static_cast<unsigned int>(index)))
          ->getCString();
  // The price is read back from the row's label as updateUpgradeUpgradeLayer wrote it.
  const int price = labelNumber(pointTxt[index]);
  TKGameSession* s = session();
  TKPlayer* p = player();
  if (s != nullptr && p != nullptr && checkCanBuy(price)) {
    setShown(buyLayer[index], false);
    setShown(checkMarkSp[index], true);
    const int have = s->getItemCountInPackageById(id);
    const int need = m_houseLevel + 1;
    // Buys only what is missing, at least 0: need 3, have 1 buys 2.
    const int missing = std::max(0, need - have);
    if (numTxt[index] != nullptr) {
      numTxt[index]->setString((std::to_string(need) + "/" + std::to_string(need)).c_str());
      numTxt[index]->setColor(ccc3(255, 255, 255));
    }
    setShown(pointTxt[index], false);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("BuyItemCommand");
    command->add("itemId", id);
    command->add("itemAccount", missing);
    // A refused purchase takes the material back and returns the cash.
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->onRefused = [id, missing, price](TKNetResult*) {
      CCLog("zoo house material purchase refused: undone");
      if (TKGameSession* now = session()) now->updatePackageItemCountById(id, -missing);
      if (TKPlayer* me = player()) me->updateCashAndCoin(-price, 0);
      redrawIfShown();
    };
    undo->attachTo(command);
    // The cash and package change is applied locally right after sending; the refusal handler
    // passes the opposite amounts and redraws the dialog if it is shown.
    command->doSend();
    p->updateCashAndCoin(price, 0);
    s->updatePackageItemCountById(id, missing);
    TKDevice::onUMEvent("Level10", "Level10_" + id);
  }
  // Runs whether or not the purchase happened, so the total drops the row's price once its price
  // label is hidden.
  updateUpgradeBtn();
}

void NewAniLayer::onUpgradeBtnClick(CCObject* sender, unsigned int) {
  if (!confirmed(sender)) return;
  if (m_materialList.empty()) return;
  KeepAlive keep(this);
  // The level-up cash is the total of prices for materials still missing, as last shown in
  // pointAllTxt.
  const int total = labelNumber(pointAllTxt);
  if (!checkCanBuy(total)) return;
  TKGameSession* s = session();
  TKPlayer* p = player();
  TKNewAnimalHouse* model = houseModel();
  // Stops before any change when the session, player or house model is missing.
  if (s == nullptr || p == nullptr || model == nullptr) return;
  TKAudioEngine::shared()->playEffect("StorageLevelUp", false);
  // The level is captured here because the dialog closes before the command is sent.
  const int level = m_houseLevel;
  // What the package really gives up (it keeps no negative count).
  std::vector<std::pair<std::string, int>> taken;
  for (const std::string& id : splitMaterials(m_materialList)) {
    const int have = s->getItemCountInPackageById(id);
    // Each material gives up at most level + 1 and never more than the package holds: with level
    // 2, having 5 takes 3 and having 1 takes 1.
    const int used = std::max(0, std::min(have, level + 1));
    s->updatePackageItemCountById(id, -used);
    taken.emplace_back(id, used);
  }
  TKIsoEntity* house = m_house;
  auto* isoHouse = dynamic_cast<TKIsoNewAnimalHouse*>(house);
  // The house's look before the level change, so that the skin is rebuilt only when the look
  // really changes.
  const int lookBefore = isoHouse != nullptr ? isoHouse->getNewAniHouseLevel() : 0;
  m_pageMode = kListPage;
  // The dialog closes before the command goes out; the reply handler reaches it again through
  // shared().
  close();

  p->updateCashAndCoin(total, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  command->add("action", "levelUp");
  command->add("dataid", model->dataId);
  command->add("points", total);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The handlers below hold the house and model by raw pointer, so both are handed to the undo.
  undo->keep(house);
  undo->keep(model);
  undo->onReply = [model, total](TKNetResult* reply) {
    // The server's level and charge win over the screen's.
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    const int level = ShopUtil::replyAmount(data, "level");
    // A reply level of 0 or below keeps the level set on the client.
    if (level > 0) model->houseLevel = level;
    const int charged = ShopUtil::replyAmount(data, "s_points");
    // Settles the difference between what the server charged and what the client applied: charged
    // 30 against a total of 20 passes 10.
    if (charged >= 0 && charged != total) {
      if (TKPlayer* me = player()) me->updateCashAndCoin(charged - total, 0);
    }
    NewAniLayer::shared()->upgradeSuccess(reply);
  };
  undo->onRefused = [model, isoHouse, taken, total](TKNetResult*) {
    CCLog("zoo house level-up refused: undone");
    TKGameSession* now = session();
    TKPlayer* me = player();
    if (now != nullptr) {
      for (const auto& item : taken) now->updatePackageItemCountById(item.first, item.second);
    }
    if (me != nullptr) me->updateCashAndCoin(-total, 0);
    const int look = isoHouse != nullptr ? isoHouse->getNewAniHouseLevel() : 0;
    // Reverses the client's level step, then rebuilds the skin only if the house's look changed.
    model->houseLevel -= 1;
    if (isoHouse != nullptr && isoHouse->getNewAniHouseLevel() != look) {
      isoHouse->initSkin();
      NotifyUtil::shared()->postNotification("ANIMALRAILINGUPDATE");
    }
  };
  undo->attachTo(command);
  command->doSend();

  // Raised right after sending; a refusal lowers it by one again.
  model->houseLevel = level + 1;
  if (isoHouse != nullptr && isoHouse->getNewAniHouseLevel() != lookBefore) {
    isoHouse->initSkin();
    NotifyUtil::shared()->postNotification("ANIMALRAILINGUPDATE");
  }
}

void NewAniLayer::upgradeSuccess(CCObject* result) {
  // Any result that is not a TKNetResult shows nothing.
  if (dynamic_cast<TKNetResult*>(result) == nullptr) return;
  floatMessage(rawText("newAniHouseLevelup"));
}

void NewAniLayer::onTipBtnClick(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  const int tag = button->getTag();
  // The sender's tag picks the material; a tag with no material shows no tip.
  if (tag < 0 || tag >= static_cast<int>(m_materialIds->count())) return;
  auto* id = static_cast<CCString*>(m_materialIds->objectAtIndex(static_cast<unsigned int>(tag)));
  if (TKItemDefault* row = TKModelRows::item(std::string(id->getCString()))) {
    if (titleTTF != nullptr) UIUtil::fitlabelForHeight(titleTTF, rawText(row->name.c_str()));
  }
  if (makeInfoTTF != nullptr) {
    UIUtil::fitlabelForHeight(makeInfoTTF,
                              TKLocalization::sharedLocalization()->getText("upgradeMaterialTip",
                                                                            nullptr));
  }
  // Shows makeInfoLayer as the tip for this button, filled with the item's name and the shared
  // upgrade-material text.
  CommUtil::addTip(button, makeInfoLayer, event);
}

}  // namespace TillKeep
