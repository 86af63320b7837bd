// The animal manager's breeding: a mating of two zoo animals (both marked as
// mating at the mate house, the request, the mating animation), the young
// the server announces, the house's room for them, the end of the cycle, and
// the move mode of a zoo animal.
//
// The server decides a mating: a refused one leaves both animals, the cash
// and the rate items as they were before it started.

#include <memory>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Item id of the mate house; mateHouseAnchor reads its building row for the anchor cell that every
// mating placement is offset from.
const int kMateHouseItemId = 200034;
// Tag of the container that runCompleteCallBack adds the mating animation to; without that
// container the animation is skipped.
const int kAnimationLayerTag = 1400;
// Tag of the move-mode mark sprite: setMoveableState adds it once, and cancelMoveableState removes
// it if it is there.
const int kMoveMarkTag = 100;
// Package item that a refused, already-paid mating gives back, by the count that rateItemsOf
// totals from the addRate text.
const int kRateItem = 100042;
// Added to the current time as the end time of the player's own animal when it is brought to a
// friend's farm as the partner.
const int kFriendVisitSeconds = 14400;
// Merchant goal that onMerchantsBack publishes when a mating reply arrives on a friend's farm.
const int kMerchantMateGoal = 810004;
// Caps used by isHouseFull: no more than 33 animals under either rule, and under the reward rule
// the count may exceed the capacity by up to 9.
const int kMostAnimals = 33;
const int kRewardRoom = 9;
// Skin action numbers: the looping idle pose and the mating loop played by runCompleteCallBack.
const int kActIdle = 5;
const int kActMating = 7;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// The tutorial counts as running only when there is a session and its useGuide1 is nonzero.
bool tutorialRuns() {
  TKGameSession* s = session();
  return s != nullptr && s->useGuide1 != 0;
}
// Uid of the visited neighbour, or 0 with none; sent as "fgameuid" on friend farms.
int visitedUid() {
  TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor();
  return friendPlayer != nullptr ? friendPlayer->gameuid : 0;
}

// Only zoo animals have a TKNewAnimal model; for other pets the cast yields null, and the breeding
// helpers then do nothing.
TKNewAnimal* zooModelOf(TKIsoPet* view) {
  return view != nullptr ? dynamic_cast<TKNewAnimal*>(view->getModel()) : nullptr;
}
int houseIdOf(TKNewAnimal* model) {
  return model != nullptr && model->petHouse != nullptr ? model->petHouse->dataId : 0;
}

// The mate house's anchor cell, from its row's "iso_pos"; false without it.
bool mateHouseAnchor(int& gx, int& gy) {
  // Returns false when the row is missing or "iso_pos" has fewer than two parts; "12_30", for
  // example, gives gx 12 and gy 30.
  TKBuildingDefault* row = TKModelRows::building(kMateHouseItemId);
  if (row == nullptr) return false;
  std::vector<std::string> parts;
  CommUtil::splitStr(TKModelRows::isoPosOf(row), "_", parts);
  if (parts.size() < 2) return false;
  gx = CommUtil::toInt(parts[0]);
  gy = CommUtil::toInt(parts[1]);
  return true;
}

void playIdle(TKIsoPet* view) {
  if (view != nullptr && view->getSkinNode() != nullptr) {
    view->getSkinNode()->setState(view->getState(), view->getSkinName(), kActIdle, true, nullptr);
  }
}

// Places a zoo animal by its in-rut state at the mate house: 1 waiting
// alone, 2 mating as the asking animal (drawn facing its partner), 3 as the
// partner; 0 sends it back to roaming beside the mate house.
void placeForMating(TKIsoPet* view, int mateState) {
  // Non-zoo views are ignored; for zoo animals mateState is stored even when the anchor cannot be
  // read.
  TKNewAnimal* model = zooModelOf(view);
  if (model == nullptr) return;
  model->mateState = mateState;
  int gx = 0, gy = 0;
  const bool anchored = mateHouseAnchor(gx, gy);
  view->stop(false);
  // State 0 or below: the animal starts roaming from anchor cell + (8, 6), or from where it stands
  // without an anchor.
  if (mateState < 1) {
    view->setStateText(TKIsoPet::RUNFREE);
    if (anchored) view->setPosition(TKMap::gridToOpengl(gx + 8, gy + 6));
    view->runFree(-1);
    return;
  }
  view->setStateText(TKIsoPet::INRUT);
  playIdle(view);
  // Without an anchor the animal stays where it is but still shows the in-rut state and idle pose.
  if (!anchored) return;
  int dx = 0, dy = 0;
  // Offsets from the anchor: waiting (gx+4, gy+4), asking (gx+5, gy+3) mirrored with scaleX -1,
  // partner (gx+3, gy+5); with anchor (10, 20) the asking animal stands at (15, 23) and the
  // partner at (13, 25).
  if (mateState == 1) {
    dx = 4;
    dy = 4;
  } else if (mateState == 2 || mateState == 3) {
    dx = mateState == 2 ? 5 : 3;
    dy = mateState == 2 ? 3 : 5;
    if (TKPetNode* skin = view->getSkinNode()) {
      skin->setVisible(true);
      skin->setScaleX(mateState == 2 ? -1.0f : 1.0f);
    }
  }
  view->setPosition(TKMap::gridToOpengl(gx + dx, gy + dy));
  // The model's cell becomes the anchor itself rather than the offset cell; runCompleteCallBack
  // places the animation relative to this cell.
  model->isoX = gx;
  model->isoY = gy;
}

