#include "Controller/TKCircusManager.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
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

}  // namespace TillKeep
