/*
 * Runs a pet house on the farm. The house sprite and its bowls are built from the building row's
 * asset positions, and each filled pet slot gets a bowl and a pet view through PetManger. Filling
 * a bowl with the feed tool and buying a pet from the shop both change the model and the view
 * first, then send a command. Each command carries a TKCommandUndo whose refusal handler reverses
 * that change and whose reply handler applies the server's prices and pet times. The bowl tag
 * equals the slot number, so bowls, slots and pets are matched by that number.
 */
#include "View/Iso/TKIsoPetHouse.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoBow.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCString;

namespace {

// Matched against the dragged GameTool's kind in onFingerOver and placed after each tool name in
// currentActionTools.
const int kFeedToolKind = 0;
const int kWhistleToolKind = 9;
// Pet slots are numbered 1 to kSlots; bowl tags use the same numbers.
const int kSlots = 3;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

void say(const std::string& text) {
  TKShowScrollingText::create(text.c_str(), CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

// Reads a string value as an int. A missing dictionary, a missing key or a value that is not a
// CCString all give `fallback`, so a reply without a figure keeps the price already applied.
int intOf(CCDictionary* d, const char* key, int fallback) {
  auto* s = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return s != nullptr ? CommUtil::toInt(s->getCString()) : fallback;
}

// Uses the reply's nested "data" dictionary when it has one, else the result data itself; null
// without a result.
CCDictionary* replyData(TKNetResult* result) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d != nullptr) {
    if (auto* inner = dynamic_cast<CCDictionary*>(d->objectForKey("data"))) d = inner;
  }
  return d;
}

}  // namespace

TKIsoPetHouse* TKIsoPetHouse::create() {
  auto* view = new TKIsoPetHouse();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPetHouse");
  return view;
}

bool TKIsoPetHouse::init() {
  if (!TKIsoEntity::init()) return false;
  imageNode = CCNode::create();
  bowlNode = CCNode::create();
  addChild(imageNode);
  addChild(bowlNode);
  return true;
}

// Null when the bound model is not a pet building; most methods return early in that case.
TKPetBuilding* TKIsoPetHouse::getPetModel() { return dynamic_cast<TKPetBuilding*>(m_model); }

void TKIsoPetHouse::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  // A model with an item id gets its building row from the row tables; without a matching row the
  // model keeps its own.
  if (m_model != nullptr && m_model->itemId != 0) {
    if (TKBuildingDefault* row = TKModelRows::building(m_model->itemId)) m_model->buildingRow = row;
  }
  initTiles();
}

// Each asset position string is parsed with atof, so a malformed entry becomes 0. Without a row
// the list is empty.
std::vector<float> TKIsoPetHouse::assetPositions() {
  std::vector<float> out;
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  if (row == nullptr) return out;
  for (const std::string& v : row->assetposinfoVec) {
    out.push_back(static_cast<float>(std::atof(v.c_str())));
  }
  return out;
}

int TKIsoPetHouse::feedItemId() {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  return row != nullptr ? CommUtil::toInt(row->feed_item) : 0;
}

void TKIsoPetHouse::initSkin() {
  if (m_model == nullptr || m_model->buildingRow == nullptr) {
    TKIsoEntity::initSkin();
    return;
  }
  std::vector<float> a = assetPositions();
  // Padding to four entries keeps a[0] to a[3] readable; missing values count as 0.
  a.resize(std::max<size_t>(a.size(), 4), 0.0f);
  const std::string frame = m_model->buildingRow->name + "_1_SW.png";
  if (engine2d::CCSprite* sprite = CommUtil::imageToSprite(frame.c_str(), false)) {
    sprite->setAnchorPoint(CCPoint(0, 1));
    // With anchor (0, 1), the sprite's top left sits at (a[2] - a[0], a[1] - a[3]). For example, a
    // = {10, 50, 30, 20} puts it at (20, 30).
    sprite->setPosition(CCPoint(a[2] - a[0], a[1] - a[3]));
    imageNode->addChild(sprite);
    setDisplayContentSize(sprite, false);
  }
  // Bowl offsets from addOneAnimal are relative to this node, which is shifted by (-a[0], a[1]).
  bowlNode->setPosition(CCPoint(-a[0], a[1]));
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  // Pets and bowls must exist before initBowState, which marks the bowls that are already filled.
  initAnimals();
  initBowState();
  TKIsoEntity::initSkin();
}