// One animal as the mating found it.
struct AnimalBefore {
  TKIsoPet* view = nullptr;
  TKNewAnimal* model = nullptr;
  int caress = 0;
  int mates = 0;
  bool dirty = false;
  int swims = 0;
  int mateState = 0;
  int isoX = 0;
  int isoY = 0;
  engine2d::CCPoint position;
  std::string state;
  bool friendMate = false;
  bool friendAnimal = false;
  int endTime = 0;
  int fgameuid = 0;
  std::string iconUrl;
};

// Either argument may be null: the model fields or the view's position and state text are then
// left at their defaults.
AnimalBefore remember(TKIsoPet* view, TKNewAnimal* model) {
  AnimalBefore b;
  b.view = view;
  b.model = model;
  if (model != nullptr) {
    b.caress = model->caressCount;
    b.mates = model->mateCount;
    b.dirty = model->isDirty;
    b.swims = model->swimTimes;
    b.mateState = model->mateState;
    b.isoX = model->isoX;
    b.isoY = model->isoY;
    b.friendMate = model->isFMateAni;
    b.friendAnimal = model->isFAni;
    b.endTime = model->endTime;
    b.fgameuid = model->fgameuid;
    b.iconUrl = model->iconUrl;
  }
  if (view != nullptr) {
    b.position = view->getPosition();
    b.state = view->getStateText();
  }
  return b;
}

void putBack(const AnimalBefore& b) {
  if (b.model == nullptr) return;
  b.model->caressCount = b.caress;
  b.model->mateCount = b.mates;
  b.model->isDirty = b.dirty;
  b.model->swimTimes = b.swims;
  b.model->isFMateAni = b.friendMate;
  b.model->isFAni = b.friendAnimal;
  b.model->endTime = b.endTime;
  b.model->fgameuid = b.fgameuid;
  b.model->iconUrl = b.iconUrl;
  // A snapshot without a view restores only the model fields, mateState included, and moves
  // nothing.
  if (b.view == nullptr) {
    b.model->mateState = b.mateState;
    return;
  }
  // The dirt mark (tag 555) goes with the dirt the mating brought.
  if (!b.dirty && b.view->getChildByTag(555) != nullptr) b.view->removeChildByTag(555, true);
  // An animal that was already waiting or mating at the mate house goes back through
  // placeForMating, which restores its mateState and anchor cell; its old screen position is not
  // used.
  if (b.mateState >= 1) {
    placeForMating(b.view, b.mateState);
    return;
  }
  // A roaming animal returns to its exact position and cell and resumes roaming.
  b.model->mateState = b.mateState;
  b.view->stop(false);
  b.view->setPosition(b.position);
  b.model->isoX = b.isoX;
  b.model->isoY = b.isoY;
  b.view->setStateText(TKIsoPet::RUNFREE);
  b.view->runFree(-1);
}

// The total of the rate items an "addRate" text ("id:n|id:n") raises by.
int rateItemsOf(const std::string& addRate) {
  // Entries without ":" are skipped and negative counts add 0: "7:2|8:3" gives 5, and "7:-4" gives
  // 0.
  int total = 0;
  std::vector<std::string> entries;
  CommUtil::splitStr(addRate, "|", entries);
  for (const std::string& e : entries) {
    std::vector<std::string> parts;
    CommUtil::splitStr(e, ":", parts);
    if (parts.size() >= 2) total += std::max(0, CommUtil::toInt(parts[1]));
  }
  return total;
}

