// The zoo animal's care and production: caressing for visit energy, eating
// its food (from the package or bought with cash), sleeping with the
// product, the harvest, buying the wait off, the sale, the bath and leaving
// the mate house. Each shows its effect at once and sends one command that
// carries what it changed: a refusal undoes exactly that command, a reply
// that names what the server took is believed over the screen's guess.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "NewTutorial/TKTANewManager.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Tool kinds matched against the dragged tool's kind in onFingerOver: the feed tool feeds any
// animal it passes over, while the caress tool acts only on its own target.
const int kCaressTool = 17;
const int kFeedTool = 20;
// Action numbers handed to playAction: sleeping after a meal, eating, and the caress that only
// some breeds play.
const int kActSleep = 2;
const int kActEat = 4;
const int kActCaress = 9;
// Item ids used as the first field of a flyIn entry ("id:count") for the energy and the cash taken
// on screen; kMateHouseItem finds the mate house among the stage's entities.
const int kEnergyIcon = 100034;
const int kCashIcon = 100020;
const int kMateHouseItem = 200034;

// Shortcuts to the shared objects; the code below checks session(), player() and stage() for null
// before it uses them, and newbieGuideRuns is false without a session.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
bool newbieGuideRuns() { return session() != nullptr && session()->useGuide1 != 0; }
TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }

// Falls back to the key itself when the localization has no text for it, so a missing string shows
// its key instead of handing a null pointer to std::string.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : key;
}

// Used for every message the player sees on a refusal here, such as full care, too little energy
// or too little cash.
void floatText(const std::string& message) {
  TKShowScrollingText::create(message, CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
}

// The reply's whole-number field, or `fallback` when it has none.
int replied(TKNetResult* result, const char* key, int fallback) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  auto* value = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  if (value == nullptr) return fallback;
  // Only plain digits, at most 9 of them, reach atoi, so the result always fits an int. For
  // example, "3" gives 3, while "", "-3", "3a" or a 10-digit value give the fallback.
  const std::string digits = value->getCString();
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
      digits.size() > 9) {
    return fallback;
  }
  return std::atoi(digits.c_str());
}

// The feed and collect times of the animal record a reply carries
// ("id:feed:collect:..."); false when it has none.
bool repliedTimes(TKNetResult* result, int* feed, int* collect) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  auto* value = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("record")) : nullptr;
  if (value == nullptr) return false;
  std::vector<std::string> fields;
  CommUtil::splitStr(value->getCString(), ":", fields);
  // The time fields must be plain digits of at most 10 characters and are clamped to int. For
  // example, "5:1700:1800" gives feed 1700 and collect 1800. On false, neither output is written,
  // so the caller's server times stay 0.
  if (fields.size() < 3) return false;
  for (int i = 1; i <= 2; ++i) {
    if (fields[i].empty() || fields[i].size() > 10 ||
        fields[i].find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
  }
  *feed = CommUtil::clampToInt(std::atoll(fields[1].c_str()));
  *collect = CommUtil::clampToInt(std::atoll(fields[2].c_str()));
  return true;
}

// Where the bowl stands beside an eating animal, by breed.
CCPoint bowlOffset(const std::string& breed) {
  // The offset is relative to this view because the bowl is added as its child. Breeds not listed
  // here put the bowl at the view's origin.
  if (breed == "horse") return CCPoint(-70, -32);
  if (breed == "pig") return CCPoint(-50, -40);
  if (breed == "rabbit") return CCPoint(-50, -32);
  if (breed == "alpaca") return CCPoint(-76, -32);
  return CCPoint(0, 0);
}

}  // namespace

// What one command changed on the screen.
class TKIsoNewAnimal::Change : public TKFlownCredit {
 public:
  // The change is autoreleased. sendWith's undo record keeps it, so it lives until the command
  // ends. The destructor releases `model`, which only sell retains.
  static Change* create() {
    auto* change = new Change();
    change->autorelease();
    return change;
  }
  ~Change() override { CC_SAFE_RELEASE(model); }

  /// Takes the model's production times as they are now.
  void keepTimes(TKNewAnimal* animal) {
    feedTime = animal->feedTime;
    collectTime = animal->collectTime;
    updateTime = animal->updateTime;
    hadProduct = animal->hasProduct;
  }
  void restoreTimes(TKNewAnimal* animal) const {
    animal->feedTime = feedTime;
    animal->collectTime = collectTime;
    animal->updateTime = updateTime;
    animal->hasProduct = hadProduct;
  }