void TKIsoPetHouse::initAnimals() {
  TKPetBuilding* house = getPetModel();
  if (house == nullptr || house->petSlots == nullptr) return;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Slot texts are keyed by the slot number; an empty slot has no entry and gets neither a bowl
    // nor a pet.
    auto* text = dynamic_cast<CCString*>(house->petSlots->objectForKey(static_cast<long>(slot)));
    if (text != nullptr) addOneAnimal(slot, text);
  }
}

void TKIsoPetHouse::addOneAnimal(int slot, CCString* petString) {
  TKPetBuilding* house = getPetModel();
  if (house == nullptr || petString == nullptr) return;
  if (getBowl(slot) == nullptr) {
    std::vector<float> a = assetPositions();
    // Slot s reads a[2s + 2] and a[2s + 3], so the list is padded to 2s + 4 entries. Slot 1 uses
    // a[4] and a[5]; slot 3 uses a[8] and a[9].
    a.resize(std::max<size_t>(a.size(), static_cast<size_t>(2 * slot + 4)), 0.0f);
    TKIsoBow* bowl = TKIsoBow::create();
    bowl->initSkin(house->buildingRow != nullptr ? house->buildingRow->name : "");
    bowl->setPosition(CCPoint(a[2 * slot + 2], -a[2 * slot + 3]));
    // The tag equals the slot, which lets getBowl, undoAddPet and the pet's bowl reservation find
    // this bowl again.
    bowl->setTag(slot);
    bowlNode->addChild(bowl);
  }
  // The pet view is added even when the bowl already existed, so calling this twice for one slot
  // adds the pet twice.
  PetManger::shared()->addPet(petString->getCString(), slot, house);
}

void TKIsoPetHouse::initBowState() {
  TKPetBuilding* house = getPetModel();
  if (house == nullptr || house->bowlCount <= 0) return;
  CCArray* bowls = bowlNode->getChildren();
  int left = house->bowlCount;
  // The first bowlCount bowls in child order are shown filled, whatever slot they belong to. With
  // bowlCount 2 and three bowls, the third stays as created.
  for (unsigned int i = 0; bowls != nullptr && i < bowls->count() && left > 0; ++i, --left) {
    if (auto* bowl = dynamic_cast<TKIsoBow*>(bowls->objectAtIndex(i))) {
      bowl->setState(TKIsoBow::kFilled);
    }
  }
}

TKIsoBow* TKIsoPetHouse::getBowl(int tag) {
  return bowlNode != nullptr ? dynamic_cast<TKIsoBow*>(bowlNode->getChildByTag(tag)) : nullptr;
}

void TKIsoPetHouse::changeBowState(int bowlTag, int code) {
  TKIsoBow* bowl = getBowl(bowlTag);
  if (bowl == nullptr) return;
  TKPetBuilding* house = getPetModel();
  switch (code) {
    case kBowlHidden:
      bowl->setVisible(false);
      break;
    case kBowlFilled:
      bowl->setVisible(true);
      bowl->setState(TKIsoBow::kFilled);
      break;
    case kBowlEaten:
      bowl->setVisible(true);
      // A pet eating empties the bowl, so the house's count of filled bowls drops by one.
      if (house != nullptr) house->bowlCount -= 1;
      bowl->setState(TKIsoBow::kEmpty);
      break;
    case kBowlReserved:
      bowl->setVisible(true);
      bowl->setState(TKIsoBow::kReserved);
      break;
    default:
      break;
  }
}

