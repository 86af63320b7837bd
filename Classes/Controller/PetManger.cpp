/*
 * Owns the farm's animal views: pets, zoo animals and the herding dog, all in animalList, with the
 * owned zoo models in myPetData. start() refreshes the views and saved positions and then
 * schedules two callbacks. One runs once a second and handles ambient sounds, sending hungry pets
 * to eat with a server request that can be undone, and saving positions. The other runs 24 times a
 * second and sorts the views by depth and sets their drawing order against buildings. stop()
 * unschedules both and empties the list. The query methods filter the list or the models, and the
 * load-game methods keep rate, level-up and mating data.
 */
#include "Controller/PetManger.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKHerdingDog.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalRateDefault.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Item id of the zoo-animal house. It is used to find the house on the stage and its unlock level
// in the configuration.
const int kAnimalHouseItemId = 220051;
// The game tick runs once a second, so positions are saved about every ten seconds.
const int kSaveEveryTicks = 10;
const float kFrameInterval = 1.0f / 24.0f;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }
engine2d::CCScheduler* scheduler() {
  return engine2d::CCDirector::sharedDirector()->getScheduler();
}

TKPet* petOf(TKIsoPet* view) { return view != nullptr ? view->getanimalItem() : nullptr; }
// A zoo animal: its model is one of the zoo's animals.
TKNewAnimal* zooModelOf(TKIsoPet* view) {
  return view != nullptr ? dynamic_cast<TKNewAnimal*>(view->getModel()) : nullptr;
}
bool isZooAnimal(TKIsoPet* view) { return zooModelOf(view) != nullptr; }
bool isHerdingDog(TKIsoPet* view) {
  return view != nullptr && dynamic_cast<TKHerdingDog*>(view->getModel()) != nullptr;
}
std::string breedOf(TKPet* pet) {
  return pet != nullptr ? TKModelRows::breedOf(pet->animalRow) : std::string();
}

// Returns a new autoreleased array of the zoo views that pass keep, in list order. When myPetData
// is empty it returns empty at once, so guest animals are not returned either.
template <typename Keep>
CCArray* zooViews(PetManger* manager, Keep keep) {
  CCArray* out = CCArray::create();
  if (manager->getMyPetData()->count() == 0) return out;
  CCArray* list = manager->getAnimalList();
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(list->objectAtIndex(i));
    if (isZooAnimal(view) && keep(view)) out->addObject(view);
  }
  return out;
}

}  // namespace

PetManger* PetManger::shared() {
  // Created once on first call and never deleted.
  static PetManger* s_instance = new PetManger();
  return s_instance;
}

PetManger::PetManger() {
  // Each create() result is autoreleased, so every container is retained to outlive the current
  // pool. mateNode uses the null-tolerant retain.
  animalList = CCArray::create();
  animalList->retain();
  myPetData = CCArray::create();
  myPetData->retain();
  homePtarr = CCArray::create();
  homePtarr->retain();
  aniLocDic = CCDictionary::create();
  aniLocDic->retain();
  mateNode = TKPetNode::create();
  CC_SAFE_RETAIN(mateNode);
  // The dog sound waits 30 to 89 ticks at first, and the rabbit sound waits 90 to 149.
  herdingDogCountdown = 30 + std::rand() % 60;
  rabbitCountdown = 90 + std::rand() % 60;
}

void PetManger::setAniHome(TKNewAnimalHouse* house) {
  CC_SAFE_RETAIN(house);
  CC_SAFE_RELEASE(aniHome);
  aniHome = house;
}

void PetManger::setpet1(TKIsoPet* view) {
  // Setting the current view again returns early. Otherwise the new view is retained before the
  // old one is released.
  if (view == pet1) return;
  CC_SAFE_RETAIN(view);
  CC_SAFE_RELEASE(pet1);
  pet1 = view;
}

void PetManger::setpet2(TKIsoPet* view) {
  if (view == pet2) return;
  CC_SAFE_RETAIN(view);
  CC_SAFE_RELEASE(pet2);
  pet2 = view;
}

void PetManger::setbron(TKIsoPet* view) {
  if (view == bron) return;
  CC_SAFE_RETAIN(view);
  CC_SAFE_RELEASE(bron);
  bron = view;
}

// -- lifecycle ------------------------------------------------------------------

