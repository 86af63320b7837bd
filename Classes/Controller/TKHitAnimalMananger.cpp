/*
 * Spawns, keeps and expires the small pests that appear on buildings of the player's farm.
 * addAnimal(host) builds a model at the host's centre and passes it to addAnimal(model), which
 * wraps it in a TKIsoHitAnimal kept in liveAnimals under its updateTime and starts a
 * once-per-second tick. onGameTick removes pests older than kLifetime through removeAnimal, which
 * stops the tick once no pest is left. stop saves the models and rewards of live pests and clears
 * them, and start brings back those still recent enough. The clock and the random source can be
 * replaced, falling back to the system time and rand().
 */
#include "Controller/TKHitAnimalMananger.h"

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoHitAnimal.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Each is empty until setClock or setRandomSource installs a function; while empty, now and random
// use the system defaults.
std::function<long long()>& clockSource() {
  static std::function<long long()> source;
  return source;
}

std::function<float()>& randomSource() {
  static std::function<float()> source;
  return source;
}

// The pest tutorial counts as running while the session's userGuidePending1 is nonzero.
bool pestGuide() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->userGuidePending1 != 0;
}

bool visitingFriend() { return TKGameController::shared()->isVisitFriendHome(); }

engine2d::CCScheduler* scheduler() {
  return engine2d::CCDirector::sharedDirector()->getScheduler();
}

}  // namespace

void TKHitAnimalMananger::setClock(std::function<long long()> clock) {
  clockSource() = std::move(clock);
}

long long TKHitAnimalMananger::now() {
  return clockSource() ? clockSource()() : static_cast<long long>(std::time(nullptr));
}

void TKHitAnimalMananger::setRandomSource(std::function<float()> source) {
  randomSource() = std::move(source);
}

float TKHitAnimalMananger::random() {
  if (randomSource()) return randomSource()();
  // Scales rand() into the range from 0 up to just below 1.
  return static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f);
}

TKHitAnimalMananger* TKHitAnimalMananger::shared() {
  // Built and initialised once, on the first call, and never destroyed.
  static TKHitAnimalMananger* s_instance = [] {
    auto* manager = new TKHitAnimalMananger();
    manager->init();
    return manager;
  }();
  return s_instance;
}

TKHitAnimalMananger::~TKHitAnimalMananger() { reset(); }

void TKHitAnimalMananger::setFarmlandAnimal(TKEntity* model) {
  // Passing the same model again does nothing. The new model is retained before the old one is
  // released, so reassigning the same object cannot free it.
  if (model == farmlandAnimal) return;
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(farmlandAnimal);
  farmlandAnimal = model;
}

std::string TKHitAnimalMananger::getAnimalName(std::string type) {
  std::string candidates = "farmlandAnimal";
  // Example: "workshop" offers two names, so a random value of 0.6 picks index 1,
  // "farmlandAnimal". An unknown or empty type always gives "farmlandAnimal".
  if (type == "farmland" || type == "pasture") {
    candidates = "pastureAnimal,farmlandAnimal,workshopAnimal";
  } else if (type == "workshop") {
    candidates = "pastureAnimal,farmlandAnimal";
  } else if (type == "fruit") {
    candidates = "pastureAnimal,fruitAnimal,workshopAnimal";
  }
  std::vector<std::string> names;
  CommUtil::splitStr(candidates, ",", names);
  size_t pick = static_cast<size_t>(random() * static_cast<float>(names.size()));
  // Keeps the index in range when random returns 1 or more, for example from an injected source.
  if (pick >= names.size()) pick = names.size() - 1;
  return names[pick];
}

void TKHitAnimalMananger::addAnimal(TKIsoEntity* host, CCDictionary* reward) {
  // No new pest appears once kMaxPests are live, or while the player's level is at or below
  // kPestLevel.
  if (liveAnimals.size() >= static_cast<size_t>(kMaxPests)) return;
  TKPlayer* owner = TKGameObjectManager::shared()->getActivePlayer();
  if (owner == nullptr || owner->level <= kPestLevel) return;
  if (host == nullptr || host->getModel() == nullptr) return;
  TKEntity* hostModel = host->getModel();
  TKBuildingDefault* row = hostModel->buildingRow;
  const std::string type = row != nullptr ? row->type : "";

  TKEntity* model = TKEntity::create();
  // A host without a footprint of its own counts as one cell.
  const int w = row != nullptr && row->gridWidth > 0 ? row->gridWidth : 1;
  const int h = row != nullptr && row->gridHeight > 0 ? row->gridHeight : 1;
  // Places the pest at the host's centre cell by integer division; a 3-by-3 host at (10,20) puts
  // it at (11,21).
  model->isoX = hostModel->isoX + w / 2;
  model->isoY = hostModel->isoY + h / 2;
  model->name = getAnimalName(type);
  model->updateTime = static_cast<int>(now());
  addAnimal(model, reward);
  TKAudioEngine::shared()->playEffect("AnimalAppear", false);

  // The first pest that spawns while the pest guide runs becomes the tutorial's farmlandAnimal.
  // hasGuide keeps this to once until reset.
  if (pestGuide() && farmlandAnimal == nullptr && !hasGuide) {
    setFarmlandAnimal(model);
    NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create("HamsterAppear"));
    hasGuide = true;
  }
}