// Returns the tag of the first filled bowl in child order, or -1 when no bowl is filled. Reserved
// and empty bowls are skipped.
int TKIsoPetHouse::toEattingBow() {
  CCArray* bowls = bowlNode != nullptr ? bowlNode->getChildren() : nullptr;
  for (unsigned int i = 0; bowls != nullptr && i < bowls->count(); ++i) {
    auto* bowl = dynamic_cast<TKIsoBow*>(bowls->objectAtIndex(i));
    if (bowl != nullptr && bowl->getState() == TKIsoBow::kFilled) return bowl->getTag();
  }
  return -1;
}

CCPoint TKIsoPetHouse::getBowPoint(int bowlTag) {
  TKIsoBow* bowl = getBowl(bowlTag);
  if (bowl == nullptr) return CCPoint(0, 0);
  // The bowl's position is converted through bowlNode into world space; a missing bowl gives (0,
  // 0).
  return bowlNode->convertToWorldSpace(bowl->getPosition());
}

// -- taps and tools -------------------------------------------------------------

void TKIsoPetHouse::onClick() {
  // On a friend's farm a tap does nothing.
  if (visiting()) return;
  TKPetBuilding* house = getPetModel();
  if (house == nullptr) return;
  // An empty house opens the shop at the first item this house accepts. That id may be stored as a
  // string or an integer; otherwise 0 is used.
  if (house->getAnimalCount() < 1) {
    CCArray* accepted = TKModelRows::inputIdsOf(house->buildingRow);
    int first = 0;
    if (accepted != nullptr && accepted->count() > 0) {
      if (auto* s = dynamic_cast<CCString*>(accepted->objectAtIndex(0))) {
        first = CommUtil::toInt(s->getCString());
      } else if (auto* n = dynamic_cast<engine2d::CCInteger*>(accepted->objectAtIndex(0))) {
        first = n->getValue();
      }
    }
    ShopUI* shop = ShopUI::shared();
    shop->scrollToItem(1, first, true);
    if (auto* popup = dynamic_cast<TKPopup*>(shop)) {
      TKPopupManager::shared()->showPopup(popup, false, nullptr, nullptr, true);
    }
    return;
  }
  // The tap stretches the house vertically by 1.2 for 0.1 s and back, then shows the click tips.
  engine2d::CCScaleBy* bounce = engine2d::CCScaleBy::create(0.1f, 1.0f, 1.2f);
  runAction(engine2d::CCSequence::create(
      bounce, bounce->reverse(),
      engine2d::CCCallFunc::create(this, callfunc_selector(TKIsoPetHouse::showTip)), nullptr));
}

void TKIsoPetHouse::showTip() {
  ClickTips::shared()->show(this, m_model != nullptr && m_model->buildingRow != nullptr
                                      ? m_model->buildingRow->id
                                      : 0);
}

// Tool name and kind follow each other in pairs. The feed pair appears only while some pet still
// lacks a filled bowl; the whistle pair is always there. The result wraps that list with an empty
// second array.
CCArray* TKIsoPetHouse::currentActionTools() {
  CCArray* tools = CCArray::create();
  TKPetBuilding* house = getPetModel();
  if (house != nullptr && house->getAnimalCount() > house->bowlCount) {
    tools->addObject(CCString::create(m_model->buildingRow != nullptr
                                          ? m_model->buildingRow->feed_item
                                          : std::string()));
    tools->addObject(engine2d::CCInteger::create(kFeedToolKind));
  }
  tools->addObject(CCString::create("whistle"));
  tools->addObject(engine2d::CCInteger::create(kWhistleToolKind));
  return CCArray::create(tools, CCArray::create(), nullptr);
}