// The reply's own data, or its nested "data" dictionary when there is one; null when there is no
// result.
CCDictionary* replyData(TKNetResult* result) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d != nullptr) {
    if (auto* inner = dynamic_cast<CCDictionary*>(d->objectForKey("data"))) d = inner;
  }
  return d;
}

// A whole number of up to nine digits under `key`, else `fallback`.
int wholeNumberAt(CCDictionary* d, const char* key, int fallback) {
  // "120" gives 120; negative integers and strings that are empty, longer than nine characters or
  // contain any non-digit ("-5", "1e3") give the fallback, so a parsed value stays within int
  // range.
  CCObject* value = d != nullptr ? d->objectForKey(key) : nullptr;
  if (auto* n = dynamic_cast<CCInteger*>(value))
    return n->getValue() >= 0 ? n->getValue() : fallback;
  auto* s = dynamic_cast<CCString*>(value);
  if (s == nullptr) return fallback;
  const std::string text = s->getCString();
  if (text.empty() || text.size() > 9) return fallback;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
  }
  return CommUtil::toInt(text);
}

}  // namespace

// -- starting a mating ----------------------------------------------------------------

void PetManger::breed2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                       const std::string& addRate, int /*reserved*/, int sPoints,
                       bool friendPartner, int takeBathe) {
  // A null asking model or partner ends the call before anything is changed or sent.
  TKNewAnimal* asking = zooModelOf(animal);
  // One mating at a time: a second one before the first's answer would
  // take the first's animals and result.
  if (asking == nullptr || partner == nullptr || isMating) return;
  // On a friend's farm the player's own animal is the partner and appears there as a visitor; at
  // home the partner is either the friend's visiting animal or one of the own animals.
  const bool friendFarm = visiting();
  // Snapshots are taken before anything changes, so the refusal handler can restore both animals
  // and the three manager fields.
  const AnimalBefore askingBefore = remember(animal, asking);
  // The partner is first remembered without a view; an own partner found on the farm is remembered
  // again with its view once it is found.
  AnimalBefore partnerBefore = remember(nullptr, partner);
  const std::string friendMateBefore = friendMateId;
  const int twinBefore = get_twin;
  const bool dirtyBefore = mateIsDirty;

  // The partner's view.
  TKIsoPet* partnerView = nullptr;
  bool madeView = false;
  if (friendFarm) {
    // The player's own animal, brought along to the friend's farm.
    partner->setEndTime(static_cast<int>(CommUtil::getCurrentTime()) + kFriendVisitSeconds);
    if (TKPlayer* me = player()) {
      partner->setFgameuid(me->gameuid);
      partner->setIconUrl(me->photoUrl);
    }
    partner->setIsFAni(true);
    TKIsoNewAnimal* view = TKIsoNewAnimal::create();
    // If no view can be made, only the partner's model fields changed so far, and they are
    // restored.
    if (view == nullptr) {
      putBack(partnerBefore);
      return;
    }
    view->initData(partner);
    view->initSkin();
    TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor();
    // The visiting view is marked to leave the farm when the neighbour is an NPC.
    view->setLeavesFarm(friendPlayer != nullptr && friendPlayer->isNPC());
    addAnimalView(view);
    partnerView = view;
    madeView = true;
    // On a friend's farm friendMateId holds the asking animal's item id; at home with a friend
    // partner it holds the partner's, set before addFriendMateAni and restored when that returns
    // no view.
    friendMateId = std::to_string(asking->itemId);
  } else if (friendPartner) {
    friendMateId = std::to_string(partner->itemId);
    TKIsoNewAnimal* view = addFriendMateAni();
    if (view == nullptr) {
      friendMateId = friendMateBefore;
      return;
    }
    view->toResetAction();
    partnerView = view;
    madeView = true;
  } else {
    // An own partner is matched by pet id against the animal list; the first match is used.
    const std::string id = partner->getPetId();
    for (unsigned int i = 0; i < animalList->count() && partnerView == nullptr; ++i) {
      auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
      TKNewAnimal* model = zooModelOf(view);
      if (model != nullptr && model->getPetId() == id) partnerView = view;
    }
    // The partner left the farm meanwhile: no mating.
    if (partnerView == nullptr) return;
  }
  // A view made for this mating goes again on a refusal; one that was on
  // the farm is put back.
  if (!madeView) partnerBefore = remember(partnerView, partner);

  // A friend's visiting partner is not placed here (its view was reset above); any other partner
  // goes to the partner spot, and on a friend's farm it is also marked as a friend mate.
  if (!friendPartner) {
    placeForMating(partnerView, 3);
    if (friendFarm) partner->setIsFMateAni(true);
  }
  placeForMating(animal, 2);
  setpet1(animal);
  setpet2(partnerView);
  // Set before the request so that a second breed2 returns early, and so that a refusal delivered
  // while sending shows up as false after mateCompleteCallBack2.
  isMating = true;

  // What a refusal takes back.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(animal);
  undo->keep(partnerView);
  undo->keep(partner);
  // The rate-item total is computed now because the handler captures only the total, not the
  // addRate text.
  const int rateItems = rateItemsOf(addRate);
  // The breeding dialog charges once this call has returned with a mating
  // started; a request that fails while it is sent was never paid for.
  auto paid = std::make_shared<bool>(false);
  undo->onRefused = [this, askingBefore, partnerBefore, partnerView, madeView, friendMateBefore,
                     twinBefore, dirtyBefore, sPoints, rateItems, paid](TKNetResult*) {
    // A view made for this mating loses its observers and leaves the list and stage before
    // putBack; pet1 and pet2 are cleared only if they still point at this mating's animals.
    isMating = false;
    if (mateNode != nullptr) mateNode->removeFromParentAndCleanup(true);
    if (madeView) {
      NotifyUtil::shared()->removeAllObservers(partnerView);
      animalList->removeObject(partnerView);
      partnerView->removeFromParentAndCleanup(true);
    }
    putBack(partnerBefore);
    putBack(askingBefore);
    if (pet1 == askingBefore.view) setpet1(nullptr);
    if (pet2 == partnerView) setpet2(nullptr);
    friendMateId = friendMateBefore;
    get_twin = twinBefore;
    mateIsDirty = dirtyBefore;
    // What the breeding dialog charged for this mating returns.
    if (*paid) {
      // The charged cash goes back through updateCashAndCoin with sPoints negated, and the rate
      // items are added back to the package under kRateItem.
      if (TKPlayer* me = player()) {
        if (sPoints > 0) me->updateCashAndCoin(-sPoints, 0);
      }
      if (rateItems > 0 && session() != nullptr) {
        session()->updatePackageItemCountById(kRateItem, rateItems);
      }
    }
    // The in-rut notice is posted with 1 here and with 0 after a mating has started.
    NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(1));
    NotifyUtil::shared()->postNotification("animalMateHouse");
  };
  // The server's "s_points" wins: if the caller charged 10 and the reply says 12,
  // updateCashAndCoin(2, 0) charges the difference; then onMerchantsBack reads the young.
  undo->onReply = [this, sPoints](TKNetResult* result) {
    isMating = false;
    CCDictionary* data = replyData(result);
    // What the server charged counts.
    const int charged = wholeNumberAt(data, "s_points", sPoints);
    if (charged != sPoints && player() != nullptr)
      player()->updateCashAndCoin(charged - sPoints, 0);
    onMerchantsBack(result);
  };
  mateCompleteCallBack2(animal, partner, getTwin, addRate, sPoints, friendPartner, takeBathe, undo);
  if (!isMating) return;  // refused while it was sent: all is as it was
  *paid = true;
  // The animation and the in-rut notice run only for a mating that has started.
  runCompleteCallBack();
  NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(0));
}

