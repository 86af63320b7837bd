// The developer panel's train actions: repair the locked train (as its
// confirmation's OK does) and finish its construction (paying the progress
// bar's price, then its completion). The train leaves and comes back through
// its order dialog and the countdown to the next train.

#include <algorithm>
#include <cmath>

#include "Controller/TKTrainManager.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Iso/TKIsoTrain.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Train";

TKIsoTrain* theTrain() { return TKTrainManager::shared()->gettrain(); }

}  // namespace

void addDevPanelTrainEntries() {
  TKDevPanel::addEntry(kGroup, "Repair the train", [] {
    TKIsoTrain* train = theTrain();
    if (train == nullptr || train->getModel() == nullptr || train->getModel()->dataId >= 1 ||
        train->isUnlockPending()) {
      return;
    }
    train->unlockTrain();
  });
  TKDevPanel::addEntry(kGroup, "Finish the train", [] {
    TKIsoTrain* train = theTrain();
    if (train == nullptr || train->getModel() == nullptr || train->getModel()->dataId < 1) return;
    TKEntity* model = train->getModel();
    model->setState();
    if (model->getBuildState() == TKEntity::kConstructing) {
      // Paid at the progress bar's price; the server checks it.
      TKBuildingDefault* row = train->getBuildingDef();
      const int total = row != nullptr ? TKModelRows::buildTimeOf(row) : 0;
      const int left = model->placeTime + total - CommUtil::getCurrentTime();
      const int speedCash = row != nullptr ? std::max(0, row->speed_cash) : 0;
      train->speedUpProducing(
          total <= 0 || left <= 5
              ? 0
              : static_cast<int>(std::ceil(static_cast<double>(speedCash) * (left - 5) / total)));
    } else if (model->getBuildState() == TKEntity::kConstructionComplete) {
      train->doConstructCompleteAction(true, train->getConstructNode());
    }
  });
}

}  // namespace TillKeep
