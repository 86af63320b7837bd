/*
 * Counts the jigsaw records created and filled. It answers the record's first animal and whether a
 * refresh is due from values that setJigsawRecord stores; that call also restarts the refresh
 * count.
 */
#include "gamekit/doubles/TKGameJigsaw.h"

namespace {
int g_created = 0;
int g_filled = 0;
std::string g_animal;
bool g_refresh = false;
int g_refreshes = 0;
}  // namespace

namespace gamekit {
int jigsawCreated() { return g_created; }
int jigsawFilled() { return g_filled; }
void setJigsawRecord(const std::string& firstAnimal, bool refreshDue) {
  g_animal = firstAnimal;
  g_refresh = refreshDue;
  g_refreshes = 0;
}
int jigsawRefreshes() { return g_refreshes; }
}  // namespace gamekit

namespace TillKeep {

TKGameJigsaw* TKGameJigsaw::create() {
  auto* jigsaw = new TKGameJigsaw();
  jigsaw->init();
  jigsaw->autorelease();
  ++g_created;
  return jigsaw;
}
bool TKGameJigsaw::init() { return true; }
void TKGameJigsaw::setData(engine2d::CCDictionary*) { ++g_filled; }
// Only index 1 gives the stored animal; every other index gives "".
std::string TKGameJigsaw::getAnimalId(int index) { return index == 1 ? g_animal : ""; }
bool TKGameJigsaw::isRefCommand() { return g_refresh; }
void TKGameJigsaw::refCmd() { ++g_refreshes; }

}  // namespace TillKeep