  // The amounts hold what a refusal must still give back. Replies may rewrite them to the server's
  // figure, and the undo methods zero them, so a second undo gives back nothing.
  int energy = 0;      // visit energy taken on screen
  int cash = 0;        // cash taken on screen
  bool caressed = false;
  int feedTime = 0;
  int collectTime = 0;
  int updateTime = 0;
  bool hadProduct = false;
  // The times the command itself set: later changes are not undone.
  int setFeedTime = 0;
  int setCollectTime = 0;
  // The times the server's reply gave (0 until it came).
  int serverFeedTime = 0;
  int serverCollectTime = 0;
  /// The server's times replace the ones this command set on screen, unless
  /// a later command changed them since.
  void takeServerTimes(TKNewAnimal* animal) {
    if (serverFeedTime <= 0 || animal == nullptr) return;
    // A later command leaves other times on the model. The match against the set times shows that
    // this command's result is still what the screen shows.
    if (animal->feedTime != setFeedTime || animal->collectTime != setCollectTime) return;
    animal->feedTime = serverFeedTime;
    animal->collectTime = serverCollectTime;
    // The set times move along with the server's times, so later matches in the undo methods
    // compare against what is now on screen.
    setFeedTime = serverFeedTime;
    setCollectTime = serverCollectTime;
  }
  // beClean keeps the mate count that a bath clears, and moveOut keeps the mate state that leaving
  // the mate house clears.
  int mateCount = 0;
  int inRut = 0;
  // A sale: the animal as it was, its place in the house and its record.
  TKNewAnimal* model = nullptr;
  int index = 0;
  std::string record;
  GridPoint cell;
};

// One meal of the animal: what it took and what the animal had before.
class TKIsoNewAnimal::Feeding : public Change {
 public:
  static Feeding* create() {
    auto* feeding = new Feeding();
    feeding->autorelease();
    return feeding;
  }
  // A value of 0 means the food comes from the package; 1 means the meal was bought
  // (buyNeedSourceBack). `food` is the breed's input item.
  int useCash = 0;
  int food = 0;
  /// Refused: the server never fed the animal.
  bool fedRefused = false;
  /// Its product was collected on screen (the set times are the harvest's).
  bool harvested = false;
};

// One harvest: the product counted into the package, the experience and
// coins flying (credited on landing), and the meal it came from.
class TKIsoNewAnimal::Harvest : public Change {
 public:
  // The meal may be null. It is retained here and released in the destructor, so undoHarvest can
  // make it the current meal again.
  static Harvest* create(Feeding* meal) {
    auto* harvest = new Harvest();
    harvest->feeding = meal;
    CC_SAFE_RETAIN(meal);
    harvest->autorelease();
    return harvest;
  }
  ~Harvest() override { CC_SAFE_RELEASE(feeding); }
  Feeding* feeding = nullptr;
  int product = 0;
  int count = 0;
};

// Gives up the held meal and the head image, and stops listening to notifications.
TKIsoNewAnimal::~TKIsoNewAnimal() {
  CC_SAFE_RELEASE(headImgNode);
  CC_SAFE_RELEASE(lastFeeding);
  NotifyUtil::shared()->removeAllObservers(this);
}

int TKIsoNewAnimal::caressCost() {
  // The server charges 2 for every caress; a reply naming another charge
  // is believed (see doCareless).
  return 2;
}

// Missing models send 0. The item type comes from the house's building row, or from a lookup by
// the house's item id, and "zoo" is used when neither is found.
void TKIsoNewAnimal::addAnimalParams(TKNetCommand* command, bool withType) {
  TKNewAnimal* animal = getNewAnimal();
  TKNewAnimalHouse* house = animal != nullptr ? animal->getNewHouse() : nullptr;
  command->add("itemindex", animal != nullptr ? animal->dataId : 0);
  if (withType) {
    TKBuildingDefault* row = house != nullptr ? house->buildingRow : nullptr;
    if (row == nullptr && house != nullptr) row = TKModelRows::building(house->itemId);
    command->add("itemtype", row != nullptr ? row->type : std::string("zoo"));
  }
  command->add("itemid", animal != nullptr ? animal->itemId : 0);
  command->add("dataid", house != nullptr ? house->dataId : 0);
}

void TKIsoNewAnimal::sendWith(TKNetCommand* command, Change* change,
                              std::function<void()> undo,
                              std::function<void(TKNetResult*)> reply) {
  // The record keeps this view and the change until the command ends. It is attached before
  // doSend, so a command that fails at once already finds its undo.
  TKCommandUndo* record = TKCommandUndo::create();
  record->keep(this);
  record->keep(change);
  record->onRefused = [undo](TKNetResult*) { undo(); };
  if (reply) record->onReply = reply;
  record->attachTo(command);
  command->doSend();
}