void PetManger::start() {
  // The friend's visiting mate animal is added only on the player's own farm.
  if (!visiting()) addFriendMateAni();
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    if (auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i))) view->toResetAction();
  }
  initAniLocDic();
  // The started flag keeps a second start() from scheduling the callbacks twice. The view reset
  // and the position reload still run on every call.
  if (!started) {
    locationTick = 0;
    needRecord = false;
    started = true;
    scheduler()->scheduleSelector(schedule_selector(PetManger::onGameTick), this, 1.0f, false);
    scheduler()->scheduleSelector(schedule_selector(PetManger::onEnterFrame), this,
                                  kFrameInterval, false);
  }
}

void PetManger::stop() {
  // Removing mateNode cleans up any mating display, so mating is over.
  if (mateNode != nullptr) mateNode->removeFromParentAndCleanup(true);
  isMating = false;
  started = false;
  scheduler()->unscheduleSelector(schedule_selector(PetManger::onGameTick), this);
  scheduler()->unscheduleSelector(schedule_selector(PetManger::onEnterFrame), this);
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    // Observers are removed from every view before the list is emptied, while the views can still
    // be reached.
    NotifyUtil::shared()->removeAllObservers(animalList->objectAtIndex(i));
  }
  // Setting null releases the views held for birth and mating.
  setbron(nullptr);
  setpet1(nullptr);
  setpet2(nullptr);
  animalList->removeAllObjects();
  swimCount = 0;
}

// -- ticks ----------------------------------------------------------------------

void PetManger::onGameTick(float /*dt*/) {
  // On a friend's farm the tick does nothing: no sounds, no feeding and no saving.
  if (visiting()) return;
  CCArray* feed = CCArray::create();
  std::vector<FeedEntry> feeders;
  bool rabbitSeen = false;
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    if (view == nullptr) continue;
    if (isHerdingDog(view)) {
      // The countdown drops by one for each herding-dog view on every tick. When it falls below 1,
      // the sound plays and the countdown is reset to 30 to 89.
      if (herdingDogCountdown < 1) {
        herdingDogCountdown = 30 + std::rand() % 60;
        TKAudioEngine::shared()->playEffect("HerdingDog", false);
      } else {
        herdingDogCountdown -= 1;
      }
    }
    if (!isZooAnimal(view)) {
      TKPet* pet = petOf(view);
      // A non-zoo pet whose harvest time has run out and that holds no product is hungry. Its feed
      // time and product flag are kept before getEatBuilding sends it running to a bowl, so the
      // eat can be undone.
      if (pet != nullptr && pet->getRemainHarvestTime() < 1 && !pet->hasProduct) {
        const int feedTime = pet->feedTime;
        const bool hadProduct = pet->hasProduct;
        if (CCDictionary* entry = getEatBuilding(view)) {
          feed->addObject(entry);
          feeders.push_back({view, view->getEatHouse(), view->getEatBowl(), feedTime, hadProduct});
        }
      }
    } else if (!rabbitSeen && breedOf(petOf(view)) == "rabbit") {
      rabbitSeen = true;
    }
  }
  if (rabbitSeen) {
    // The countdown must reach exactly 0 to play, and it then resets to 90 to 119.
    if (rabbitCountdown == 0) {
      rabbitCountdown = 90 + std::rand() % 30;
      TKAudioEngine::shared()->playEffect("Rabbit", false);
    } else {
      rabbitCountdown -= 1;
    }
  }
  // All pets that found a bowl on this tick go to the server in one request.
  if (feed->count() > 0) sendFeed(feed, feeders);
  locationTick += 1;
  // locationTick counts 1 to 10 and saves at 10. needRecord, set by removals, forces a save on the
  // next tick and restarts the count.
  if (locationTick % kSaveEveryTicks == 0 || needRecord) {
    locationTick = 0;
    needRecord = false;
    saveLocations();
  }
}

// The pets are already eating locally when this is sent. The undo keeps each pet and house alive
// until the reply, and the lambdas copy feeders so the list outlives this call. A refusal of the
// whole request undoes every eat.
void PetManger::sendFeed(CCArray* feed, const std::vector<FeedEntry>& feeders) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PetFeed");
  command->add("feed_pets", feed);
  TKCommandUndo* undo = TKCommandUndo::create();
  for (const FeedEntry& f : feeders) {
    undo->keep(f.pet);
    undo->keep(f.house);
  }
  auto undoOne = [](const FeedEntry& f) {
    f.pet->undoEat(f.house, f.bowl, f.feedTime, f.hadProduct);
  };
  undo->onRefused = [feeders, undoOne](TKNetResult*) {
    for (const FeedEntry& f : feeders) undoOne(f);
  };
  undo->onReply = [feeders, undoOne](TKNetResult* result) {
    // The pets the server did not feed go hungry again; the others take
    // the server's eat time.
    std::vector<FeedAnswer> answers;
    // A null result reads as no answers, so every pet keeps eating locally.
    readFeedReply(result != nullptr ? result->getResultData() : nullptr, answers);
    for (const FeedAnswer& a : answers) {
      for (const FeedEntry& f : feeders) {
        TKPet* pet = f.pet->getanimalItem();
        // An answer matches a pet by its house's dataId and the pet's slot index within that
        // house. Both are values sent as "dataid" and "pet_index".
        if (pet == nullptr || pet->petHouse == nullptr || pet->petHouse->dataId != a.dataId ||
            pet->dataId != a.petIndex) {
          continue;
        }
        if (!a.fed) {
          undoOne(f);
        } else if (a.eatTime > 0 && pet->hasProduct) {
          pet->feedTime = a.eatTime;
        }
      }
    }
  };
  undo->attachTo(command);
  command->doSend();
}

