// The map-object models and records read untrusted server entries: any reply
// text, turned into dictionaries by the reply converter, is handed to every
// model and record reader and, as a load-game world, to the world factories
// (with the demo configuration, so that entries become models). Each must end
// cleanly, without a crash, an overrun or a leak, whatever the entry holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKFarm.h"
#include "Model/TKFishpond.h"
#include "Model/TKFruit.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"
#include "Controller/TKGameController.h"

using namespace TillKeep;
using engine2d::CCDictElement;
using engine2d::CCDictionary;

namespace {

void readEntry(CCDictionary* entry) {
  TKEntity* models[] = {TKEntity::create(), TKFarm::create(), TKFruit::create(),
                        TKPetBuilding::create(), TKFishpond::create()};
  for (TKEntity* model : models) {
    model->setData(entry);
    model->setState();
  }
  auto* tree = static_cast<TKFruit*>(models[2]);
  tree->fruitstringArray();
  tree->harvestFruit(tree->harvestCnt);
  tree->setTreeState();

  TKWorkshop* workshop = TKWorkshop::create();
  workshop->setData(entry);
  workshop->setState();
  TKWishWell* well = TKWishWell::create();
  well->setData(entry);
  well->setWishWellData(entry);
  well->setState();
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  house->setData(entry);
  for (unsigned int i = 0; i < house->getAnimalArray()->count() && i < 8; ++i) {
    auto* text = static_cast<engine2d::CCString*>(house->getAnimalArray()->objectAtIndex(i));
    TKNewAnimal* animal = TKNewAnimal::create();
    animal->setNewAnimal(text->getCString(), static_cast<int>(i), house);
    animal->canBreed();
    animal->getSpeedPoint();
    animal->speedup();
    animal->setNewAnimal(text->getCString(), static_cast<int>(i), house, true);
    animal->isHarvestable();
  }

  TKPet* pet = TKPet::create();
  pet->setPet(models[3]->pet1, 1, static_cast<TKPetBuilding*>(models[3]));
  pet->isHarvestable();

  TKPlayer* player = TKPlayer::create();
  player->setData(entry);
  player->setAlbumData(entry);
  player->getHeadImgUrl(entry->valueForKey("size")->intValue() & 3);
  player->easterEggs = models[0]->harvestState;
  player->addEasterEgg(models[0]->level, models[0]->lv);

  TKUserSignIn::create()->setData(entry);
  TKUserAchievement::create()->setData(entry);
  TKUserOrder::create()->setData(entry);
  TKUserTrade::create()->setData(entry);
  TKUserPicture* page = TKUserPicture::create();
  page->setData(entry);
  page->update(models[0]->itemId);
  page->hasGetIndex(models[0]->state);

  TKVipUserData* vip = TKVipUserData::create();
  vip->funcUseText = entry->valueForKey("func_info")->getCString();
  vip->rewardText = entry->valueForKey("box_data")->getCString();
  vip->expThresholdText = entry->valueForKey("lv_cfg")->getCString();
  vip->vipLevel = models[0]->level;
  vip->getFuncUsed(models[0]->dataId);
  vip->addFuncUsed(models[0]->dataId);
  vip->getCurrentReward(models[0]->lv);
  vip->getCurrentRewardCnt(models[0]->lv);
  vip->getMaxExp(models[0]->level);
  vip->openBox();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  engine2d::CCPoolManager::sharedPoolManager()->push();
  CCDictionary* reply = TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    player->level = 16;
    player->initBuildings(reply);
    for (unsigned int i = 0; i < player->entityList->count(); ++i) {
      static_cast<TKEntity*>(player->entityList->objectAtIndex(i))->setState();
    }
    readEntry(reply);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(reply, element) {
      if (auto* entry = dynamic_cast<CCDictionary*>(element->getObject())) {
        readEntry(entry);
      }
    }
  }
  // The world this input made is freed with it (a fresh player stays for the
  // next one), and so is what the controller keeps of it: an input whose
  // objects outlived it would make libFuzzer look for leaks after every run.
  // The session stays: the readers only look into it, and making a new one
  // cost more than reading most inputs. An input that is no reply touched
  // nothing.
  if (reply != nullptr) {
    TKGameObjectManager* manager = TKGameObjectManager::shared();
    TKPlayer* used = manager->getActivePlayer();
    TKPlayer* fresh = TKPlayer::create();
    fresh->retain();
    manager->setActivePlayer(fresh);
    CC_SAFE_RELEASE(used);
  }
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  controller->setNeighbor(nullptr);
  controller->setWishWellDic(nullptr);
  controller->setPetMessage(0, nullptr);
  controller->setPetMessageArr(nullptr);
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
