// Inactive stand-in of the recharge offer record (the recharge feature builds it).
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKRecAcGame* TKRecAcGame::create() {
  pending::notBuilt(&s_said, "TKRecAcGame");
  return nullptr;
}

bool TKRecAcGame::init() { return true; }
void TKRecAcGame::setData(engine2d::CCDictionary*) {}

}  // namespace TillKeep