// Sends without handlers: the reply goes only to onMerchantsBack, and no refusal is undone.
void PetManger::mateCompleteCallBack2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                                      const std::string& addRate, int sPoints, bool friendPartner,
                                      int takeBathe) {
  mateCompleteCallBack2(animal, partner, getTwin, addRate, sPoints, friendPartner, takeBathe,
                        nullptr);
}

void PetManger::mateCompleteCallBack2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                                      const std::string& addRate, int sPoints, bool friendPartner,
                                      int takeBathe, TKCommandUndo* undo) {
  TKNewAnimal* asking = zooModelOf(animal);
  if (asking == nullptr || partner == nullptr) return;
  const bool friendFarm = visiting();
  // breed2 sets pet2 to the partner's view before this call; when pet2 has no zoo model, the
  // partner model is used.
  TKNewAnimal* second = zooModelOf(pet2);
  if (second == nullptr) second = partner;

  // Petted anew for the next mating.
  if (friendFarm) {
    second->caressCount = 0;
  } else {
    if (!friendPartner) second->caressCount = 0;
    asking->caressCount = 0;
  }
  asking->setMateCount(asking->mateCount + 1);
  // The mating that made it dirty shows the flies at once.
  animal->addDirtyNode();

  CCDictionary* first = CCDictionary::create();
  first->setObject(CCInteger::create(houseIdOf(asking)), "dataid");
  first->setObject(CCInteger::create(asking->dataId), "itemindex");
  first->setObject(CCInteger::create(asking->itemId), "itemid");
  if (friendFarm) first->setObject(CCInteger::create(visitedUid()), "fgameuid");
  CCDictionary* other = CCDictionary::create();
  // A friend's partner sends its home data id and its owner's uid; an own partner sends the id of
  // the house its model belongs to.
  other->setObject(CCInteger::create(friendPartner ? partner->getHomeDataId() : houseIdOf(second)),
                   "dataid");
  other->setObject(CCInteger::create(partner->dataId), "itemindex");
  other->setObject(CCInteger::create(second->itemId), "itemid");
  if (friendPartner) other->setObject(CCInteger::create(partner->getFgameuid()), "fgameuid");

  // The command's "dataid" is the partner side's on a friend's farm (read back from the CCInteger
  // just stored), at home the zoo house view's model id, else aniHome's, else 0.
  int dataId = 0;
  if (friendFarm) {
    dataId = static_cast<CCInteger*>(other->objectForKey("dataid"))->getValue();
  } else if (TKIsoNewAnimalHouse* house = getIsoNewAnimalHouse()) {
    dataId = house->getHouseModel() != nullptr ? house->getHouseModel()->dataId : 0;
  } else if (aniHome != nullptr) {
    dataId = aniHome->dataId;
  }
  int fgameuid = 0;
  if (friendPartner) {
    fgameuid = partner->getFgameuid();
  } else if (friendFarm) {
    fgameuid = visitedUid();
  }

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  // The sides swap on a friend's farm: animal1 is the partner side and animal2 the asking animal;
  // at home animal1 is the asking animal.
  command->add("animal1", friendFarm ? other : first);
  command->add("animal2", friendFarm ? first : other);
  command->add("action", "doMate");
  command->add("takeBathe", takeBathe);
  // useCash reflects mateIsDirty as it was before this call; it is cleared just before sending.
  command->add("useCash", mateIsDirty ? 1 : 0);
  command->add("addRate", addRate);
  command->add("getTwin", getTwin);
  command->add("s_points", sPoints);
  TKPlayer* me = player();
  // freeGuide is added only for a mating with no cash cost while the tutorial runs, at player
  // level 5 or lower.
  if (sPoints == 0 && tutorialRuns() && me != nullptr && me->level <= 5) {
    command->add("freeGuide", 1);
  }
  command->add("dataid", dataId);
  command->add("fgameuid", fgameuid);
  // In the tutorial both selected animals become movable and unselected again, and the new-mate
  // guide flag is set.
  if (tutorialRuns()) {
    command->add("guideKey1", "ZooMate");
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("ZooMate"));
    if (pet1 != nullptr) {
      pet1->setCanMove(true);
      pet1->setIsSelected(false);
    }
    if (pet2 != nullptr) {
      pet2->setCanMove(true);
      pet2->setIsSelected(false);
    }
    TKStaticData::shared()->setNewMateGuide(true);
  }
  // With an undo, its handlers take the reply; otherwise onMerchantsBack is the success callback.
  if (undo != nullptr) {
    undo->attachTo(command);
  } else {
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        this, callfuncO_selector(PetManger::onMerchantsBack), nullptr));
  }
  // Set before the request leaves: a refusal while it is sent puts them back.
  mateIsDirty = false;
  get_twin = getTwin;
  command->doSend();
}