void TKHitAnimalMananger::addAnimal(TKEntity* model, CCDictionary* reward) {
  if (model == nullptr) return;
  // The one-second tick starts with the first pest and is stopped in removeAnimal when the map
  // empties.
  if (!isTickScheduled) {
    scheduler()->scheduleSelector(schedule_selector(TKHitAnimalMananger::onGameTick), this, 1.0f,
                                  false);
    isTickScheduled = true;
  }
  TKIsoHitAnimal* pest = TKIsoHitAnimal::create();
  if (pest == nullptr) return;
  pest->initData(model);
  pest->initSkin();
  pest->setRewardDic(reward);
  int key = model->updateTime;
  // Keys must be unique, so on a clash the model's updateTime moves forward a second at a time.
  // removeAnimal looks pests up by updateTime, so the key and updateTime must stay equal.
  while (liveAnimals.count(key) > 0) {
    ++key;
    model->updateTime = key;
  }
  pest->retain();  // the map's reference
  liveAnimals[key] = pest;
  if (engine2d::CCNode* over = UIUtil::getContainerByTag(kPestContainer)) over->addChild(pest);
}

void TKHitAnimalMananger::removeAnimal(TKIsoEntity* pest) {
  if (pest == nullptr || pest->getModel() == nullptr) return;
  auto found = liveAnimals.find(pest->getModel()->updateTime);
  // A different pest stored under the same key is left alone.
  if (found == liveAnimals.end() || found->second != pest) return;
  TKIsoHitAnimal* live = found->second;
  liveAnimals.erase(found);
  live->dispose();
  live->removeFromParentAndCleanup(true);
  if (liveAnimals.empty() && isTickScheduled) {
    scheduler()->unscheduleSelector(schedule_selector(TKHitAnimalMananger::onGameTick), this);
    isTickScheduled = false;
  }
  // The map's reference is released last, so the pest stays alive through dispose and detaching.
  live->release();
}

void TKHitAnimalMananger::onGameTick(float) {
  // Pests do not expire while the guide points at one.
  if (pestGuide() && !TKTAManager::shared()->getAniName().empty()) return;
  if (visitingFriend() || liveAnimals.empty()) return;
  const long long t = now();
  // Expired pests are collected first because removeAnimal erases entries from liveAnimals.
  std::vector<TKIsoHitAnimal*> old;
  for (const auto& [key, pest] : liveAnimals) {
    if (t - pest->getModel()->updateTime > kLifetime) old.push_back(pest);
  }
  for (TKIsoHitAnimal* pest : old) removeAnimal(pest);
}

void TKHitAnimalMananger::stop() {
  std::vector<TKIsoHitAnimal*> live;
  for (const auto& [key, pest] : liveAnimals) {
    TKEntity* model = pest->getModel();
    // The model and reward are retained so they outlive the pest disposed below; start or reset
    // releases them.
    model->retain();
    savedModels[key] = model;
    CCDictionary* reward = pest->getRewardDic();
    CC_SAFE_RETAIN(reward);
    savedRewards[key] = reward;
    live.push_back(pest);
  }
  for (TKIsoHitAnimal* pest : live) removeAnimal(pest);
}

void TKHitAnimalMananger::start() {
  // While visiting a friend the saved pests are kept for a later start.
  if (visitingFriend() || savedModels.empty()) return;
  const long long t = now();
  std::map<int, TKEntity*> models;
  std::map<int, CCDictionary*> rewards;
  // The swap empties the saved maps before re-adding, so each saved reference is released once,
  // here.
  models.swap(savedModels);
  rewards.swap(savedRewards);
  for (const auto& [key, model] : models) {
    CCDictionary* reward = rewards[key];
    // Only pests that spawned less than kRestoreWithin seconds ago come back; older ones are just
    // released.
    if (t - model->updateTime < kRestoreWithin) addAnimal(model, reward);
    model->release();
    CC_SAFE_RELEASE(reward);
  }
}

void TKHitAnimalMananger::reset() {
  std::vector<TKIsoHitAnimal*> live;
  for (const auto& [key, pest] : liveAnimals) live.push_back(pest);
  for (TKIsoHitAnimal* pest : live) removeAnimal(pest);
  for (auto& [key, model] : savedModels) model->release();
  for (auto& [key, reward] : savedRewards) CC_SAFE_RELEASE(reward);
  savedModels.clear();
  savedRewards.clear();
  // Drops the tutorial pest and clears hasGuide so the guide can claim a pest again.
  setFarmlandAnimal(nullptr);
  hasGuide = false;
}

}  // namespace TillKeep
