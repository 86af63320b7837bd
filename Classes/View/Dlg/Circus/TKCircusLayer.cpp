/*
 * Runs the circus popup, where the player picks one of four animal boxes and opens it for cash, or
 * for free through the guide flag or on every sixth buy. A buy charges cash locally at once, locks
 * the controls and sends "CircusCmd". The reply corrects the charge and the cycle count, then
 * onSuccessCallback plays the box opening. After that, destroyAni advances the free cycle's lights
 * and, when an animal house exists, adds and shows the animal. A refusal or a failed send goes
 * through undoBuy to refund and reset.
 */
#include "View/Dlg/Circus/TKCircusLayer.h"

#include "Controller/PetManger.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKCircusNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Prices by box type, indexed from type 1: costOf(3) reads kCosts[2] and gives 18, and any type
// outside 1..4 costs 0.
const int kCosts[TKCircusLayer::kBoxTypes] = {12, 15, 18, 20};
// The free first box holds below this level.
const int kGuideFreeBelow = 7;
// The number of boxes bought at which the next box is free: with buyNum at 5, canFreeOpen is true
// and the sixth box costs nothing.
const int kFreeAt = 5;
// The length of one cycle. A buyNum from the server is taken only when it is 0 to 5.
const int kCycle = 6;
// The child tag that marks the free label on freeSpr, so the label is added only once.
const int kFreeTagLabel = 1;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// A missing localization key gives an empty string, so callers can always build text from the
// result.
std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

void floating(const std::string& text) {
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
}

void shown(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void enabled(CCControlButton* button, bool on) {
  if (button != nullptr) button->setEnabled(on);
}

void frame(CCSprite* sprite, const char* name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(name)) {
    sprite->setDisplayFrame(f);
  }
}

}  // namespace

TKCircusLayer* TKCircusLayer::s_shared = nullptr;

TKCircusLayer* TKCircusLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKCircusLayer();
    s_shared->init();
  }
  return s_shared;
}

TKCircusLayer::TKCircusLayer() {
  setCCBFileName("CricusPop.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKCircusLayer");
}

TKCircusLayer::~TKCircusLayer() {
  if (s_shared == this) s_shared = nullptr;
  for (CCNode* node : std::initializer_list<CCNode*>{
           openLayer, titleLT, buyNumLT, circusPlayLayer, circusBtn, buyBtn, closeBtn, liftbtn,
           rightbtn, _rainbow, coinSp, boxSpr, freeSpr, anniuSpr}) {
    CC_SAFE_RELEASE(node);
  }
  for (CCSprite* light : lights) CC_SAFE_RELEASE(light);
}

void TKCircusLayer::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

// An index out of range gives null instead of an array element.
CCSprite* TKCircusLayer::getLight(int i) const { return i >= 0 && i < kLights ? lights[i] : nullptr; }

bool TKCircusLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "openLayer") return bindTypedMember(openLayer, node);
  if (n == "titleLT") return bindTypedMember(titleLT, node);
  if (n == "buyNumLT") return bindTypedMember(buyNumLT, node);
  if (n == "circusPlayLayer") return bindTypedMember(circusPlayLayer, node);
  if (n == "circusBtn") return bindTypedMember(circusBtn, node);
  if (n == "buyBtn") return bindTypedMember(buyBtn, node);
  if (n == "closeBtn") return bindTypedMember(closeBtn, node);
  if (n == "liftbtn") return bindTypedMember(liftbtn, node);
  if (n == "rightbtn") return bindTypedMember(rightbtn, node);
  if (n == "_rainbow") return bindTypedMember(_rainbow, node);
  if (n == "coinSp") return bindTypedMember(coinSp, node);
  if (n == "boxSpr") return bindTypedMember(boxSpr, node);
  if (n == "freeSpr") return bindTypedMember(freeSpr, node);
  if (n == "anniuSpr") return bindTypedMember(anniuSpr, node);
  // Light nodes are named "light0" upward, one per slot of lights. Names matched nowhere go to the
  // base class.
  for (int i = 0; i < kLights; ++i) {
    if (n == "light" + std::to_string(i)) return bindTypedMember(lights[i], node);
  }
  return GameUIFactory::onAssignCCBMemberVariable(target, memberName, node);
}

SEL_CCControlHandler TKCircusLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onClose") return cccontrol_selector(TKCircusLayer::onCircusPopClose);
  if (n == "onBuyClick") return cccontrol_selector(TKCircusLayer::onBuyClick);
  if (n == "onCircusBtnClick") return cccontrol_selector(TKCircusLayer::onCircusBtnClick);
  if (n == "onLiftClick") return cccontrol_selector(TKCircusLayer::onLiftClick);
  if (n == "onRightClick") return cccontrol_selector(TKCircusLayer::onRightClick);
  return GameUIFactory::onResolveCCBCCControlSelector(target, name);
}