// "refused" entries are read first and marked not fed, then "fed" entries are marked fed. An entry
// is skipped unless both "dataid" and "pet_index" are strings. A dictionary-shaped list is read in
// the order of its allKeys.
void PetManger::readFeedReply(CCDictionary* data, std::vector<FeedAnswer>& answers) {
  if (data == nullptr) return;
  auto read = [&answers](CCObject* list, bool fed) {
    // A reply's list arrives as an array or as a dictionary "0", "1", ...
    CCArray* entries = CCArray::create();
    if (auto* array = dynamic_cast<CCArray*>(list)) {
      entries->addObjectsFromArray(array);
    } else if (auto* dict = dynamic_cast<CCDictionary*>(list)) {
      CCArray* keys = dict->allKeys();
      for (unsigned int k = 0; keys != nullptr && k < keys->count(); ++k) {
        auto* key = static_cast<CCString*>(keys->objectAtIndex(k));
        entries->addObject(dict->objectForKey(key->getCString()));
      }
    }
    for (unsigned int i = 0; i < entries->count(); ++i) {
      auto* e = dynamic_cast<CCDictionary*>(entries->objectAtIndex(i));
      auto* dataId = e != nullptr ? dynamic_cast<CCString*>(e->objectForKey("dataid")) : nullptr;
      auto* index = e != nullptr ? dynamic_cast<CCString*>(e->objectForKey("pet_index")) : nullptr;
      if (dataId == nullptr || index == nullptr) continue;
      FeedAnswer a;
      a.dataId = CommUtil::toInt(dataId->getCString());
      a.petIndex = CommUtil::toInt(index->getCString());
      a.fed = fed;
      if (auto* status = dynamic_cast<CCString*>(e->objectForKey("pet_status"))) {
        std::vector<std::string> parts;
        CommUtil::splitStr(status->getCString(), ":", parts);
        // pet_status is split on ':' and needs at least three parts, and its second part is the
        // eat time. For example, "a:120:b" gives 120. Refused answers never take a time.
        if (fed && parts.size() >= 3) a.eatTime = CommUtil::toInt(parts[1]);
      }
      answers.push_back(a);
    }
  };
  read(data->objectForKey("refused"), false);
  read(data->objectForKey("fed"), true);
}

void PetManger::saveLocations() {
  std::string text;
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    TKEntity* model = view != nullptr ? view->getModel() : nullptr;
    if (model == nullptr) continue;
    // The format is "dataId:isoX,isoY" joined with ';', for example "3:12,7;4:15,9". initAniLocDic
    // reads it back. Views without a model are left out, and an empty list saves an empty string.
    if (!text.empty()) text += ";";
    text += std::to_string(model->dataId) + ":" + std::to_string(model->isoX) + "," +
            std::to_string(model->isoY);
  }
  TKStaticData::shared()->setAniLocation(text);
}

CCDictionary* PetManger::getEatBuilding(TKIsoPet* pet) {
  TKPet* model = petOf(pet);
  TKPetBuilding* own = model != nullptr ? model->petHouse : nullptr;
  TKGameIsoStageLayer* st = stage();
  if (own == nullptr || st == nullptr) return nullptr;
  // The pet's house item id comes from its configuration row when there is one, otherwise from
  // itemId.
  const int houseItem = own->buildingRow != nullptr ? TKModelRows::idOf(own->buildingRow) : own->itemId;
  CCArray* houses = st->getEntitiesByItemId(houseItem);
  for (unsigned int i = 0; houses != nullptr && i < houses->count(); ++i) {
    auto* house = dynamic_cast<TKIsoPetHouse*>(houses->objectAtIndex(i));
    if (house == nullptr || house->getModel() == nullptr) continue;
    // A return of -1 means the house has no free bowl. The first house with a free bowl that the
    // pet can run to wins, and later houses are not tried.
    const int bowl = house->toEattingBow();
    if (bowl == -1) continue;
    if (pet->runToEat(house, bowl)) {
      CCDictionary* entry = CCDictionary::create();
      // "dataid" is the pet's own house, "pet_index" the pet's slot in it, and "target_id" the
      // house it eats at.
      entry->setObject(CCInteger::create(own->dataId), "dataid");
      entry->setObject(CCInteger::create(model->dataId), "pet_index");
      entry->setObject(CCInteger::create(house->getModel()->dataId), "target_id");
      return entry;
    }
  }
  return nullptr;
}