void TKIsoPetHouse::onFingerOver() {
  BuildingUtil::buildingHighlighted(true, this);
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  TKPetBuilding* house = getPetModel();
  // Only a tool aimed at this house acts on it.
  if (tool == nullptr || tool->target != this || house == nullptr) return;
  if (tool->kind == kFeedToolKind) {
    const int feed = feedItemId();
    // Only the feed item of this house's row counts as food.
    if (tool->item == nullptr || tool->item->id != feed) return;
    // Every bowl holds food or waits for a pet already: nothing to fill.
    if (toEmptyBow() < 0) return;
    TKGameSession* s = session();
    // Without feed in the package, the cursor goes and the shortage dialog asks for one unit of
    // the feed id. Buying from that dialog leads back to buyNeedSourceBack.
    if (s == nullptr || s->getItemCountInPackageById(feed) < 1) {
      CursorController::shared()->removeCursor();
      CCDictionary* need = CCDictionary::create();
      need->setObject(CCString::create("1"), std::to_string(feed));
      TKWarnLayer::shared()->show(this, need, true, false);
      return;
    }
    // One unit is taken from the package before the command is sent; the refusal handler of
    // doFillBow puts it back.
    s->updatePackageItemCountById(feed, -1);
    flyFeed();
    doFillBow(0);
    CursorController::shared()->removeCursor();
    // The tips close once every pet has a filled bowl.
    if (house->getAnimalCount() <= house->bowlCount) ClickTips::shared()->close();
  } else if (tool->kind == kWhistleToolKind) {
    PetManger::shared()->whistleHouse(m_model->itemId, m_model->isoX, m_model->isoY, true, true);
    ClickTips::shared()->close();
    CursorController::shared()->removeCursor();
  }
}

