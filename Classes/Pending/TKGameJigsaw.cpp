// Stand-in until the real class lands.

#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// The returned jigsaw is autoreleased, so a caller that keeps it must retain it.
TKGameJigsaw* TKGameJigsaw::create() {
  auto* made = new TKGameJigsaw();
  made->init();
  made->autorelease();
  return made;
}
bool TKGameJigsaw::init() { return true; }
void TKGameJigsaw::setData(engine2d::CCDictionary*) { pendingFeature("jigsaw"); }
// Every index gives an empty id, so callers get no animal whatever they pass.
std::string TKGameJigsaw::getAnimalId(int) { return ""; }
bool TKGameJigsaw::isRefCommand() { return false; }
void TKGameJigsaw::refCmd() { pendingFeature("jigsaw"); }

}  // namespace TillKeep