void TKIsoNewAnimal::flyIn(const std::string& entry) {
  // A view that is off the stage shows no flight. The entry is "itemId:count".
  if (getParent() == nullptr) return;
  CCArray* entries = CCArray::create(CCString::create(entry), nullptr);
  entries->retain();  // buildInputBack releases it
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

// -- tools dragged over the animal ------------------------------------------------

void TKIsoNewAnimal::onFingerOver() {
  // The guide's arrow goes away as soon as any tool passes over the animal, before the checks
  // below.
  if (newbieGuideRuns()) TKTANewManager::shared()->removeArrow();
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr || animal->getIsFAni()) return;
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  if (tool == nullptr || dynamic_cast<TKIsoNewAnimal*>(tool->target) == nullptr) return;
  if (tool->kind == kFeedTool) {
    // No feeding while an action plays or the animal is in rut. It also needs to be feedable, not
    // already eating, and to have at least one of its food in the package.
    if (isPlayingState(state) || state == INRUT) return;
    const int food = animal->animalRow->input_id;
    const int n = session() != nullptr ? session()->getItemCountInPackageById(food) : 0;
    if (!animal->isFeedable() || state == EAT || n < 1) return;
    hideUnNeededTip();
    flyIn(std::to_string(food) + ":1");
    animalEat(0);
    // The label shows n - 1 because animalEat has just taken one item from the package.
    if (tool->countLabel != nullptr) tool->countLabel->setString(std::to_string(n - 1).c_str());
    tool->setStart(true);
  } else if (tool->kind == kCaressTool) {
    // The caress tool acts only on its own target, and not while the animal eats or waits to be
    // harvested. The cursor is removed after one caress.
    if (tool->target != this || state == EAT || state == READYHARVEST) return;
    doCareless(false);
    CursorController::shared()->removeCursor();
  }
}

// -- caressing --------------------------------------------------------------------

void TKIsoNewAnimal::doCareless(bool quiet) {
  TKNewAnimal* animal = getNewAnimal();
  TKPlayer* me = player();
  if (animal == nullptr || animal->animalRow == nullptr || me == nullptr) return;
  // An animal with full care takes no energy and sends nothing.
  if (animal->isFullCaress()) {
    floatText(text("newanimal_CareValueFull"));
    return;
  }
  const int cost = caressCost();
  if (me->visitEnergy < cost) {
    floatText(text("energyNotEnough"));
    Gui::shared()->showEnergyRemind();
    return;
  }
  // Shown before it is sent: a command that cannot be sent fails at once.
  Change* change = Change::create();
  change->energy = cost;
  me->updatePlayerData("visitEnerge", -cost);
  flyIn(std::to_string(kEnergyIcon) + ":" + std::to_string(cost));
  // `caressed` records whether doCaress really raised the count, so undoCaress lowers it only
  // then.
  const int before = animal->caressCount;
  animal->doCaress();
  change->caressed = animal->caressCount != before;
  const std::string breed = TKModelRows::breedOf(animal->animalRow);
  if (breed == "pig" || breed == "rabbit" || breed == "horse") {
    playAction(kActCaress, true, nullptr);
  }
  TKGameIsoStageLayer* st = stage();
  if (st != nullptr && st->getAnimationLayer() != nullptr) {
    TKPetNode* effect = TKPetNode::create();
    effect->setScreenAnimtions(
        "Mating", "Caress", true,
        CCCallFuncO::create(this, callfuncO_selector(TKIsoNewAnimal::careCompleteCallBack),
                            nullptr));
    // The effect is placed two cells and one cell off the animal's grid position.
    // careCompleteCallBack later finds it by its tag.
    effect->setPosition(TKMap::gridToOpengl(animal->isoX + 2, animal->isoY + 1));
    effect->setTag(kCaressEffectTag);
    st->getAnimationLayer()->addChild(effect);
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  addAnimalParams(command, true);
  command->add("action", "doCaress");
  // The guide key goes with the command, and the tutorial is told only after the command is sent.
  const bool guide = newbieGuideRuns();
  if (guide) command->add("guideKey1", "ZooCare");
  sendWith(command, change, [this, change] { undoCaress(change); },
           [change](TKNetResult* result) {
             // The server's charge stands over the screen's.
             const int charged = replied(result, "s_energy", change->energy);
             if (charged != change->energy && player() != nullptr) {
               player()->updatePlayerData("visitEnerge", change->energy - charged);
               change->energy = charged;
             }
           });
  if (guide) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("ZooCare"));
  }
  if (quiet) return;
  ClickTips* menu = ClickTips::shared();
  // At full care the menu closes and, for an adult outside the guide, opens again for this animal.
  // Otherwise only its care icon shows the new count against the breed's care value.
  if (animal->isFullCaress()) {
    keepTipOpen = true;
    menu->close();
    if (animal->isAdult() && !newbieGuideRuns()) menu->show(this, animal->itemId);
    keepTipOpen = false;
  } else {
    menu->updateMenuCareIcon(animal->caressCount, TKModelRows::careValueOf(animal->animalRow));
  }
}

