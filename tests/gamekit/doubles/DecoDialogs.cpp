#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/DecoDialogs.h"

#include "Controller/PetManger.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKPopupManager.h"
#include "NewTutorial/TKTANewManager.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Iso/TKIsoPet.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace {

gamekit::WinnowerState g_winnower;
engine2d::CCArray* g_animals = nullptr;

template <class T>
T* dialog(const char* className, int tag) {
  static T* s_dialog = [&] {
    T* d = new T();
    d->setCCBFileName(gamekit::testDialogLayout());
    d->setClassName(className);
    d->setPopupTag(tag);
    return d;
  }();
  gamekit::featureCalls().add(std::string(className) + "::shared");
  return s_dialog;
}

void note(const std::string& call) { gamekit::featureCalls().add(call); }

}  // namespace

namespace gamekit {

WinnowerState& winnowerState() { return g_winnower; }

void setPlayingAnimals(engine2d::CCArray* animals) {
  CC_SAFE_RETAIN(animals);
  CC_SAFE_RELEASE(g_animals);
  g_animals = animals;
}

void resetDecoDialogs() {
  TillKeep::TKPopupManager::shared()->closeAll();
  g_winnower = WinnowerState();
  setPlayingAnimals(nullptr);
}

}  // namespace gamekit

namespace TillKeep {

TKWFriendSelectUI* TKWFriendSelectUI::shared() {
  return dialog<TKWFriendSelectUI>("TKWFriendSelectUI", 2444);
}
void TKWFriendSelectUI::setType(int type) {
  note("TKWFriendSelectUI::setType(" + std::to_string(type) + ")");
}
void TKWFriendSelectUI::setBuilding(TKIsoEntity*) { note("TKWFriendSelectUI::setBuilding"); }

TKWinnowerGivePopup* TKWinnowerGivePopup::shared() {
  return dialog<TKWinnowerGivePopup>("TKWinnowerGivePopup", 2445);
}

TKWinnowerRepairPopup* TKWinnowerRepairPopup::shared() {
  return dialog<TKWinnowerRepairPopup>("TKWinnowerRepairPopup", 2446);
}
void TKWinnowerRepairPopup::setType(int type) {
  note("TKWinnowerRepairPopup::setType(" + std::to_string(type) + ")");
}

TKTANewManager* TKTANewManager::shared() {
  static TKTANewManager* s_instance = new TKTANewManager();
  return s_instance;
}
void TKTANewManager::removeArrow() { note("TKTANewManager::removeArrow"); }

bool TKWinnowerController::canReceive() { return g_winnower.canReceive; }
std::string TKWinnowerController::getSendItem() { return g_winnower.sendItem; }
int TKWinnowerController::getLevel() { return g_winnower.level; }
bool TKWinnowerController::getStrA() { return g_winnower.strA; }

engine2d::CCArray* PetManger::getCanPlayPetArray(const std::string& kind, bool outsideRail) {
  note("PetManger::getCanPlayPetArray(" + kind + "," + (outsideRail ? "1" : "0") + ")");
  return g_animals;
}
engine2d::CCArray* PetManger::getCanPlayBoatArr() {
  note("PetManger::getCanPlayBoatArr");
  return g_animals;
}

void TKIsoPet::runToPlay(const std::string& itemId, int dataId) {
  note("TKIsoPet::runToPlay(" + itemId + "," + std::to_string(dataId) + ")");
}
void TKIsoPet::runToBoatPlay(const std::string& itemId, int dataId) {
  note("TKIsoPet::runToBoatPlay(" + itemId + "," + std::to_string(dataId) + ")");
}

}  // namespace TillKeep