void PetManger::onEnterFrame(float /*dt*/) {
  CCNode* container = UIUtil::getContainerByTag(TKGameIsoStageLayer::kBuildingTag);
  if (animalList->count() == 0 || container == nullptr) return;
  // The list is sorted first, so views are ordered by depth before each one takes its drawing
  // order.
  sortAllChildren();
  CCArray* children = container->getChildren();
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    if (view == nullptr || !view->isVisible()) continue;
    TKRect r;
    view->getIsoRect(r);
    int z = -1;
    for (unsigned int j = 0; children != nullptr && j < children->count(); ++j) {
      auto* entity = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(j));
      if (entity == nullptr || dynamic_cast<TKIsoPet*>(entity) != nullptr || !entity->isVisible()) {
        continue;
      }
      // A linked decoration is judged by checkfront at the view's far corner. A match sets z to
      // its order without comparing against the highest, so the last match in child order counts.
      if (entity->isLinkIso()) {
        auto* dec = dynamic_cast<TKIsoDecoration*>(entity);
        if (dec != nullptr && dec->checkfront(r.x + r.width, r.y + r.height)) {
          z = entity->getZOrder();
        }
        continue;
      }
      TKRect other;
      entity->getIsoRect(other);
      // z becomes the highest order among visible non-pet entities whose iso rect starts before
      // the view's far corner. With buildings at orders 5 and 9 both overlapping, z is 9.
      if (other.x < r.x + r.width && other.y < r.y + r.height && entity->getZOrder() > z) {
        z = entity->getZOrder();
      }
    }
    // With z still -1 the view keeps its order. A view in another parent only has its order value
    // set, because reorderChild works on the container's own children.
    if (z != -1 && view->getParent() == container) {
      container->reorderChild(view, z);
    } else if (z != -1) {
      view->setZOrder(z);
    }
  }
}

void PetManger::sortAllChildren() {
  // The depth is isoX + isoY, and a view without a model counts as 0.
  auto depth = [](CCObject* o) {
    auto* view = dynamic_cast<TKIsoPet*>(o);
    TKEntity* m = view != nullptr ? view->getModel() : nullptr;
    return m != nullptr ? m->isoX + m->isoY : 0;
  };
  const unsigned int n = animalList->count();
  // An insertion sort with ascending depth. It only swaps on strictly smaller values, so equal
  // depths keep their order. For example, depths [5,3,4] become [3,4,5].
  for (unsigned int i = 1; i < n; ++i) {
    unsigned int j = i;
    while (j > 0 && depth(animalList->objectAtIndex(j)) < depth(animalList->objectAtIndex(j - 1))) {
      animalList->exchangeObjectAtIndex(j, j - 1);
      --j;
    }
  }
  // Swimmers are then put in order of descending Y position. Each swap is repeated on the two
  // views' places in animalList, so swimming views end up ordered by Y within the main list.
  CCArray* swimmers = getSwimmingPetArray();
  for (unsigned int i = 0; i < swimmers->count(); ++i) {
    for (unsigned int j = i + 1; j < swimmers->count(); ++j) {
      auto* a = static_cast<CCNode*>(swimmers->objectAtIndex(i));
      auto* b = static_cast<CCNode*>(swimmers->objectAtIndex(j));
      if (a->getPositionY() < b->getPositionY()) {
        swimmers->exchangeObjectAtIndex(i, j);
        const unsigned int ia = animalList->indexOfObject(a);
        const unsigned int ib = animalList->indexOfObject(b);
        if (ia != engine2d::CC_INVALID_INDEX && ib != engine2d::CC_INVALID_INDEX) animalList->exchangeObjectAtIndex(ia, ib);
      }
    }
  }
}

// -- views ----------------------------------------------------------------------

