/*
 * A table cell that shows up to kSlots animals from one row of the animal list layer: each filled
 * slot gets a button, a skeleton figure and a petting bar with its count. Tapping a slot opens an
 * info bubble with the animal's nature, sell price and a sell button, and tapping the same slot
 * again closes it. Selling finds the farm's view of the animal whose "row id:dataId" matches the
 * slot's key and asks for confirmation. On OK the animal is sold and the list popup reopens on the
 * first animal house. The cell retains its bound slot members and the animal awaiting sale, and
 * releases them in the destructor.
 */
#include "View/Dlg/NewAni/NewAniCell.h"

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalPropertyDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Text colour shared by the petting count, the nature text, the price and the sell button title.
const ccColor3B kBrown = {92, 64, 23};
// After a sale, the first stage entity with this item id is the building whose animal list is
// reopened.
const int kAnimalHouseItemId = 220051;

const char* rawText(const std::string& key) {
  return TKLocalization::sharedLocalization()->getRawText(key.c_str());
}

}  // namespace

// The usual create pattern: a failed init deletes the cell and returns null, and a successful one
// hands back an autoreleased cell.
NewAniCell* NewAniCell::create() {
  auto* cell = new NewAniCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// CC_SAFE_RELEASE skips null, so slots the layout never bound are released without harm.
NewAniCell::~NewAniCell() {
  CC_SAFE_RELEASE(m_sellAnimal);
  for (int i = 0; i < kSlots; ++i) {
    CC_SAFE_RELEASE(image[i]);
    CC_SAFE_RELEASE(mateImage[i]);
    CC_SAFE_RELEASE(aniLayer[i]);
    CC_SAFE_RELEASE(careLayer[i]);
    CC_SAFE_RELEASE(mateLayer[i]);
  }
}

// Binding happens inside readCcbiFile, so the tags can only be set afterwards; onImageClick reads
// the slot back from the sender's tag.
bool NewAniCell::init() {
  if (!TKCellBase::init() || !readCcbiFile("newAniItem.ccbi")) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (image[i] != nullptr) image[i]->setTag(i);
  }
  return true;
}

// Layout names are 1-based ("image1" goes to image[0]). Every bound member is retained by
// bindTypedMember and released in the destructor, and an unknown name returns false.
bool NewAniCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                           CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "image" + n) return bindTypedMember(image[i], node);
    if (name == "mateImage" + n) return bindTypedMember(mateImage[i], node);
    if (name == "aniLayer" + n) return bindTypedMember(aniLayer[i], node);
    if (name == "careLayer" + n) return bindTypedMember(careLayer[i], node);
    if (name == "mateLayer" + n) return bindTypedMember(mateLayer[i], node);
  }
  return false;
}

SEL_CCControlHandler NewAniCell::onResolveCCBCCControlSelector(CCObject* target,
                                                               const char* name) {
  // Only onImageClick is wired from the layout; the sell button is wired in code in makeInfoIcon.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onImageClick") return cccontrol_selector(NewAniCell::onImageClick);
  return nullptr;
}

// The slot getters return null outside 0..kSlots-1 as well as for unbound slots.
CCControlButton* NewAniCell::getImage(int slot) const {
  return slot >= 0 && slot < kSlots ? image[slot] : nullptr;
}
CCLayer* NewAniCell::getAnimalLayer(int slot) const {
  return slot >= 0 && slot < kSlots ? aniLayer[slot] : nullptr;
}
CCLayer* NewAniCell::getCareLayer(int slot) const {
  return slot >= 0 && slot < kSlots ? careLayer[slot] : nullptr;
}

// Each row entry is a dictionary whose first key names the animal, and sellAni matches that key
// against "row id:dataId". A missing row, an out-of-range slot or an entry without keys gives "".
std::string NewAniCell::keyAt(int slot) const {
  CCArray* row = NewAniLayer::shared()->getCurListByIdx(m_rowIndex);
  if (row == nullptr || slot < 0 || slot >= static_cast<int>(row->count())) return "";
  auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(static_cast<unsigned int>(slot)));
  CCArray* keys = entry != nullptr ? entry->allKeys() : nullptr;
  if (keys == nullptr || keys->count() == 0) return "";
  return static_cast<CCString*>(keys->objectAtIndex(0))->getCString();
}

// This uses the same lookup as keyAt, but returns the value stored under the first key, or null
// when that value is not a TKNewAnimal.
TKNewAnimal* NewAniCell::modelAt(int slot) const {
  CCArray* row = NewAniLayer::shared()->getCurListByIdx(m_rowIndex);
  if (row == nullptr || slot < 0 || slot >= static_cast<int>(row->count())) return nullptr;
  auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(static_cast<unsigned int>(slot)));
  if (entry == nullptr) return nullptr;
  CCArray* values = entry->allKeys();
  if (values == nullptr || values->count() == 0) return nullptr;
  auto* key = static_cast<CCString*>(values->objectAtIndex(0));
  return dynamic_cast<TKNewAnimal*>(entry->objectForKey(key->getCString()));
}

