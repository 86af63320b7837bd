// Stand-in until the real class lands.

#include "Controller/TKCircusManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKCircusManager* TKCircusManager::shared() {
  static TKCircusManager* s_instance = new TKCircusManager();
  return s_instance;
}
void TKCircusManager::setData(engine2d::CCDictionary*) { pendingFeature("circus"); }
void TKCircusManager::start() { pendingFeature("circus"); }

}  // namespace TillKeep