void PetManger::addAnimalView(TKIsoPet* view) {
  if (view == nullptr) return;
  if (TKGameIsoStageLayer* st = stage()) {
    // Views enter the building layer at order 0, and onEnterFrame sets their real order later.
    // Without a stage, the view is still listed.
    st->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
  animalList->addObject(view);
}

TKIsoPet* PetManger::addPet(const std::string& petString, int dataId, TKPetBuilding* house) {
  TKPet* model = TKPet::create();
  model->setPet(petString, dataId, house);
  TKIsoPet* view = TKIsoPet::create();
  // When the view cannot be made, the autoreleased model is simply dropped.
  if (view == nullptr) return nullptr;
  view->initData(model);
  view->initSkin();
  addAnimalView(view);
  return view;
}

TKIsoPet* PetManger::findPet(TKPetBuilding* house, int slot) {
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    TKPet* pet = petOf(view);
    // Only non-zoo pets are matched, with slot compared to the pet's dataId within the given
    // house.
    if (pet != nullptr && !isZooAnimal(view) && pet->petHouse == house && pet->dataId == slot) {
      return view;
    }
  }
  return nullptr;
}

void PetManger::removePet(TKIsoPet* view) {
  if (view == nullptr) return;
  // The retain keeps the view alive through removeObject, which may drop its last reference, until
  // dispose and detaching are done.
  view->retain();
  animalList->removeObject(view);
  view->dispose();
  view->removeFromParentAndCleanup(true);
  view->release();
  needRecord = true;
}

TKIsoNewAnimal* PetManger::addFriendMateAni() {
  if (friendMateId.empty()) return nullptr;
  TKIsoNewAnimalHouse* house = getIsoNewAnimalHouse();
  TKNewAnimalHouse* model = house != nullptr ? house->getHouseModel() : nullptr;
  // The visiting animal lives in the zoo-animal house: none without it.
  if (model == nullptr) return nullptr;
  const std::string now = std::to_string(CommUtil::getCurrentTime());
  // The guest is built from seven ':'-separated fields with the current time twice. It is placed
  // with dataId -1 in the zoo-animal house.
  const std::string text = friendMateId + ":" + now + ":" + now + ":0:0:1:0";
  return addNewAnimal(text, -1, model, false, true, false);
}

void PetManger::deletanimal(TKIsoPet* view) {
  TKNewAnimal* model = zooModelOf(view);
  if (model == nullptr) return;
  view->retain();
  // On a friend's farm the view only leaves the list, and the house, myPetData and dataIds stay as
  // they are.
  if (visiting()) {
    animalList->removeObject(view);
  } else {
    // Guest animals, a friend's animal or the friend's mate, belong to no house list, so only
    // owned animals are taken out of the house and myPetData.
    const bool guest = model->getIsFAni() || model->getIsFMateAni();
    TKNewAnimalHouse* house = model->getNewHouse();
    if (!guest) {
      if (house != nullptr) house->removepet(model->dataId);
      myPetData->removeObject(model);
    }
    animalList->removeObject(view);
    if (!model->getIsFMateAni()) {
      // Data ids are places in the house's list: those behind move up.
      for (unsigned int i = 0; i < animalList->count(); ++i) {
        TKNewAnimal* other = zooModelOf(dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i)));
        // For example, removing dataId 2 from a house holding 0 to 4 turns 3 and 4 into 2 and 3.
        if (other != nullptr && other->petHouse == model->petHouse &&
            other->dataId > model->dataId) {
          other->dataId -= 1;
        }
      }
    }
  }
  if (TKPlayer* me = player()) me->removeTKIsoEntity(view, true);
  needRecord = true;
  view->release();
}

TKIsoNewAnimalHouse* PetManger::getIsoNewAnimalHouse() {
  TKGameIsoStageLayer* st = stage();
  CCArray* found = st != nullptr ? st->getEntitiesByItemId(kAnimalHouseItemId) : nullptr;
  if (found == nullptr || found->count() == 0) return nullptr;
  // The first entity with that item id is used. The result is null when there is none or when it
  // is not an animal-house view.
  return dynamic_cast<TKIsoNewAnimalHouse*>(found->objectAtIndex(0));
}

std::string PetManger::noAnimalHouseNotice() {
  auto* row = dynamic_cast<TKDBBaseDefault*>(
      TKDatabaseDefault::shared()->objectForKey(kAnimalHouseItemId));
  // The level shown is the house's unlock level from configuration, or 12 when the row is missing
  // or its level is not positive.
  const int level = row != nullptr && row->unlock_level > 0 ? row->unlock_level : 12;
  return TKLocalization::sharedLocalization()->getTextEx("circusNoAnimalHouse",
                                                         std::to_string(level).c_str());
}

