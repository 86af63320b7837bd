/*
 * Double for the recharge activity record: create counts every record made and setData counts
 * every fill, ignoring the dictionary it is given.
 */
#include "gamekit/doubles/TKRecAcGame.h"

namespace {
int g_created = 0;
int g_filled = 0;
}  // namespace

namespace gamekit {
int recAcCreated() { return g_created; }
int recAcFilled() { return g_filled; }
}  // namespace gamekit

namespace TillKeep {

TKRecAcGame* TKRecAcGame::create() {
  auto* record = new TKRecAcGame();
  record->init();
  record->autorelease();
  ++g_created;
  return record;
}
// init does nothing and reports success, so create always returns a record.
bool TKRecAcGame::init() { return true; }
void TKRecAcGame::setData(engine2d::CCDictionary*) { ++g_filled; }

}  // namespace TillKeep
