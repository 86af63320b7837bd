// The developer panel's workshop actions: until the tap menu and the
// progress bar are played by hand, these finish a construction, queue a
// product, buy the product being made and harvest, on the first workshop
// of the farm shown (the one under construction first for the build).

#include <algorithm>
#include <cmath>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Workshops";

// The stage's workshops; `building` puts those under construction first.
TKIsoWorkshop* firstWorkshop(bool building) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  engine2d::CCArray* all = stage->getWorkshopEntitys();
  TKIsoWorkshop* first = nullptr;
  for (unsigned int i = 0; i < all->count(); ++i) {
    auto* view = static_cast<TKIsoWorkshop*>(all->objectAtIndex(i));
    // The train has actions of its own.
    if (view->getModel() == nullptr || view->instanceof("TKIsoTrain")) continue;
    if (first == nullptr) first = view;
    if (building && view->getModel()->level == 0) return view;
  }
  return first;
}

// The cash the progress bar asks: the time left's share of the whole at
// the row's "speed_cash", the last five seconds free.
int speedUpPrice(int speedCash, int left, int total) {
  if (total <= 0 || left <= 5) return 0;
  return std::max(0,
                  static_cast<int>(std::ceil(static_cast<double>(speedCash) * (left - 5) / total)));
}

}  // namespace

void addDevPanelWorkshopEntries() {
  TKDevPanel::addEntry(kGroup, "Finish building a workshop", [] {
    TKIsoWorkshop* view = firstWorkshop(true);
    if (view == nullptr || view->getModel()->level != 0) return;
    TKEntity* model = view->getModel();
    model->setState();
    if (model->getBuildState() == TKEntity::kConstructing) {
      TKBuildingDefault* row = view->getBuildingDef();
      const int total = row != nullptr ? TKModelRows::buildTimeOf(row) : 0;
      const int left = model->placeTime + total - CommUtil::getCurrentTime();
      view->speedUpProducing(speedUpPrice(row != nullptr ? row->speed_cash : 0, left, total));
    } else if (model->getBuildState() == TKEntity::kConstructionComplete) {
      view->onClick();
    }
  });
  TKDevPanel::addEntry(kGroup, "Queue a product", [] {
    TKIsoWorkshop* view = firstWorkshop(false);
    if (view == nullptr) return;
    engine2d::CCArray* tools = view->currentActionTools();
    auto* available = static_cast<engine2d::CCArray*>(tools->objectAtIndex(0));
    if (available->count() == 0) return;
    auto* id = static_cast<engine2d::CCString*>(available->objectAtIndex(0));
    GameTool* tool = GameTool::create();
    tool->item = TKModelRows::item(id->getCString());
    tool->kind = 0;
    tool->target = view;
    tool->imageName = std::string(id->getCString()) + ".png";
    CursorController::shared()->setCurrentTool(tool);
    view->setIsOverMyContent(true);
    view->doToolUpAction(nullptr);
    view->setIsOverMyContent(false);
    CursorController::shared()->setCurrentTool(nullptr);
  });
  TKDevPanel::addEntry(kGroup, "Speed up the product being made", [] {
    TKIsoWorkshop* view = firstWorkshop(false);
    if (view == nullptr || !view->isWorking()) return;
    auto* row = dynamic_cast<TKItemDefault*>(view->getCurProduct());
    view->speedUpProducing(speedUpPrice(row != nullptr ? row->speed_cash : 0, view->getLeftTime(),
                                        view->getTotalTime()));
  });
  TKDevPanel::addEntry(kGroup, "Harvest a ripe product", [] {
    TKIsoWorkshop* view = firstWorkshop(false);
    if (view != nullptr && !view->getModel()->producedList->empty()) view->checkCollect();
  });
}

}  // namespace TillKeep