// -- rules -----------------------------------------------------------------------

int TKCircusLayer::costOf(int type) { return type >= 1 && type <= kBoxTypes ? kCosts[type - 1] : 0; }

bool TKCircusLayer::canFreeOpen() {
  TKPlayer* p = player();
  const int level = p != nullptr ? p->level : 0;
  // There are two ways to be free: the guide flag is set and the player is under level 7, or
  // exactly five boxes of the cycle are bought. A missing player counts as level 0.
  return (TKStaticData::shared()->getIsFreeOpenCircus() != 0 && level < kGuideFreeBelow) ||
         TKCircusManager::shared()->buyNum == kFreeAt;
}

void TKCircusLayer::updateNewAnimal(std::string itemId, int propertyType) {
  if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
    house->addNewAnimal(CommUtil::toInt(itemId), propertyType, false);
  }
}

// -- showing ---------------------------------------------------------------------

void TKCircusLayer::initialize() {
  GameUIFactory::initialize();
  lightMap.clear();
  // lightMap mirrors lights by index, and the cycle code reads lights through it.
  for (int i = 0; i < kLights; ++i) lightMap[i] = lights[i];
  // The tag beside the cycle's sixth box says what it is.
  if (freeSpr != nullptr && freeSpr->getChildByTag(kFreeTagLabel) == nullptr) {
    CCLabelTTF* free = CCLabelTTF::create(raw("forFree").c_str(), "SecOrigBB.ttf", 20);
    const CCSize tag = freeSpr->getContentSize();
    free->setPosition(CCPoint(tag.width / 2, tag.height / 2));
    // The label shrinks to leave 12 units of margin: on a tag 100 wide, a label 110 wide is scaled
    // to 88/110 = 0.8.
    const float room = tag.width - 12;
    if (free->getContentSize().width > room) free->setScale(room / free->getContentSize().width);
    freeSpr->addChild(free, 1, kFreeTagLabel);
  }
  if (buyBtn != nullptr) {
    // The touch-down handler only swaps the button art; the buy itself runs from the click
    // selector.
    buyBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(TKCircusLayer::onBuyDownBtn), CCControlEventTouchDown);
  }
}

void TKCircusLayer::onBuyDownBtn(CCObject*, unsigned int) { frame(anniuSpr, "Circusbtn.png"); }

void TKCircusLayer::onActive() {
  // Resets the reveal state so each showing starts on the box choice. boxType is kept, so the last
  // selected box stays selected.
  shouldReOpenCircus = false;
  showingAnimal = false;
  setMultiBtnVisible(true);
  setRainBow(false);
  initDefaultFourAni();
  changeLeftRightBtn();
  initAniDataShow();
  refreshDate();
}

void TKCircusLayer::setMultiBtnVisible(bool visible) {
  for (CCNode* node : std::initializer_list<CCNode*>{liftbtn, rightbtn, buyBtn, buyNumLT, coinSp}) {
    shown(node, visible);
  }
}

void TKCircusLayer::setRainBow(bool on) {
  if (_rainbow == nullptr) return;
  _rainbow->stopAllActions();
  _rainbow->setVisible(on);
  if (on) _rainbow->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 180.0f)));
}

void TKCircusLayer::initDefaultFourAni() {
  if (circusPlayLayer == nullptr) return;
  // Each box is tagged with its type number so later code finds it with getChildByTag(boxType).
  // Only type 1 starts visible, and initAniDataShow then corrects this to boxType.
  circusPlayLayer->removeAllChildrenWithCleanup(true);
  for (int type = 1; type <= kBoxTypes; ++type) {
    TKCircusNode* box = TKCircusNode::create();
    if (box == nullptr) continue;
    box->setState(0, true, nullptr, std::to_string(type));
    box->setPosition(CCPoint(0, 0));
    box->setTag(type);
    box->setVisible(type == 1);
    circusPlayLayer->addChild(box);
  }
}

void TKCircusLayer::changeLeftRightBtn() {
  // Each arrow is disabled at its end of 1..kBoxTypes.
  enabled(liftbtn, boxType != 1);
  enabled(rightbtn, boxType != kBoxTypes);
}

void TKCircusLayer::initAniDataShow() {
  changeLeftRightBtn();
  if (circusPlayLayer != nullptr) {
    for (int type = 1; type <= kBoxTypes; ++type) {
      auto* box = dynamic_cast<TKCircusNode*>(circusPlayLayer->getChildByTag(type));
      if (box != nullptr) box->setVisible(type == boxType);
    }
  }
  if (buyNumLT != nullptr) {
    buyNumLT->setString(canFreeOpen() ? raw("forFree").c_str()
                                      : std::to_string(costOf(boxType)).c_str());
  }
}