// -- the mating animation ----------------------------------------------------------------

void PetManger::runCompleteCallBack() {
  // Both views switch to the looping mating action; either may be null.
  for (TKIsoPet* view : {pet1, pet2}) {
    if (view != nullptr && view->getSkinNode() != nullptr) {
      view->getSkinNode()->setState(view->getState(), view->getSkinName(), kActMating, true,
                                    nullptr);
    }
  }
  TKNewAnimal* partner = zooModelOf(pet2);
  // The screen animation needs the mate node, a zoo-model partner and the animation container; the
  // node is detached first so it is never added twice.
  if (mateNode == nullptr || partner == nullptr) return;
  engine2d::CCNode* layer = UIUtil::getContainerByTag(kAnimationLayerTag);
  if (layer == nullptr) return;
  mateNode->removeFromParentAndCleanup(true);
  mateNode->setScreenAnimtions("Mating", "Mate_Doing", false,
                               engine2d::CCCallFuncO::create(
                                   this, callfuncO_selector(PetManger::mateCompleteBack), nullptr));
  // Placed at the partner's cell + (2, 1); after placeForMating that cell is the anchor, so anchor
  // (10, 20) gives (12, 21).
  mateNode->setPosition(TKMap::gridToOpengl(partner->isoX + 2, partner->isoY + 1));
  layer->addChild(mateNode);
}

