// The developer panel's fishpond actions: until the expansion dialog opens
// ponds and the tap menu is played by hand, these stock a pond again, end a
// pond's rest, open a locked pond, cast the bait and land a hooked fish, on
// the first pond of the farm shown that fits.

#include <algorithm>
#include <cmath>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoFish.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Fishponds";

enum class Want { kOpen, kResting, kLocked, kFishing };

TKIsoFishpond* firstPond(Want want) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  engine2d::CCArray* children = stage->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* pond = dynamic_cast<TKIsoFishpond*>(children->objectAtIndex(i));
    TKFishpond* model = pond != nullptr ? pond->getModel() : nullptr;
    if (model == nullptr) continue;
    const bool locked = model->getIslock();
    switch (want) {
      case Want::kOpen:
        if (!locked && !model->isProducing()) return pond;
        break;
      case Want::kResting:
        if (!locked && model->isProducing()) return pond;
        break;
      case Want::kLocked:
        if (locked) return pond;
        break;
      case Want::kFishing:
        if (pond->getBaitCast() || pond->getHook()) return pond;
        break;
    }
  }
  return nullptr;
}

// Opens the pond when the server agrees.
class UnlockReply : public engine2d::CCObject {
 public:
  explicit UnlockReply(TKIsoFishpond* pond) : pond_(pond) { pond_->retain(); }
  ~UnlockReply() override { pond_->release(); }
  void onOpened(engine2d::CCObject*) {
    if (pond_->getParent() != nullptr) pond_->unlockFishPond();
  }

 private:
  TKIsoFishpond* pond_;
};

}  // namespace

void addDevPanelFishEntries() {
  TKDevPanel::addEntry(kGroup, "Stock a pond", [] {
    // An open pond whose rest ended shows its fish again.
    if (TKIsoFishpond* pond = firstPond(Want::kOpen)) pond->initSkin();
  });
  TKDevPanel::addEntry(kGroup, "Calm a resting pond down", [] {
    TKIsoFishpond* pond = firstPond(Want::kResting);
    if (pond == nullptr) return;
    TKBuildingDefault* row = pond->getModel()->buildingRow;
    const int left = pond->getLeftTime();
    const int total = pond->getTotalTime();
    const int speedCash = row != nullptr ? row->speed_cash : 0;
    const int price = total <= 0 || left <= 5
                          ? 0
                          : std::max(0, static_cast<int>(std::ceil(static_cast<double>(speedCash) *
                                                                   (left - 5) / total)));
    pond->speedUpProducing(price);
  });
  TKDevPanel::addEntry(kGroup, "Unlock a pond", [] {
    TKIsoFishpond* pond = firstPond(Want::kLocked);
    if (pond == nullptr) return;
    auto* reply = new UnlockReply(pond);
    reply->autorelease();
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("FishCmd");
    command->add("action", "unlock");
    command->add("tid", pond->getModel()->itemId);
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(reply, callfuncO_selector(UnlockReply::onOpened), nullptr));
    command->doSend();
  });
  TKDevPanel::addEntry(kGroup, "Cast the bait", [] {
    TKIsoFishpond* pond = firstPond(Want::kOpen);
    if (pond == nullptr) return;
    GameTool* bait = GameTool::create();
    bait->kind = TKIsoFishpond::kBaitTool;
    bait->item = TKModelRows::item(TKIsoFishpond::kBaitItem);
    CursorController::shared()->setCurrentTool(bait);
    if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
      stage->setLastTouchPos(
          pond->convertToWorldSpace(pond->getWaterCentre() + engine2d::CCPoint(80, 0)));
    }
    pond->onFingerOver();
  });
  TKDevPanel::addEntry(kGroup, "Land the hooked fish", [] {
    TKIsoFishpond* pond = firstPond(Want::kFishing);
    if (pond == nullptr) return;
    TKIsoFish* fish = pond->getFish(pond->getChosenFish());
    if (fish == nullptr) return;
    if (!pond->getHook()) {
      fish->stopAllActions();
      fish->setPosition(pond->getBaitPosition());
      pond->setHook(true);
    }
    // Held still in the ring until it is caught.
    for (int frame = 0; frame < 600 && pond->getHook(); ++frame) {
      const engine2d::CCPoint hold =
          pond->getHookPointTaken() ? pond->getHookPoint() : pond->getBaitPosition();
      fish->setPosition(hold);
      pond->update(1.0f / 60.0f);
      if (pond->getHook() && pond->getHookPointTaken()) fish->setPosition(pond->getHookPoint());
    }
  });
}

}  // namespace TillKeep