void TKIsoNewAnimal::undoCaress(Change* change) {
  // Gives back the energy as last recorded, which may be the server's charge. The count drops only
  // if this caress raised it, and never below 0.
  if (change->energy > 0 && player() != nullptr) {
    player()->updatePlayerData("visitEnerge", change->energy);
  }
  change->energy = 0;
  TKNewAnimal* animal = getNewAnimal();
  if (change->caressed && animal != nullptr && animal->caressCount > 0) animal->caressCount -= 1;
  change->caressed = false;
}

void TKIsoNewAnimal::careCompleteCallBack(CCObject* /*sender*/) {
  // The caress effect sits on the stage's animation layer, not on this view, so it is removed
  // there by its tag.
  TKGameIsoStageLayer* st = stage();
  if (st != nullptr && st->getAnimationLayer() != nullptr) {
    if (CCNode* effect = st->getAnimationLayer()->getChildByTag(kCaressEffectTag)) {
      effect->removeFromParentAndCleanup(true);
    }
  }
  // A rest after the caress, unless the animal is busy meanwhile.
  if (state == RUNFREE || state == WAITCLICK) runFree(5);
}

// -- eating and the product ----------------------------------------------------------

void TKIsoNewAnimal::buyNeedSourceBack() {
  TKNewAnimal* animal = getNewAnimal();
  TKPlayer* me = player();
  if (animal == nullptr || animal->animalRow == nullptr || me == nullptr) return;
  // Same rule as the feed tool: a feedable animal that is not already eating.
  if (!animal->isFeedable() || state == EAT) return;
  // The shortage dialog has taken the food's cash already: a refusal gives
  // it back.
  TKItemDefault* food = TKModelRows::item(animal->animalRow->input_id);
  // A negative cash cost counts as 0. The cash is written onto the meal only after animalEat,
  // because animalEat creates that meal. undoEat then gives this amount back.
  const int price = food != nullptr ? std::max(0, food->cash_cost) : 0;
  flyIn(std::to_string(animal->animalRow->input_id) + ":1");
  animalEat(1);
  if (lastFeeding != nullptr) lastFeeding->cash = price;
}

void TKIsoNewAnimal::animalEat(int useCash) {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr) return;
  // Whatever the animal was doing stops. Eating ends in sleep(), the callback of the eat action.
  stop(false);
  state = EAT;
  Feeding* feeding = Feeding::create();
  feeding->useCash = useCash;
  feeding->food = animal->animalRow->input_id;
  // The times before the meal are kept, so a refused meal can leave the animal hungry again.
  feeding->keepTimes(animal);
  // The new meal replaces the held one. An earlier meal stays alive through its own undo record.
  feeding->retain();
  CC_SAFE_RELEASE(lastFeeding);
  lastFeeding = feeding;
  // At most one bowl at a time, and none for the Gentlemanalpaca. The bowl and the skin are both
  // mirrored.
  if (animal->animalRow->name != "Gentlemanalpaca" && getChildByTag(kBowlTag) == nullptr) {
    CCSprite* bowl = TKTextureController::shared()->createSpriteTryFromSheet("aniEatBow.png");
    if (bowl != nullptr) {
      bowl->setScaleX(-1.0f);
      bowl->setPosition(bowlOffset(TKModelRows::breedOf(animal->animalRow)));
      addChild(bowl, 0, kBowlTag);
    }
  }
  playAction(kActEat, true, callfuncO_selector(TKIsoNewAnimal::sleep));
  if (skinNode != nullptr) skinNode->setScaleX(-1.0f);
  // Package food is taken at once. A bought meal's cash is already gone.
  if (useCash == 0 && session() != nullptr) {
    session()->updatePackageItemCountById(feeding->food, -1);
  }
  // This command carries the animal's params itself, without an item type.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  command->add("dataid", animal->getNewHouse() != nullptr ? animal->getNewHouse()->dataId : 0);
  command->add("itemindex", animal->dataId);
  command->add("itemid", animal->itemId);
  command->add("use_cash", useCash);
  command->add("action", "doProduce");
  sendWith(command, feeding, [this, feeding] { undoEat(feeding); },
           [this, feeding](TKNetResult* result) {
             // The server fed it at its own time: the meal's times follow it
             // (now when the meal has ended on screen, else when it ends).
             // A product already collected on screen waits for its
             // harvest's answer instead.
             if (repliedTimes(result, &feeding->serverFeedTime, &feeding->serverCollectTime) &&
                 feeding->setFeedTime != 0 && !feeding->harvested) {
               feeding->takeServerTimes(getNewAnimal());
             }
             if (feeding->useCash == 0) return;
             // Bought meals only. Example: the screen took 10, and the reply names 12. Two more
             // are taken and the meal records 12 for a refusal.
             const int charged = replied(result, "s_points", feeding->cash);
             if (charged != feeding->cash && player() != nullptr) {
               player()->updateCashAndCoin(charged - feeding->cash, 0);
               feeding->cash = charged;
             }
           });
  // The feed guide flag is set once, on the first meal.
  if (!TKStaticData::shared()->getFeedGuide()) TKStaticData::shared()->setFeedGuide(true);
}