// -- calling home ---------------------------------------------------------------

void PetManger::whistleHouse(int houseItemId, int x, int y, bool harvest, bool run) {
  // The tiles claimed by animals heading home are forgotten at each call, and addToHomePtarr
  // refills them.
  homePtarr->removeAllObjects();
  std::vector<TKIsoPet*> called;
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    TKPet* pet = petOf(view);
    TKPetBuilding* house = pet != nullptr ? pet->petHouse : nullptr;
    const int id = house == nullptr ? 0
                   : house->buildingRow != nullptr ? TKModelRows::idOf(house->buildingRow)
                                                   : house->itemId;
    // Views are called when their pet's house item id matches, read from the row first, otherwise
    // itemId. A view whose pet has no house is never called.
    if (house != nullptr && id == houseItemId) called.push_back(view);
  }
  // Harvesting taps each called view that can be harvested and makes nothing run, even when run is
  // true.
  if (harvest) {
    for (TKIsoPet* view : called) {
      if (view->canHarvest()) view->onClick();
    }
    return;
  }
  if (!run) return;
  for (TKIsoPet* view : called) {
    // runningHomeCount rises by one for each view sent running to the iso point (x, y).
    runningHomeCount += 1;
    view->runToHouse(x, y);
  }
}

void PetManger::pushAnimals() {
  TKIsoNewAnimalHouse* house = getIsoNewAnimalHouse();
  TKEntity* model = house != nullptr ? house->getModel() : nullptr;
  if (model == nullptr) return;
  // The zoo-animal house's own item id and position call its animals home.
  whistleHouse(model->itemId, model->isoX, model->isoY, false, true);
}

void PetManger::addToHomePtarr(TKTile* tile) {
  if (tile != nullptr) homePtarr->addObject(tile);
}

bool PetManger::isUsedTile(TKTile* tile) {
  return tile != nullptr && homePtarr->containsObject(tile);
}

// -- queries --------------------------------------------------------------------

CCArray* PetManger::getMyPetArray() {
  CCArray* out = CCArray::create();
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    auto* view = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i));
    TKNewAnimal* model = zooModelOf(view);
    // Only the player's own zoo animals count, without friend or friend-mate animals. It is not
    // gated on myPetData the way zooViews is.
    if (model != nullptr && !model->getIsFAni() && !model->getIsFMateAni()) out->addObject(view);
  }
  return out;
}

CCArray* PetManger::getSwimmingPetArray() {
  return zooViews(this, [](TKIsoPet* v) { return v->getStateText() == TKIsoPet::RUNTOSWIM; });
}

CCArray* PetManger::getInRutPetArray() {
  return zooViews(this, [](TKIsoPet* v) { return zooModelOf(v)->mateState == 1; });
}

CCArray* PetManger::getCanSwimPetArray(bool onlyClean) {
  CCArray* out = zooViews(this, [onlyClean](TKIsoPet* v) {
    // Free-running zoo animals inside the rail qualify. With onlyClean set, dirty ones are left
    // out, and the result puts the fewest swims first.
    return !v->isOutAnimalRail() && v->getStateText() == TKIsoPet::RUNFREE &&
           (!onlyClean || !zooModelOf(v)->getIsDirty());
  });
  sortSwimPetArray(out);
  return out;
}

void PetManger::sortSwimPetArray(CCArray* views) {
  if (views == nullptr) return;
  auto times = [views](unsigned int i) {
    TKNewAnimal* m = zooModelOf(dynamic_cast<TKIsoPet*>(views->objectAtIndex(i)));
    return m != nullptr ? m->getSwimTimes() : 0;
  };
  for (unsigned int i = 0; i < views->count(); ++i) {
    for (unsigned int j = i + 1; j < views->count(); ++j) {
      // Sorts by swim count, ascending. For example, [3,1,2] becomes [1,3,2] and then [1,2,3].
      if (times(j) < times(i)) views->exchangeObjectAtIndex(i, j);
    }
  }
}

CCArray* PetManger::getCanPlayBoatArr() {
  return zooViews(this, [](TKIsoPet* v) {
    return !v->isOutAnimalRail() && v->getStateText() == TKIsoPet::RUNFREE;
  });
}

CCArray* PetManger::getCanPlayPetArray(const std::string& breed, bool outside) {
  return zooViews(this, [&breed, outside](TKIsoPet* v) {
    // The breed must match, the animal must be inside or outside the rail as outside asks, and it
    // must be running free.
    return breedOf(petOf(v)) == breed && v->isOutAnimalRail() == outside &&
           v->getStateText() == TKIsoPet::RUNFREE;
  });
}