// The base class draws first, then update fills the slots for this row.
void NewAniCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void NewAniCell::update(int row) {
  // A reused cell forgets the bubble of the row it showed before.
  if (row != m_rowIndex) {
    removeInfoIcon();
    m_selectedSlot = -1;
  }
  m_rowIndex = row;
  // Every slot is hidden and emptied before refilling, so slots past the row's length stay hidden
  // and figures do not pile up when a cell is reused.
  for (int i = 0; i < kSlots; ++i) {
    if (image[i] != nullptr) image[i]->setVisible(false);
    if (mateImage[i] != nullptr) mateImage[i]->setVisible(false);
    if (aniLayer[i] != nullptr) {
      aniLayer[i]->setVisible(false);
      aniLayer[i]->removeAllChildrenWithCleanup(true);
    }
    if (careLayer[i] != nullptr) careLayer[i]->removeAllChildrenWithCleanup(true);
    // No mating activity runs: no mating badges.
    if (mateLayer[i] != nullptr) mateLayer[i]->removeAllChildrenWithCleanup(true);
  }
  // modelAt gives null past the row's end, so only filled slots are shown.
  for (int i = 0; i < kSlots; ++i) {
    if (TKNewAnimal* model = modelAt(i)) changeItem(i, model);
  }
}

// mateImage is never made visible here; update has already emptied aniLayer, so only one figure is
// added.
void NewAniCell::changeItem(int slot, TKNewAnimal* model) {
  if (model == nullptr || slot < 0 || slot >= kSlots) return;
  if (image[slot] != nullptr) image[slot]->setVisible(true);
  if (aniLayer[slot] != nullptr) {
    aniLayer[slot]->setVisible(true);
    if (TKPetNode* figure = TKPetNode::create()) {
      // The zoo animals' skeletons are named after their rows.
      figure->setState(model->isAdult() ? "Big_" : "Little_",
                       model->animalRow != nullptr ? model->animalRow->name : "", 5, true,
                       nullptr);
      aniLayer[slot]->addChild(figure);
    }
  }
  makeCareIcon(slot, model);
}

// The bar's midpoint (0,0) and change rate (0,1) make it fill from bottom to top. The percentage
// uses integer division, so 3 pets of a goal of 7 gives 300/7 = 42%.
void NewAniCell::makeCareIcon(int slot, TKNewAnimal* model) {
  if (model == nullptr || slot < 0 || slot >= kSlots || careLayer[slot] == nullptr) return;
  const int most = model->animalRow != nullptr ? model->animalRow->care_value : 0;
  const int count = model->caressCount;
  CCLayer* layer = CCLayer::create();
  TKTextureController* textures = TKTextureController::shared();
  if (CCSprite* back = textures->createSpriteTryFromSheet("animalCaress_bg.png")) {
    back->setScale(0.7f);
    layer->addChild(back);
  }
  if (CCSprite* fill = textures->createSpriteTryFromSheet("animalCaress.png")) {
    CCProgressTimer* bar = CCProgressTimer::create(fill);
    bar->setType(kCCProgressTimerTypeBar);
    bar->setMidpoint(CCPoint(0, 0));
    bar->setBarChangeRate(CCPoint(0, 1));
    bar->setScale(0.7f);
    // A row without a petting goal shows an empty bar.
    bar->setPercentage(most > 0 ? static_cast<float>(count * 100 / most) : 0.0f);
    layer->addChild(bar, 0, 0);
  }
  // The text reads count/goal, for example "3/7", and "3/0" when the row has no goal.
  const std::string text = std::to_string(count) + "/" + std::to_string(most > 0 ? most : 0);
  CCLabelTTF* label = CCLabelTTF::create(text.c_str(), "SecOrigBB.ttf", 18);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
  // Inside the layer the bar has tag 0 and the label has tag 1, and the label sits above the bar.
  layer->addChild(label, 1, 1);
  layer->setScale(0.8f);
  layer->setAnchorPoint(CCPoint(0, 0));
  careLayer[slot]->addChild(layer);
}

// The nature number is the property id minus 90005 for horses and minus 90000 for other breeds.
// For example, a horse with property 90007 gives 2. A null model or property gives 0.
int NewAniCell::natureNumber(TKNewAnimal* model) {
  if (model == nullptr || model->getAnimalProperty() == nullptr) return 0;
  const int base = TKModelRows::breedOf(model->animalRow) == "horse" ? 90005 : 90000;
  return TKModelRows::idOf(model->getAnimalProperty()) - base;
}

