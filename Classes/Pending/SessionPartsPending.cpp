// Inactive stand-ins of the session's jigsaw and recharge-activity records
// until their features land: there are none.
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

namespace TillKeep {

TKGameJigsaw* TKGameJigsaw::create() {
  engine2d::CCLog("TKGameJigsaw: not built yet");
  return nullptr;
}

TKRecAcGame* TKRecAcGame::create() {
  engine2d::CCLog("TKRecAcGame: not built yet");
  return nullptr;
}

}  // namespace TillKeep