CCArray* PetManger::getMateHousePetArray() {
  CCArray* out = CCArray::create();
  for (unsigned int i = 0; i < myPetData->count(); ++i) {
    auto* model = dynamic_cast<TKNewAnimal*>(myPetData->objectAtIndex(i));
    // Models, not views, are returned. A model must be unmated (mateState 0), adult and fully
    // caressed.
    if (model == nullptr || model->mateState != 0 || !model->isAdult() || !model->isFullCaress()) {
      continue;
    }
    // On the player's own farm the model also needs a view on the map that is neither playing nor
    // in rut. On a friend's farm no view is checked.
    if (!visiting()) {
      TKIsoPet* view = nullptr;
      for (unsigned int j = 0; j < animalList->count() && view == nullptr; ++j) {
        auto* v = dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(j));
        if (v != nullptr && v->getModel() == model) view = v;
      }
      if (view == nullptr || TKIsoPet::isPlayingState(view->getStateText()) ||
          view->getStateText() == TKIsoPet::INRUT) {
        continue;
      }
    }
    out->addObject(model);
  }
  return out;
}

CCArray* PetManger::getMatablePetArray(const std::string& breed, const std::string& petId) {
  CCArray* out = CCArray::create();
  for (unsigned int i = 0; i < myPetData->count(); ++i) {
    auto* model = dynamic_cast<TKNewAnimal*>(myPetData->objectAtIndex(i));
    if (model == nullptr || breedOf(model) != breed || !model->canBreed()) continue;
    // On a friend's farm the same pet id may be the friend's animal's.
    if (!visiting()) {
      if (model->getPetId() == petId) continue;
      // Only an animal on the map that is not swimming or playing.
      TKIsoNewAnimal* view = nullptr;
      for (unsigned int j = 0; j < animalList->count() && view == nullptr; ++j) {
        auto* v = dynamic_cast<TKIsoNewAnimal*>(animalList->objectAtIndex(j));
        if (v != nullptr && v->getModel() == model) view = v;
      }
      // Animals without a view, or whose view is playing, are passed over.
      if (view == nullptr || TKIsoPet::isPlayingState(view->getStateText())) continue;
    }
    out->addObject(model);
  }
  return out;
}

TKAnimalRateDefault* PetManger::getAnimalRateByKey(const std::string& key) {
  // Looked up in the configuration of the moment (rows kept from an earlier
  // reading would be gone once it is read again); the first row wins.
  const std::vector<TKDBBaseDefault*>* rows =
      TKDatabaseDefault::shared()->rowsOfGroup(TKAnimalRateDefault::kGroupName);
  for (size_t i = 0; rows != nullptr && i < rows->size(); ++i) {
    auto* row = dynamic_cast<TKAnimalRateDefault*>((*rows)[i]);
    if (row != nullptr && row->key == key) return row;
  }
  return nullptr;
}

std::string PetManger::getLevelupMaterial(int level) {
  if (updateData == nullptr) return "";
  // Level-up materials are keyed by the level as a decimal string, for example "3". The result is
  // "" when no data or no entry exists.
  auto* text = dynamic_cast<CCString*>(updateData->objectForKey(std::to_string(level)));
  return text != nullptr ? text->getCString() : "";
}

int PetManger::getAnimalPropertyType() {
  // rand() is scaled by 2^-31 into [0,1), times 5, plus 1, and then truncated. rand() = 1073741824
  // gives 0.5*5+1 = 3.5, so 3. When RAND_MAX is 2147483647 the result lies in 1 to 5.
  return static_cast<int>(static_cast<float>(std::rand()) * (1.0f / 2147483648.0f) * 5.0f + 1.0f);
}

TKIsoNewAnimal* PetManger::getTApet() {
  if (taPet != nullptr) return taPet;
  // The guide's animal is a zoo animal: pets and the dog are passed over.
  // The list is kept in drawing order, which changes as animals walk: of
  // several zoo animals, the guide's is the house's first (its lowest slot).
  TKIsoNewAnimal* chosen = nullptr;
  for (unsigned int i = 0; animalList != nullptr && i < animalList->count(); ++i) {
    auto* animal = dynamic_cast<TKIsoNewAnimal*>(animalList->objectAtIndex(i));
    if (animal == nullptr || animal->getModel() == nullptr) continue;
    TKNewAnimal* model = animal->getNewAnimal();
    if (model != nullptr && (model->getIsFAni() || model->getIsFMateAni())) continue;
    // Of several animals with the lowest dataId, the earliest in the list is kept.
    if (chosen == nullptr || animal->getModel()->dataId < chosen->getModel()->dataId) chosen = animal;
  }
  // Held for the guide: resting in place until the player taps it.
  if (chosen != nullptr && chosen->getStateText() != TKIsoPet::MATEING) {
    chosen->stop(false);
    chosen->setStateText(TKIsoPet::WAITCLICK);
    chosen->runFree(5);
  }
  return chosen;
}