// At the animation's end both animals go back to idle, the node leaves the stage, and the mate
// house is told.
void PetManger::mateCompleteBack(CCObject* /*sender*/) {
  playIdle(pet1);
  playIdle(pet2);
  if (mateNode != nullptr && mateNode->getParent() != nullptr) {
    mateNode->removeFromParentAndCleanup(true);
  }
  NotifyUtil::shared()->postNotification("animalMateHouse");
}

void PetManger::onMerchantsBack(CCObject* result) {
  // The merchant goal is published on a friend's farm even when the reply has no data.
  if (visiting() && session() != nullptr) session()->publicMerchants(kMerchantMateGoal);
  auto* reply = dynamic_cast<TKNetResult*>(result);
  // Accepts either a net result or a bare dictionary.
  CCDictionary* data = reply != nullptr ? replyData(reply) : dynamic_cast<CCDictionary*>(result);
  if (data == nullptr) return;
  // "children" is taken only when it is a string; "get_twin" is read only when present, and an
  // unreadable value keeps the current one.
  if (auto* children = dynamic_cast<CCString*>(data->objectForKey("children"))) {
    childrenData = children->getCString();
  }
  // The twin value the server kept for the young.
  if (data->objectForKey("get_twin") != nullptr) {
    get_twin = wholeNumberAt(data, "get_twin", get_twin);
  }
}

// -- the young ------------------------------------------------------------------------------

bool PetManger::isHouseFull(bool rewardRule) {
  // Without a home the house counts as not full, and no notice is shown.
  if (aniHome == nullptr) return false;
  const int count = aniHome->getAnimalCount();
  const int room = aniHome->getCapacity();
  // Normal rule: capacity 20 with 20 animals is full. Reward rule: 29 animals with capacity 20
  // still has room (29-20 = 9), while 30 is full; both rules are full from 33 animals.
  const bool hasRoom = rewardRule ? (count - room <= kRewardRoom && count < kMostAnimals)
                                  : (count < room && count < kMostAnimals);
  if (hasRoom) return false;
  // A full house also shows a three-second scrolling notice naming the animal house.
  TKLocalization* loc = TKLocalization::sharedLocalization();
  const std::string title = loc->getRawText("newAniHouseTitle");
  TKShowScrollingText::create(loc->getTextEx("buildingMaxNum", title.c_str()),
                              engine2d::CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
  return true;
}

// Ends the breeding cycle: the stored young's text and the friend mate id are cleared; isMating is
// left as it is.
void PetManger::bornComplete() {
  NotifyUtil::shared()->postNotification("inrut_1_leave");
  childrenData.clear();
  friendMateId.clear();
  NotifyUtil::shared()->postNotification("animalMateHouse");
}

// -- move mode ------------------------------------------------------------------------------

void PetManger::setMoveableState(TKIsoNewAnimal* animal) {
  // Move mode halts every action, shows the idle pose, marks the animal as moving, sets canMove to
  // false and adds the mark sprite only once.
  if (animal == nullptr) return;
  animal->stopAllActions();
  playIdle(animal);
  animal->setStateText(TKIsoPet::MOVING_STATE);
  animal->setCanMove(false);
  if (animal->getChildByTag(kMoveMarkTag) == nullptr) {
    engine2d::CCSprite* mark =
        TKTextureController::shared()->createSpriteTryFromSheet("aniMoveBg.png");
    if (mark != nullptr) animal->addChild(mark, -1, kMoveMarkTag);
  }
}

// The animal resumes roaming only if it is still in the moving state; canMove is restored, and the
// mark is removed when present.
void PetManger::cancelMoveableState(TKIsoNewAnimal* animal) {
  if (animal == nullptr) return;
  if (animal->getStateText() == TKIsoPet::MOVING_STATE) {
    animal->setStateText(TKIsoPet::RUNFREE);
    animal->runFree(-1);
  }
  animal->setCanMove(true);
  if (animal->getChildByTag(kMoveMarkTag) != nullptr) animal->removeChildByTag(kMoveMarkTag, true);
}

}  // namespace TillKeep