void TKIsoNewAnimal::sleep(CCObject* /*sender*/) {
  if (CCNode* bowl = getChildByTag(kBowlTag)) bowl->removeFromParentAndCleanup(true);
  playAction(kActSleep, true, nullptr);
  TKNewAnimal* animal = getNewAnimal();
  // The end of a meal sets the product; an animal that has it just sleeps.
  if (animal != nullptr && !animal->hasProduct) {
    animal->eatFood();
    if (lastFeeding != nullptr) {
      lastFeeding->setFeedTime = animal->feedTime;
      lastFeeding->setCollectTime = animal->collectTime;
      lastFeeding->takeServerTimes(animal);
    }
  }
  // Every end of a meal leaves the animal ready to harvest, whether or not it ate.
  state = READYHARVEST;
}

void TKIsoNewAnimal::undoEat(Feeding* feeding) {
  // The mark tells this meal's harvest, if it is refused later, to leave the times alone.
  feeding->fedRefused = true;
  if (feeding->useCash == 0) {
    if (session() != nullptr) session()->updatePackageItemCountById(feeding->food, 1);
  } else if (feeding->cash > 0 && player() != nullptr) {
    player()->updateCashAndCoin(-feeding->cash, 0);
  }
  feeding->cash = 0;
  // A meal that is no longer current and was never harvested has been replaced by a later one, so
  // only its food or cash comes back.
  const bool current = lastFeeding == feeding;
  if (!current && !feeding->harvested) return;
  // The server never fed it: hungry as before, also when its product was
  // collected on screen meanwhile (that harvest is refused as well), unless
  // a later command changed the animal again.
  TKNewAnimal* animal = getNewAnimal();
  // The current meal always restores its times. A harvested meal restores them only while the
  // animal still shows the harvest's times.
  if (animal != nullptr &&
      (current || (animal->feedTime == feeding->setFeedTime &&
                   animal->collectTime == feeding->setCollectTime))) {
    feeding->restoreTimes(animal);
  }
  if (!current) return;
  // Only the current meal resets the view: the bowl goes, the animal stops and it roams again.
  if (state == EAT || state == READYHARVEST) {
    if (CCNode* bowl = getChildByTag(kBowlTag)) bowl->removeFromParentAndCleanup(true);
    stop(false);
    state = RUNFREE;
    runFree(-1);
  }
  CC_SAFE_RELEASE_NULL(lastFeeding);
}

bool TKIsoNewAnimal::canHarvest() {
  TKPlayer* me = player();
  TKGameSession* s = session();
  // Harvesting needs room: the package's material count must stay below the player's material
  // limit.
  return me != nullptr && s != nullptr && s->getMaterialItemNum() < me->materialMax;
}