void TKCircusLayer::refreshDate() {
  enabled(buyBtn, true);
  if (canFreeOpen()) {
    shown(coinSp, false);
    shown(freeSpr, false);
    if (buyNumLT != nullptr) buyNumLT->setString(raw("forFree").c_str());
  } else {
    shown(freeSpr, true);
    shown(coinSp, true);
    if (boxSpr != nullptr) CommUtil::disableSprite(boxSpr);
    if (buyNumLT != nullptr) buyNumLT->setString(std::to_string(costOf(boxType)).c_str());
  }
  const int count = TKCircusManager::shared()->buyNum;
  // Lights are only switched on here, one per box bought in the cycle, capped at kLights.
  for (int i = 0; i < count && i < kLights; ++i) shown(lightMap[i], true);
}

void TKCircusLayer::onLiftClick(CCObject*, unsigned int) {
  // These bounds match changeLeftRightBtn, so boxType stays within 1..4 even if a disabled arrow
  // fires.
  if (boxType >= 2) --boxType;
  initAniDataShow();
}

void TKCircusLayer::onRightClick(CCObject*, unsigned int) {
  if (boxType <= kBoxTypes - 1) ++boxType;
  initAniDataShow();
}

void TKCircusLayer::onCircusBtnClick(CCObject*, unsigned int) {
  // After an animal is revealed, this button returns to the box choice; before that it does
  // nothing.
  if (showingAnimal) onActive();
}

void TKCircusLayer::onCircusPopClose(CCObject*, unsigned int) {
  // Closing shows the new circus popup instead of only closing this one.
  TKPopupManager::shared()->showPopup(TKNewCircusLayer::shared(), true, nullptr, nullptr, true);
}

// -- buying ----------------------------------------------------------------------

void TKCircusLayer::setBuyControlsEnabled(bool on) {
  for (CCControlButton* button : {buyBtn, closeBtn, liftbtn, rightbtn}) enabled(button, on);
}

void TKCircusLayer::onBuyClick(CCObject*, unsigned int) {
  TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse();
  TKNewAnimalHouse* model = house != nullptr ? house->getHouseModel() : nullptr;
  // A full animal house is reported before anything is charged or sent.
  if (house != nullptr && house->isFull()) {
    floating(TKLocalization::sharedLocalization()->getTextEx("buildingMaxNum",
                                                             raw("newAniHouseTitle").c_str()));
    return;
  }
  if (model == nullptr) {
    // The animal would have nowhere to live: nothing is bought.
    floating(PetManger::noAnimalHouseNotice());
    return;
  }
  TKPlayer* p = player();
  if (p == nullptr) return;
  const bool free = canFreeOpen();
  const int cost = free ? 0 : costOf(boxType);
  // A free box skips the cash check entirely.
  if (!free && !p->playerPointIsEnough(cost)) {
    floating(raw("moneyNotEnough"));
    return;
  }
  // A positive amount takes cash here, since undoBuy passes the same amount negated to give it
  // back. A free box costs 0 and charges nothing.
  if (cost > 0) p->updateCashAndCoin(cost, 0);
  frame(anniuSpr, "Circusbtn2.png");
  // Buy, close and both arrows stay locked until the answer, so a second buy cannot start while
  // one is in flight.
  setBuyControlsEnabled(false);
  // Set while a buy is in flight. undoBuy and an answer without an animal put it back to 0.
  TKCircusManager::shared()->newPetPending = 1;
  // The temperament that was sent is remembered, so destroyAni adds the new animal with the same
  // value.
  sentCharacter = PetManger::shared()->getAnimalPropertyType();
  // -1 means the reply gave no count, and destroyAni then keeps its own.
  answeredBuyNum = -1;

  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) {
    // Nothing was sent, so the local charge is reversed at once.
    undoBuy(cost);
    return;
  }
  command->setCommand("CircusCmd");
  command->add("action", "buy");
  command->add("dataid", std::to_string(model->dataId));
  command->add("character", sentCharacter);
  command->add("boxType", boxType);
  if (free) command->add("useGuide", "1");
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this, cost](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    // The server's price is what stands. If 15 was taken locally and the reply says 18, a further
    // 3 is taken; if it says 12, 3 is given back.
    if (data != nullptr && data->objectForKey("cost") != nullptr) {
      const int charged = data->valueForKey("cost")->intValue();
      if (charged != cost) {
        if (TKPlayer* me = player()) me->updateCashAndCoin(charged - cost, 0);
      }
    }
    if (data != nullptr && data->objectForKey("buyNum") != nullptr) {
      // Kept until destroyAni, which applies it after the opening animation.
      answeredBuyNum = data->valueForKey("buyNum")->intValue();
    }
    onSuccessCallback(reply);
  };
  // A refusal gives back exactly what was taken locally, not any price the reply names.
  undo->onRefused = [this, cost](TKNetResult*) { undoBuy(cost); };
  undo->attachTo(command);
  command->doSend();
}

