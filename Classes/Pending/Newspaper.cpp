// Stand-in until the real class lands.

#include "View/Dlg/Newspaper/Newspaper.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

Newspaper* Newspaper::shared() {
  static Newspaper* s_instance = new Newspaper();
  return s_instance;
}
void Newspaper::setNextNewsPaperList(engine2d::CCDictionary*) { pendingFeature("newspaper"); }

}  // namespace TillKeep