void TKIsoNewAnimal::doNewHarvestCommand() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr) return;
  TKAnimalDefault* row = animal->animalRow;
  Harvest* harvest = Harvest::create(lastFeeding);
  // The times are kept before the harvest, so a refusal can give the product back to the animal.
  harvest->keepTimes(animal);
  state = RUNFREE;
  animal->harvest();
  harvest->setFeedTime = animal->feedTime;
  harvest->setCollectTime = animal->collectTime;
  // The first output item of the breed is the product; 0 when the breed has none.
  if (!row->outputVec.empty()) harvest->product = CommUtil::toInt(row->outputVec[0]);
  const bool shown = getParent() != nullptr;
  // Only a known item enters the package. When the view is shown, it goes through the collect
  // flight and is counted on landing; otherwise it is counted at once. Either way the count is 1.
  if (harvest->product > 0 && TKModelRows::item(harvest->product) != nullptr) {
    CCDictionary* items = CCDictionary::create();
    items->setObject(CCString::create("1"), std::to_string(harvest->product));
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(items, "packageReward");
    if (shown) {
      reward->retain();  // handed to addValueForPlayer
      BuildingUtil::buildingCollect(
          this, reward,
          TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer),
                                 reward),
          true, CCPoint(0, 0));
    } else if (session() != nullptr) {
      session()->updatePackageItemCountById(harvest->product, 1);
    }
    harvest->count = 1;
  }
  // Negative experience or coins from the breed count as 0. The credit flies only when the view is
  // shown.
  harvest->exp = std::max(0, row->output_exp);
  harvest->coins = std::max(0, row->output_coin);
  if (shown) flyCredit(harvest);
  // The meal is marked harvested and takes the harvest's set times, so undoEat recognises the
  // harvested animal. The harvest now holds the meal, and the view lets it go.
  if (lastFeeding != nullptr) {
    lastFeeding->harvested = true;
    lastFeeding->setFeedTime = harvest->setFeedTime;
    lastFeeding->setCollectTime = harvest->setCollectTime;
  }
  CC_SAFE_RELEASE_NULL(lastFeeding);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureHarvest");
  addAnimalParams(command, true);
  sendWith(command, harvest, [this, harvest] { undoHarvest(harvest); },
           [this, harvest](TKNetResult* result) {
             // Collected at the server's time.
             if (repliedTimes(result, &harvest->serverFeedTime, &harvest->serverCollectTime)) {
               harvest->takeServerTimes(getNewAnimal());
             }
           });
}

void TKIsoNewAnimal::undoHarvest(Harvest* harvest) {
  harvest->refuse();  // what landed goes back; what flies lands as nothing
  // The package loses only what this harvest counted into it.
  if (harvest->count > 0 && session() != nullptr) {
    session()->updatePackageItemCountById(harvest->product, -harvest->count);
  }
  harvest->count = 0;
  // If the meal itself was refused, undoEat has already made the animal hungry, and the product
  // must not return.
  if (harvest->feeding != nullptr && harvest->feeding->fedRefused) return;
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->feedTime != harvest->setFeedTime ||
      animal->collectTime != harvest->setCollectTime) {
    return;  // changed again since: a later command's business
  }
  // The server still has the product: the animal sleeps with it again.
  harvest->restoreTimes(animal);
  // Only a roaming or waiting animal is put back to sleep. The meal is retained before the old one
  // is released, in case they are the same. sleep() keeps the product, because hasProduct was
  // restored.
  if (state == RUNFREE || state == WAITCLICK) {
    stop(false);
    if (harvest->feeding != nullptr) {
      harvest->feeding->retain();
      CC_SAFE_RELEASE(lastFeeding);
      lastFeeding = harvest->feeding;
    }
    sleep(nullptr);
  }
}

void TKIsoNewAnimal::speedUpProducing(int cash) {
  TKNewAnimal* animal = getNewAnimal();
  TKPlayer* me = player();
  if (animal == nullptr || animal->animalRow == nullptr || me == nullptr) return;
  // A negative price counts as 0. The player must have at least the price in points.
  cash = std::max(0, cash);
  if (me->points < cash) {
    floatText(text("moneyNotEnough"));
    return;
  }
  Change* change = Change::create();
  change->keepTimes(animal);
  change->cash = cash;
  animal->speedup();
  change->setFeedTime = animal->feedTime;
  change->setCollectTime = animal->collectTime;
  // A positive amount takes cash here. undoSpeedUp passes the negative to give it back.
  me->updateCashAndCoin(cash, 0);
  flyIn(std::to_string(kCashIcon) + ":" + std::to_string(cash));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureSpeedUp");
  addAnimalParams(command, true);
  command->add("speed_cash", cash);
  command->add("cashCost", cash);
  sendWith(command, change, [this, change] { undoSpeedUp(change); },
           [change](TKNetResult* result) {
             // The server took its own price (none when the wait was over
             // there already).
             const int price = std::max(0, replied(result, "speed_cash", change->cash));
             if (price != change->cash && player() != nullptr) {
               player()->updateCashAndCoin(price - change->cash, 0);
               change->cash = price;
             }
           });
}

