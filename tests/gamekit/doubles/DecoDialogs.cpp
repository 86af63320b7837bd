/*
 * Supplies zoo-animal views whose play calls are written to the feature log instead of moving the
 * animal. It also installs a list of such views as the PetManger's animals, with their models as
 * its pet data. A per-class dialog helper keeps one instance for each dialog type and logs every
 * lookup.
 */
#include "gamekit/doubles/DialogOver.h"
#include "gamekit/doubles/DecoDialogs.h"

#include "Controller/PetManger.h"
#include "Model/TKNewAnimal.h"
#include "Ext/TKPopupManager.h"
#include "View/Iso/TKIsoPet.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace {

template <class T>
T* dialog(const char* className, int tag) {
  static T* s_dialog = [&] {
    T* d = new T();
    d->setCCBFileName(gamekit::testDialogLayout());
    d->setClassName(className);
    d->setPopupTag(tag);
    return d;
  }();
  // Logged on every call, the first included, so the log shows each lookup.
  gamekit::featureCalls().add(std::string(className) + "::shared");
  return s_dialog;
}

void note(const std::string& call) { gamekit::featureCalls().add(call); }

// A zoo animal that records the calls to play.
class PlayingAnimal : public TillKeep::TKIsoPet {
 public:
  static PlayingAnimal* create(int itemId, int x, int y) {
    auto* view = new PlayingAnimal();
    view->init();
    view->autorelease();
    TillKeep::TKNewAnimal* model = TillKeep::TKNewAnimal::create();
    model->setanimalItem(itemId);
    model->isoX = x;
    model->isoY = y;
    // The view keeps the model in m_model, so it takes a reference of its own against the
    // autorelease of create().
    model->retain();
    view->m_model = model;
    return view;
  }
  void runToPlay(const std::string& itemId, int dataId) override {
    note("TKIsoPet::runToPlay(" + itemId + "," + std::to_string(dataId) + ")");
  }
  void runToBoatPlay(const std::string& itemId, int dataId) override {
    note("TKIsoPet::runToBoatPlay(" + itemId + "," + std::to_string(dataId) + ")");
  }
};

}  // namespace

namespace gamekit {

TillKeep::TKIsoPet* playingAnimal(int itemId, int x, int y) {
  return PlayingAnimal::create(itemId, x, y);
}

void setPlayingAnimals(engine2d::CCArray* animals) {
  TillKeep::PetManger* manager = TillKeep::PetManger::shared();
  // The manager is stopped and its lists emptied before they are refilled.
  manager->stop();
  manager->clearMyPetData();
  for (unsigned int i = 0; animals != nullptr && i < animals->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoPet*>(animals->objectAtIndex(i));
    // Items that are not TKIsoPet views, or have no model, are skipped; a null array leaves both
    // lists empty.
    if (view == nullptr || view->getModel() == nullptr) continue;
    manager->getAnimalList()->addObject(view);
    manager->getMyPetData()->addObject(view->getModel());
  }
}

void resetDecoDialogs() {
  TillKeep::TKPopupManager::shared()->closeAll();
  setPlayingAnimals(nullptr);
}

}  // namespace gamekit

namespace TillKeep {






}  // namespace TillKeep
