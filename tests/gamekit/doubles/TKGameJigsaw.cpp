#include "gamekit/doubles/TKGameJigsaw.h"

namespace {
int g_created = 0;
int g_filled = 0;
}  // namespace

namespace gamekit {
int jigsawCreated() { return g_created; }
int jigsawFilled() { return g_filled; }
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

}  // namespace TillKeep
