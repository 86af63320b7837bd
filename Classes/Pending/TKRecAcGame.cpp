// Stand-in until the real class lands.

#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKRecAcGame* TKRecAcGame::create() {
  auto* made = new TKRecAcGame();
  made->init();
  made->autorelease();
  return made;
}
bool TKRecAcGame::init() { return true; }
void TKRecAcGame::setData(engine2d::CCDictionary*) { pendingFeature("recharge activity"); }

}  // namespace TillKeep
