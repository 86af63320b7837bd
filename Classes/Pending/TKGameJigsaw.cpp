// Inactive stand-in of the jigsaw record (the mini-games feature builds it).
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKGameJigsaw* TKGameJigsaw::create() {
  pending::notBuilt(&s_said, "TKGameJigsaw");
  return nullptr;
}

bool TKGameJigsaw::init() { return true; }
void TKGameJigsaw::setData(engine2d::CCDictionary*) {}

}  // namespace TillKeep
