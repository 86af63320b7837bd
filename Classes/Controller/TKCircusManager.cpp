#include "Controller/TKCircusManager.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"

using namespace engine2d;

namespace TillKeep {

namespace {
// From this level a world load clears the free-first-box flag.
constexpr int kClearFreeLevel = 8;
}  // namespace

TKCircusManager* TKCircusManager::shared() {
  static TKCircusManager* s_instance = new TKCircusManager();
  return s_instance;
}

TKCircusManager::~TKCircusManager() { CC_SAFE_RELEASE(circusData); }

void TKCircusManager::start() {
  if (TKGameController::shared()->isVisitFriendHome()) return;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return;
  if (player->level >= kClearFreeLevel) TKStaticData::shared()->setIsFreeOpenCircus(0);
}

void TKCircusManager::setData(CCDictionary* data) {
  if (data == nullptr) return;
  CC_SAFE_RELEASE(circusData);
  circusData = CCDictionary::create();
  circusData->retain();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(data, element) {
    circusData->setObject(element->getObject(), element->getStrKey());
  }
  if (auto* count = dynamic_cast<CCString*>(circusData->objectForKey("buyNum"))) {
    buyNum = count->intValue();
  }
}

bool TKCircusManager::turnAnimalBookTo(int animalId) {
  TKAnimalDefault* row = TKModelRows::animal(animalId);
  if (row == nullptr) return false;
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  if (!book->flipToNeedPage(std::to_string(animalId))) return false;
  // The book lays its tab out as: the kind's statues, then two animals a
  // page; spread 1 holds the statues and the first two animals, every later
  // spread four more.
  book->setCurpage(1, row->breed);
  book->refreshAnimalData();
  CCArray* animals = book->getAnimalList();
  for (unsigned int i = 0; animals != nullptr && i < animals->count(); ++i) {
    if (animals->objectAtIndex(i) != row) continue;
    book->setCurpage(static_cast<int>(i + 2) / 4 + 1, row->breed);
    break;
  }
  return true;
}

}  // namespace TillKeep