// -- load-game data -------------------------------------------------------------

void PetManger::initRate(CCObject* rate) {
  // Input that is not a dictionary is ignored and the earlier rate data stays. The new dictionary
  // is retained before the old is released, so passing the same one is fine.
  auto* dict = dynamic_cast<CCDictionary*>(rate);
  if (dict == nullptr) return;
  CC_SAFE_RETAIN(dict);
  CC_SAFE_RELEASE(rateData);
  rateData = dict;
}

void PetManger::initUpdate(CCObject* update) {
  auto* dict = dynamic_cast<CCDictionary*>(update);
  // The same rule applies as for rate data: a non-dictionary is ignored and the old data stays.
  if (dict == nullptr) return;
  CC_SAFE_RETAIN(dict);
  CC_SAFE_RELEASE(updateData);
  updateData = dict;
}

void PetManger::clearMyPetData() { myPetData->removeAllObjects(); }

void PetManger::initAniLocDic() {
  TKStaticData* settings = TKStaticData::shared();
  // On the first run the saved positions are wiped once, and the "clearAniLocation" flag keeps
  // this from repeating.
  if (settings->getInt("clearAniLocation", 0) == 0) {
    settings->setAniLocation("");
    settings->setInt("clearAniLocation", 1);
  }
  const std::string saved = settings->getAniLocation();
  // With nothing saved, the dictionary keeps whatever it held before.
  if (saved.empty()) return;
  aniLocDic->removeAllObjects();
  std::vector<std::string> entries;
  CommUtil::splitStr(saved, ";", entries);
  for (const std::string& entry : entries) {
    const size_t colon = entry.find(':');
    // A damaged entry (no id, no place) is left out.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= entry.size()) continue;
    const std::string place = entry.substr(colon + 1);
    if (place.find(',') == std::string::npos) continue;
    aniLocDic->setObject(CCString::create(place), entry.substr(0, colon));
  }
}

void PetManger::parseMateData(CCDictionary* mate) {
  if (mate == nullptr) return;
  auto* friendText = dynamic_cast<CCString*>(mate->objectForKey("friend"));
  if (friendText != nullptr) {
    std::vector<std::string> parts;
    CommUtil::splitStr(friendText->getCString(), ":", parts);
    // The friend's mate id is the second ':' part. When "friend" is missing or too short, the
    // earlier id stays.
    if (parts.size() >= 2) friendMateId = parts[1];
  }
  auto* children = dynamic_cast<CCString*>(mate->objectForKey("children"));
  childrenData = children != nullptr ? children->getCString() : "";
  auto* twin = mate->objectForKey("get_twin");
  // get_twin may arrive as a string or an integer. Anything else counts as 0.
  if (auto* s = dynamic_cast<CCString*>(twin)) {
    get_twin = CommUtil::toInt(s->getCString());
  } else if (auto* n = dynamic_cast<CCInteger*>(twin)) {
    get_twin = n->getValue();
  } else {
    get_twin = 0;
  }
}

// Any non-empty "children" text from the last parseMateData counts as a mate.
bool PetManger::hasMate() { return !childrenData.empty(); }

bool PetManger::hasMateInFriendHome() {
  if (!visiting()) return false;
  for (unsigned int i = 0; i < animalList->count(); ++i) {
    TKNewAnimal* model = zooModelOf(dynamic_cast<TKIsoPet*>(animalList->objectAtIndex(i)));
    // Only on a friend's farm: true when any zoo animal there is in mateState 2 or 3.
    if (model != nullptr && (model->mateState == 2 || model->mateState == 3)) return true;
  }
  return false;
}

bool PetManger::needMateGuide() {
  TKGameSession* s = session();
  // The guide is needed on the player's own farm when the session is missing or its useGuide1 is
  // 0, and the mate guide has not yet been marked as seen.
  return !visiting() && (s == nullptr || s->useGuide1 == 0) &&
         !TKStaticData::shared()->getNewMateGuide();
}

}  // namespace TillKeep