// The slot comes from the button tag set in init. The row index is passed to the layer so it knows
// which cell holds the open bubble.
void NewAniCell::onImageClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  const int slot = node != nullptr ? node->getTag() : -1;
  if (slot < 0 || slot >= kSlots) return;
  if (slot == m_selectedSlot) {
    removeInfoIcon();
    m_selectedSlot = -1;
    return;
  }
  m_selectedSlot = slot;
  NewAniLayer::shared()->setSelectedCellIdx(m_rowIndex);
  makeInfoIcon(slot);
}

// Any earlier bubble is removed first, so a cell shows at most one. The last slot's background is
// mirrored and the bubble sits at x 370; the others sit at 110 + 160 * slot, so slot 1 is at 270.
void NewAniCell::makeInfoIcon(int slot) {
  removeInfoIcon();
  TKNewAnimal* model = modelAt(slot);
  if (model == nullptr) return;
  CCLayer* bubble = CCLayer::create();
  bubble->setTag(kBubbleTag);
  if (CCScale9Sprite* back =
          TKTextureController::shared()->createScale9Sprite("DlgTipVertical2.png")) {
    back->setCapInsets(CCRect(44, 30, 1, 1));
    back->setPreferredSize(CCSize(201, 164));
    if (slot == kSlots - 1) {
      back->setScaleX(-1);
      back->setAnchorPoint(CCPoint(1, 0));
      back->setPosition(CCPoint(18, 0));
    } else {
      back->setAnchorPoint(CCPoint(0, 0));
    }
    bubble->addChild(back);
  }
  bubble->setPosition(slot == kSlots - 1 ? CCPoint(370, 5) : CCPoint(110 + 160 * slot, 5));
  const std::string breed = TKModelRows::breedOf(model->animalRow);
  // "animalNature_1" to "animalNature_5", by the animal's temperament.
  const std::string natureKey = "animalNature_" + std::to_string(natureNumber(model));
  // The localized template combines the nature's text with the breed's text.
  const std::string nature = TKLocalization::sharedLocalization()->getTextEx(
      "animalNatureDisc", rawText(natureKey), rawText(breed));
  CCLabelTTF* natureLabel = CCLabelTTF::create(nature.c_str(), "CCBackBeatRegular.ttf", 20,
                                               CCSize(161, 50), kCCTextAlignmentLeft,
                                               kCCVerticalTextAlignmentCenter);
  natureLabel->setAnchorPoint(CCPoint(0, 0));
  natureLabel->setPosition(CCPoint(32, 112));
  natureLabel->setColor(kBrown);
  UIUtil::fitlabelForHeight(natureLabel, nature);
  bubble->addChild(natureLabel);
  if (CCSprite* coin = TKTextureController::shared()->createSpriteTryFromSheet("100021.png")) {
    coin->setAnchorPoint(CCPoint(0, 0));
    coin->setPosition(CCPoint(30, 68));
    coin->setScale(0.5f);
    bubble->addChild(coin);
  }
  const int price = model->animalRow != nullptr ? model->animalRow->sell_cost : 0;
  CCLabelTTF* priceLabel = CCLabelTTF::create(std::to_string(price).c_str(), "SecOrigBB.ttf", 20);
  priceLabel->setAnchorPoint(CCPoint(0, 0));
  priceLabel->setPosition(CCPoint(80, 68));
  UIUtil::standardLabelTTF(priceLabel, "SecOrigBB.ttf", kBrown);
  bubble->addChild(priceLabel);
  TKTextureController* textures = TKTextureController::shared();
  if (CCScale9Sprite* red = textures->createScale9Sprite("redNormalBtn.png")) {
    CCControlButton* sell = CCControlButton::create(red);
    sell->setPreferredSize(CCSize(150, 50));
    sell->setAnchorPoint(CCPoint(0, 0));
    sell->setPosition(CCPoint(35, 11));
    // The sell button carries the slot index so onSellBtnClick can look up the key.
    sell->setTag(slot);
    CCString* title = CCString::create(rawText("marketPopupForSale"));
    sell->setTitleForState(title, CCControlStateNormal);
    sell->setTitleForState(title, CCControlStateDisabled);
    if (auto* label = dynamic_cast<CCLabelTTF*>(sell->getTitleLabelForState(CCControlStateNormal))) {
      label->setFontSize(21);
      UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", kBrown);
    }
    // No selling while the newbie tutorial leads the player.
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    if (session != nullptr && session->useGuide1 != 0) {
      if (CCScale9Sprite* grey = textures->createScale9Sprite("grayNormalBtn.png")) {
        sell->setBackgroundSpriteForState(grey, CCControlStateDisabled);
      }
      sell->setEnabled(false);
    }
    sell->addTargetWithActionForControlEvents(
        this, cccontrol_selector(NewAniCell::onSellBtnClick), CCControlEventTouchUpInside);
    bubble->addChild(sell);
  }
  addChild(bubble, 1);
}