void TKIsoPetHouse::flyFeed() {
  if (getParent() == nullptr) return;
  // One entry "<feed id>:1" describes the unit flying into the house.
  CCArray* entries = CCArray::create(CCString::create(std::to_string(feedItemId()) + ":1"), nullptr);
  entries->retain();  // handed to buildInputBack
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

void TKIsoPetHouse::buyNeedSourceBack() {
  // The shortage dialog has taken the feed's cash already; the bowl fills
  // with it (a refusal gives that cash back).
  if (toEmptyBow() < 0) return;
  // The dialog has already paid, so only the animation and the command with useCash 1 follow.
  flyFeed();
  doFillBow(1);
}

// Returns -1 while there are no more pets than filled bowls, even when an empty bowl exists.
// Otherwise returns the tag of the first empty bowl in child order, or -1 if none.
int TKIsoPetHouse::toEmptyBow() {
  TKPetBuilding* house = getPetModel();
  if (house == nullptr || house->getAnimalCount() <= house->bowlCount) return -1;
  CCArray* bowls = bowlNode != nullptr ? bowlNode->getChildren() : nullptr;
  for (unsigned int i = 0; bowls != nullptr && i < bowls->count(); ++i) {
    auto* bowl = dynamic_cast<TKIsoBow*>(bowls->objectAtIndex(i));
    if (bowl != nullptr && bowl->getState() == TKIsoBow::kEmpty) return bowl->getTag();
  }
  return -1;
}

// Fills the bowl and raises bowlCount before the server answers. With useCash 0 the feed came from
// the package and the price is 0; otherwise the price is the feed row's cash cost, clamped at 0.
void TKIsoPetHouse::doFillBow(int useCash) {
  TKPetBuilding* house = getPetModel();
  const int tag = toEmptyBow();
  if (house == nullptr || tag < 0) return;
  TKIsoBow* bowl = getBowl(tag);
  bowl->setState(TKIsoBow::kFilled);
  house->bowlCount += 1;
  const int feed = feedItemId();
  TKItemDefault* feedRow = TKModelRows::item(feed);
  const int price = useCash != 0 && feedRow != nullptr ? std::max(0, feedRow->cash_cost) : 0;

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PetFoodAdd");
  command->add("useCash", useCash);
  command->add("dataid", m_model->dataId);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onRefused = [this, tag, useCash, price, feed](TKNetResult*) {
    // The server never filled this bowl: it is empty again (unless a pet
    // has eaten from it meanwhile) and the feed or its cash comes back.
    TKPetBuilding* h = getPetModel();
    TKIsoBow* b = getBowl(tag);
    // The count is clamped at 0. The bowl is reset only if it still shows food.
    if (h != nullptr) h->bowlCount = std::max(0, h->bowlCount - 1);
    if (b != nullptr && b->getState() == TKIsoBow::kFilled) b->setState(TKIsoBow::kEmpty);
    if (useCash != 0) {
      // The price is reversed with its negated value, matching the sign undoAddPet uses for its
      // refund.
      if (player() != nullptr && price > 0) player()->updateCashAndCoin(-price, 0);
    } else if (session() != nullptr) {
      session()->updatePackageItemCountById(feed, 1);
    }
  };
  undo->onReply = [useCash, price](TKNetResult* result) {
    // The server's price counts.
    CCDictionary* d = replyData(result);
    if (useCash == 0 || d == nullptr || player() == nullptr) return;
    // Only the difference is applied. With price 5 and a server cost of 7, updateCashAndCoin(2, 0)
    // follows; a reply without "cost" changes nothing.
    const int charged = intOf(d, "cost", price);
    if (charged != price) player()->updateCashAndCoin(charged - price, 0);
  };
  undo->attachTo(command);
  command->doSend();
}

// -- a pet bought in the shop ---------------------------------------------------

void TKIsoPetHouse::doToolUpAction(CCNode* node) {
  // Called when a dragged pet is dropped on this house. The node must be a pet view with a model,
  // and the house must have a row.
  auto* pet = dynamic_cast<TKIsoPet*>(node);
  TKPetBuilding* house = getPetModel();
  if (pet == nullptr || pet->getModel() == nullptr || house == nullptr ||
      house->buildingRow == nullptr) {
    return;
  }
  const int itemId = pet->getModel()->itemId;
  TKBuildingDefault* row = house->buildingRow;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  const std::string houseName = loc->getRawText(row->name.c_str());
  // A pet this house does not take lands nowhere: the drop point goes.
  auto forgetDrop = [] {
    if (TKGameIsoStageLayer* st = TKGameController::shared()->getIsoStage()) {
      st->setIsPetDropped(false);
    }
  };
  bool accepted = false;
  // The pet's item id must appear among the house row's input ids.
  for (const std::string& id : row->input_idVec) accepted = accepted || CommUtil::toInt(id) == itemId;
  if (!accepted) {
    TKAnimalDefault* kind = TKModelRows::animal(itemId);
    const std::string animalName = kind != nullptr ? loc->getRawText(kind->name.c_str()) : "";
    say(loc->getText("notBelongHere", animalName.c_str(), houseName.c_str(), nullptr));
    forgetDrop();
    return;
  }
  // A house without a free slot takes no pet (and nothing is charged).
  if (house->getAnimalCount() >= row->input_max || freeSlot() < 1) {
    say(loc->getText("buildingMaxNum", houseName.c_str(), nullptr));
    forgetDrop();
    return;
  }
  connectServeAddAnimal(itemId);
}

// Returns the lowest slot with no pet text, or 0 when all are taken or the model is missing.
int TKIsoPetHouse::freeSlot() {
  TKPetBuilding* house = getPetModel();
  if (house == nullptr) return 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (house->petSlots->objectForKey(static_cast<long>(slot)) == nullptr) return slot;
  }
  return 0;
}