void TKIsoNewAnimal::undoSpeedUp(Change* change) {
  // Gives back the cash as last recorded. The times return only if no later command changed them.
  if (change->cash > 0 && player() != nullptr) player()->updateCashAndCoin(-change->cash, 0);
  change->cash = 0;
  TKNewAnimal* animal = getNewAnimal();
  if (animal != nullptr && animal->feedTime == change->setFeedTime &&
      animal->collectTime == change->setCollectTime) {
    change->restoreTimes(animal);  // waiting again as the server has it
  }
}

// -- sale, bath and the mate house ---------------------------------------------------

void TKIsoNewAnimal::sell() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr) return;
  TKNewAnimalHouse* house = animal->getNewHouse();
  Change* change = Change::create();
  // The coins (never negative) fly as a credit when the view is shown. The model is retained so
  // that undoSale can rebuild the animal.
  change->coins = std::max(0, animal->animalRow->sell_cost);
  change->model = animal;
  animal->retain();
  change->index = animal->dataId;
  change->cell = GridPoint(animal->isoX, animal->isoY);
  // Its record as the house keeps it, with what changed on screen since.
  std::vector<std::string> fields;
  if (house != nullptr && animal->dataId >= 0 &&
      static_cast<unsigned int>(animal->dataId) < house->getAnimalArray()->count()) {
    auto* kept = dynamic_cast<CCString*>(house->getAnimalArray()->objectAtIndex(animal->dataId));
    if (kept != nullptr) CommUtil::splitStr(kept->getCString(), ":", fields);
  }
  // The record has at least 7 fields, padded with "0". Fields 0 to 4 and 6 take the model's
  // current values, while field 5 and any beyond 6 stay as the house kept them. Example: a kept
  // "7:10:20:1:0:5" gets a seventh field before the fields are overwritten.
  fields.resize(std::max<std::size_t>(fields.size(), 7), "0");
  fields[0] = std::to_string(animal->itemId);
  fields[1] = std::to_string(animal->feedTime);
  fields[2] = std::to_string(animal->collectTime);
  fields[3] = std::to_string(animal->caressCount);
  fields[4] = std::to_string(animal->mateCount);
  fields[6] = std::to_string(animal->mateState);
  for (std::size_t i = 0; i < fields.size(); ++i) change->record += (i ? ":" : "") + fields[i];
  if (getParent() != nullptr) flyCredit(change);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  addAnimalParams(command, true);
  command->add("action", "doSale");
  retain();  // the sale takes the view off the farm
  PetManger::shared()->deletanimal(this);
  // The retain keeps the view alive through deletanimal until sendWith has taken it into the undo
  // record.
  sendWith(command, change, [this, change] { undoSale(change); }, nullptr);
  release();
}

void TKIsoNewAnimal::undoSale(Change* change) {
  change->refuse();  // the coins, if they landed, go back
  TKNewAnimal* animal = change->model;
  TKNewAnimalHouse* house = animal != nullptr ? animal->getNewHouse() : nullptr;
  if (house == nullptr) return;
  // The animal comes back to its place in the house; those behind it move
  // down a place again.
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  // Example: the animal sold from place 2 of 4 comes back. Views of the same house whose dataId is
  // at least 2 move up one, and the record is inserted at 2. The place is clamped to the record
  // count.
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    auto* other = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    TKNewAnimal* model = other != nullptr ? other->getNewAnimal() : nullptr;
    if (model != nullptr && model->petHouse == animal->petHouse && !model->getIsFAni() &&
        !model->getIsFMateAni() && model->dataId >= change->index) {
      model->dataId += 1;
    }
  }
  CCArray* records = house->getAnimalArray();
  const unsigned int at = std::min<unsigned int>(static_cast<unsigned int>(change->index),
                                                 records->count());
  records->insertObject(CCString::create(change->record), at);
  TKIsoNewAnimal* back =
      manager->addNewAnimal(change->record, static_cast<int>(at), house, false, false, false);
  if (back != nullptr && back->getModel() != nullptr) {
    back->getModel()->isoX = change->cell.x;
    back->getModel()->isoY = change->cell.y;
    back->setPosition(TKMap::gridToOpengl(change->cell.x, change->cell.y));
  }
}