void TKCircusLayer::undoBuy(int charged) {
  if (charged > 0) {
    if (TKPlayer* p = player()) p->updateCashAndCoin(-charged, 0);
  }
  TKCircusManager::shared()->newPetPending = 0;
  setBuyControlsEnabled(true);
  // The box view is rebuilt only when the layout reports it is loaded.
  if (getCCBLoaded()) onActive();
}

void TKCircusLayer::onSuccessCallback(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* itemId = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("itemId")) : nullptr;
  // The answer counts only if it names an item that the database holds as an animal row.
  if (itemId == nullptr ||
      dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId->intValue())) ==
          nullptr) {
    // An answer that names no animal: the server kept the price it
    // reported; the boxes again.
    TKCircusManager::shared()->newPetPending = 0;
    setBuyControlsEnabled(true);
    if (getCCBLoaded()) onActive();
    return;
  }
  newAnimalItemId = itemId->intValue();
  // Close is unlocked while the other controls stay locked through the reveal.
  enabled(closeBtn, true);
  auto* box = circusPlayLayer != nullptr
                  ? dynamic_cast<TKCircusNode*>(circusPlayLayer->getChildByTag(boxType))
                  : nullptr;
  if (box != nullptr) {
    // The extra reference keeps the layer alive across setState and the sound, whatever setState
    // triggers.
    retain();
    box->setState(1, false, CCCallFunc::create(this, callfunc_selector(TKCircusLayer::destroyAni)),
                  std::to_string(boxType));
    TKAudioEngine::shared()->playEffect("AnimalBoxOpen", false);
    // A box with a skeleton is treated as playing, and its end callback runs destroyAni; otherwise
    // destroyAni runs directly below.
    const bool playing = box->skeleton != nullptr;
    release();
    if (playing) return;
  }
  // No box to play: it opens at once.
  destroyAni();
}

void TKCircusLayer::destroyAni() {
  TKCircusManager* circus = TKCircusManager::shared();
  // Advances the cycle: buys 1 to 5 each light one more lamp, the fifth shows the free state, and
  // a sixth resets the count and the lamps.
  circus->buyNum += 1;
  if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
    (void)house;
    auto* row = dynamic_cast<TKAnimalDefault*>(
        TKDatabaseDefault::shared()->objectForKey(newAnimalItemId));
    if (circus->buyNum <= kFreeAt) {
      // buyNum is at least 1 here, so the index runs from 0 to 4.
      shown(lightMap[circus->buyNum - 1], true);
      if (circus->buyNum == kFreeAt) {
        shown(freeSpr, false);
        if (boxSpr != nullptr) CommUtil::enableSprite(boxSpr);
        shown(coinSp, false);
      }
    } else {
      shown(freeSpr, true);
      if (boxSpr != nullptr) CommUtil::disableSprite(boxSpr);
      circus->buyNum = 0;
      for (int i = 0; i < kLights; ++i) shown(lightMap[i], false);
      shown(coinSp, true);
    }
    // The animal keeps the temperament the server stored with it.
    updateNewAnimal(std::to_string(newAnimalItemId), sentCharacter);
    // The guide's free open is used up by any buy.
    TKStaticData::shared()->setIsFreeOpenCircus(0);
    if (row != nullptr && circusPlayLayer != nullptr) {
      if (TKPetNode* animal = TKPetNode::create()) {
        animal->setState("Little_", row->name, kAnimalIdle, true, nullptr);
        animal->setPosition(CCPoint(0, 0));
        // Hides every box so the revealed animal stands alone in the play layer.
        for (int type = 1; type <= kBoxTypes; ++type) {
          shown(circusPlayLayer->getChildByTag(type), false);
        }
        circusPlayLayer->addChild(animal);
      }
    }
    showingAnimal = true;
    setMultiBtnVisible(false);
    setRainBow(true);
  }
  // The server's count of the cycle stands.
  if (answeredBuyNum >= 0 && answeredBuyNum < kCycle) circus->buyNum = answeredBuyNum;
  answeredBuyNum = -1;
  if (newAnimalItemId != 0) {
    TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
    // Only when the animal book accepts the new animal is the picture updated and the book popup
    // shown. shouldReOpenCircus records that the book was opened from here.
    if (TKCircusManager::turnAnimalBookTo(newAnimalItemId)) {
      if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) {
        s->updatePicture(newAnimalItemId);
      }
      shouldReOpenCircus = true;
      TKPopupManager::shared()->showPopup(book->getPopup(), false, nullptr, nullptr, true);
    }
  }
  // Cleared so that a later call without a new answer opens no book.
  newAnimalItemId = 0;
}

}  // namespace TillKeep