void TKIsoPetHouse::connectServeAddAnimal(int itemId) {
  TKPetBuilding* house = getPetModel();
  TKPlayer* me = player();
  if (house == nullptr || house->buildingRow == nullptr) return;
  TKAnimalDefault* animal = TKModelRows::animal(itemId);
  // The cash price comes from the animal row, clamped at 0. The coin price is counted only when
  // the animal has no ticket cost and a player is active.
  const int cash = animal != nullptr ? std::max(0, animal->cash_cost) : 0;
  const int coins =
      animal != nullptr && animal->ticket_cost.empty() && me != nullptr
          ? std::max(0, me->getBuyableItemCoinPrice(itemId))
          : 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PetAdd");
  command->add("itemtype", house->buildingRow->type);
  command->add("dataid", m_model->dataId);
  command->add("itemid", itemId);
  TKGameController::shared()->doBuyAnimal(itemId, this);
  // The pet is added locally before the reply arrives. lastSlot records the slot it took; 0 means
  // no slot was free, and both handlers then skip the slot work.
  const int slot = addPet(itemId) ? lastSlot : 0;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onRefused = [this, slot, cash, coins](TKNetResult*) { undoAddPet(slot, cash, coins); };
  undo->onReply = [this, slot, cash, coins](TKNetResult* result) {
    onAddNewAniamlBack(result);
    CCDictionary* d = replyData(result);
    TKPetBuilding* h = getPetModel();
    if (d == nullptr) return;
    // The server's price and times count.
    const int paidCash = intOf(d, "cash", cash);
    const int paidCoins = intOf(d, "coin_cost", coins);
    if (player() != nullptr && (paidCash != cash || paidCoins != coins)) {
      player()->updateCashAndCoin(paidCash - cash, paidCoins - coins);
    }
    auto* text = dynamic_cast<CCString*>(d->objectForKey("pet"));
    if (h == nullptr || text == nullptr || slot < 1) return;
    // The server's pet text replaces the one addPet wrote from the local clock.
    h->petSlots->setObject(CCString::create(text->getCString()), static_cast<long>(slot));
    int item = 0, eat = 0, collect = 0;
    TKIsoPet* view = PetManger::shared()->findPet(h, slot);
    TKPet* pet = view != nullptr ? view->getanimalItem() : nullptr;
    // Times are copied only when the text parses and names the same item as the pet in that slot.
    // A collect time below the eat time means a product is waiting.
    if (pet != nullptr && readPetText(text->getCString(), item, eat, collect) &&
        item == pet->itemId) {
      pet->feedTime = eat;
      pet->collectTime = collect;
      pet->updateTime = collect;
      pet->hasProduct = collect < eat;
    }
  };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoPetHouse::undoAddPet(int slot, int cash, int coins) {
  // The server never had this pet: it leaves the house and its price
  // comes back.
  if (player() != nullptr) player()->updateCashAndCoin(-cash, -coins);
  TKPetBuilding* house = getPetModel();
  if (house == nullptr || slot < 1) return;
  house->clearPet(slot);
  if (TKIsoPet* view = PetManger::shared()->findPet(house, slot)) {
    PetManger::shared()->removePet(view);
  }
  if (TKIsoBow* bowl = getBowl(slot)) {
    // If the removed bowl held food, bowlCount is capped at the number of pets left.
    if (bowl->getState() != TKIsoBow::kEmpty && house->bowlCount > house->getAnimalCount()) {
      house->bowlCount = house->getAnimalCount();
    }
    bowl->removeFromParentAndCleanup(true);
  }
}

void TKIsoPetHouse::onAddNewAniamlBack(CCObject* /*result*/) {}

// Accepts exactly "item:eat:collect" with three non-empty, digits-only fields, so a sign or space
// fails. For example, "12:100:90" gives 12, 100 and 90. On failure the outputs are left unchanged.
bool TKIsoPetHouse::readPetText(const std::string& text, int& itemId, int& eatTime,
                                int& collectTime) {
  std::vector<std::string> parts;
  CommUtil::splitStr(text, ":", parts);
  if (parts.size() != 3) return false;
  for (const std::string& part : parts) {
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
  }
  itemId = CommUtil::toInt(parts[0]);
  eatTime = CommUtil::toInt(parts[1]);
  collectTime = CommUtil::toInt(parts[2]);
  return true;
}

bool TKIsoPetHouse::addPet(int itemId, int /*unused1*/, int /*unused2*/) {
  TKPetBuilding* house = getPetModel();
  const int slot = freeSlot();
  if (house == nullptr || slot < 1) return false;
  // Both times are set to the current second, so the new pet starts without a product (collect is
  // not below eat).
  const std::string now = std::to_string(CommUtil::secondNow());
  const std::string text = std::to_string(itemId) + ":" + now + ":" + now;
  if (slot == 1) house->setPet1(text);
  if (slot == 2) house->setPet2(text);
  if (slot == 3) house->setPet3(text);
  // Read by connectServeAddAnimal right after this call to learn which slot the pet took.
  lastSlot = slot;
  addOneAnimal(slot, CCString::create(text));
  return true;
}

}  // namespace TillKeep