void TKIsoNewAnimal::beClean() {
  TKNewAnimal* animal = getNewAnimal();
  // A bath happens only on the player's own farm and only for a dirty animal. Clearing the mate
  // count cleans it.
  if (visiting() || animal == nullptr || !animal->getIsDirty()) return;
  Change* change = Change::create();
  change->mateCount = animal->mateCount;
  removeDirtyNode();
  animal->setMateCount(0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  addAnimalParams(command, true);
  command->add("action", "takeBathe");
  sendWith(command, change, [this, change] { undoBath(change); }, nullptr);
}

void TKIsoNewAnimal::undoBath(Change* change) {
  TKNewAnimal* animal = getNewAnimal();
  // The bath is undone only while the count is still 0, so a later change to the mate count
  // stands.
  if (animal == nullptr || animal->mateCount != 0) return;
  animal->setMateCount(change->mateCount);  // dirty again
  addDirtyNode();
}

void TKIsoNewAnimal::moveOut() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr) return;
  Change* change = Change::create();
  // The mate state before leaving is kept, and setInRut(0) takes the animal out of the mate house
  // on screen.
  change->inRut = animal->mateState;
  setInRut(0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  addAnimalParams(command, true);
  command->add("action", "moveOut");
  sendWith(command, change, [this, change] { undoMoveOut(change); }, nullptr);
}

void TKIsoNewAnimal::undoMoveOut(Change* change) {
  TKNewAnimal* animal = getNewAnimal();
  // Only when it had a mate state and nothing has given it another one since.
  if (animal == nullptr || animal->mateState != 0 || change->inRut == 0) return;
  setInRut(change->inRut);  // still waiting at the mate house
}

// -- the breeding entry -----------------------------------------------------------------

void TKIsoNewAnimal::showChoosePanel() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr) return;
  PetManger* manager = PetManger::shared();
  CCArray* candidates =
      manager->getMatablePetArray(TKModelRows::breedOf(animal->animalRow), animal->getPetId());
  const bool friendFarm = visiting();
  auto refuse = [](const std::string& message) {
    floatText(message);
    ClickTips::shared()->close();
  };
  // The checks run in order: a friend's farm with no candidates, a mating already in progress, a
  // full house, and on the home farm children data still waiting. The first that applies shows its
  // message and closes the menu.
  if (friendFarm && (candidates == nullptr || candidates->count() == 0)) {
    refuse(text("mating_error_tip"));
    return;
  }
  if (manager->getIsMating()) {
    refuse(text("newanimal_waitBreedMessage"));
    return;
  }
  TKLocalization* loc = TKLocalization::sharedLocalization();
  const std::string full = loc->getTextEx("newanimal_buyerror2", text("newAniHouseTitle").c_str());
  TKNewAnimalHouse* house = nullptr;
  // On a friend's farm, the first candidate's house counts for the capacity check; at home, this
  // animal's house counts.
  if (friendFarm) {
    auto* first = dynamic_cast<TKNewAnimal*>(candidates->objectAtIndex(0));
    house = first != nullptr ? first->getNewHouse() : nullptr;
  } else {
    house = animal->getNewHouse();
  }
  if (house != nullptr && house->getAnimalCount() >= house->getCapacity()) {
    refuse(full);
    return;
  }
  if (!friendFarm && !manager->getChildrenData().empty()) {
    refuse(text("newanimal_waitBreedMessage"));
    return;
  }
  // On the home farm the candidates may be empty and still open the panel. Afterwards, moving
  // entities stop and the tip may close.
  openMatePanel(candidates, friendFarm ? "Friend" : "Home");
  if (!friendFarm) {
    if (TKGameIsoStageLayer* st = stage()) st->forceStopMoveEntity();
    keepTipOpen = false;
  }
}

void TKIsoNewAnimal::openMatePanel(CCArray* candidates, const std::string& userType) {
  TKGameIsoStageLayer* st = stage();
  CCPoint focus(0, 0);
  // The view zooms toward the first mate house on the stage, converted to world space. The focus
  // stays at the origin when there is none.
  CCArray* mateHouses = st != nullptr ? st->getEntitiesByItemId(kMateHouseItem) : nullptr;
  if (mateHouses != nullptr && mateHouses->count() > 0) {
    auto* house = static_cast<CCNode*>(mateHouses->objectAtIndex(0));
    focus = st->convertToWorldSpace(house->getPosition());
  }
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  TKPetChoosePanel* panel = TKPetChoosePanel::shared();
  // The zoom scale defaults to 1 and the stage position to the origin when there is no viewport or
  // stage.
  panel->setPetData(this, candidates, viewport != nullptr ? viewport->getCurZoomScale() : 1.0f,
                    st != nullptr ? st->getPosition() : CCPoint(0, 0));
  panel->setUserType(userType);
  TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  if (viewport != nullptr) {
    viewport->setForceStopScroll(false);
    viewport->doAutoZoom2(focus, UIUtil::getResolutionRate(true), 0.8f, 0.9f);
  }
  // The animal waiting alone at the mate house hides while it is open.
  NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(0));
}

}  // namespace TillKeep