// This returns the first control button in the open bubble, which is the sell button, or null when
// no bubble is shown.
CCControlButton* NewAniCell::getSellButton() {
  CCNode* bubble = getChildByTag(kBubbleTag);
  CCArray* children = bubble != nullptr ? bubble->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* button = dynamic_cast<CCControlButton*>(children->objectAtIndex(i))) return button;
  }
  return nullptr;
}

// -- selling --------------------------------------------------------------------------

void NewAniCell::onSellBtnClick(CCObject* sender, unsigned int) {
  // The bubble closes and the list refreshes even when the key is empty and nothing is offered for
  // sale.
  auto* node = dynamic_cast<CCNode*>(sender);
  const std::string key = keyAt(node != nullptr ? node->getTag() : -1);
  removeInfoIcon();
  m_selectedSlot = -1;
  if (!key.empty()) sellAni(key);
  NewAniLayer::shared()->refreshItem();
}

// Each pet view is checked in turn, and its key is rebuilt as "animal row id:dataId" to match
// keyAt.
void NewAniCell::sellAni(const std::string& key) {
  CCArray* views = PetManger::shared()->getMyPetArray();
  TKIsoNewAnimal* found = nullptr;
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    TKNewAnimal* model = view != nullptr ? view->getNewAnimal() : nullptr;
    if (model == nullptr || model->animalRow == nullptr) continue;
    if (std::to_string(TKModelRows::idOf(model->animalRow)) + ":" +
            std::to_string(model->dataId) ==
        key) {
      found = view;
      break;
    }
  }
  // Only the animal asked about now can be sold by the next OK.
  CC_SAFE_RELEASE_NULL(m_sellAnimal);
  if (found == nullptr) return;
  // An animal heading to swim, play or the boat, mating, or in rut cannot be sold; a scrolling
  // message explains this and nothing stays pending.
  const std::string& state = found->getStateText();
  if (state == TKIsoPet::RUNTOSWIM || state == TKIsoPet::RUNTOPLAY ||
      state == TKIsoPet::RUNTOBOAT || state == TKIsoPet::MATEING || state == TKIsoPet::INRUT) {
    TKShowScrollingText::create(rawText("Animal_sell_error"), CCPoint(0, 0), 3.0f, ccBLACK,
                                32.0f);
    return;
  }
  TKAnimalDefault* row = TKModelRows::animal(TKModelRows::idOf(found->getNewAnimal()->animalRow));
  // If there is no animal row or its mate_level is negative, the sale stops with no message.
  if (row == nullptr || row->mate_level < 0) return;
  // The animal stays retained until doSellAnimal, the next sellAni, or the destructor releases it.
  m_sellAnimal = found;
  m_sellAnimal->retain();
  const std::string info = TKLocalization::sharedLocalization()->getTextEx(
      "newanimal_sell", rawText(std::to_string(row->sell_cost)), rawText(row->name));
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(info);
  confirm->setOkTextStr(rawText("ok"));
  confirm->setCancelTextStr(rawText("cancel"));
  confirm->setType(TKConfirmLayer::NORMAL);
  // Only OK has a callback, so cancelling or closing leaves the animal pending until the next
  // sellAni or the destructor.
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(NewAniCell::doSellAnimal)));
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void NewAniCell::doSellAnimal() {
  TKDevice::onUMEvent("Level10", "Level10_1");
  // The member is cleared before use, so a second OK finds nothing to sell; the local pointer
  // takes over the retain and releases it below.
  TKIsoNewAnimal* animal = m_sellAnimal;
  m_sellAnimal = nullptr;
  // An animal that left the farm while the question was open stays gone.
  CCArray* onFarm = PetManger::shared()->getAnimalList();
  if (animal != nullptr && onFarm != nullptr && onFarm->containsObject(animal)) animal->sell();
  CC_SAFE_RELEASE(animal);
  // With no animal house on the stage, or when the first entity is not a TKIsoEntity, nothing
  // reopens.
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCArray* houses = stage != nullptr ? stage->getEntitiesByItemId(kAnimalHouseItemId) : nullptr;
  if (houses == nullptr || houses->count() == 0) return;
  auto* house = dynamic_cast<TKIsoEntity*>(houses->objectAtIndex(0));
  if (house == nullptr) return;
  TKPopupManager::shared()->showPopup(NewAniLayer::shared()->setBuilding(house), true, nullptr,
                                      nullptr, true);
}

// Removes the bubble with cleanup, and only when one is open.
void NewAniCell::removeInfoIcon() {
  if (getChildByTag(kBubbleTag) != nullptr) removeChildByTag(kBubbleTag, true);
}

}  // namespace TillKeep
