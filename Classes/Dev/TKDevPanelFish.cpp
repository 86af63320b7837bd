// The developer panel's fishpond actions: until the expansion dialog opens
// ponds, one opens a locked pond; and since a pond whose rest ended shows its
// fish again only when the farm is loaded again, one stocks it now. Both act
// on the first pond of the farm shown that fits. The bait, the catch and the
// speed-up of a rest are played through the pond's tap menu.

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKFishpond.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Fishponds";

enum class Want { kOpen, kLocked };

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
      case Want::kLocked:
        if (locked) return pond;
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
}

}  // namespace TillKeep
