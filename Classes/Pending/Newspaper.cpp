// Stand-in until the real class lands.

#include "View/Dlg/Newspaper/Newspaper.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
Newspaper* Newspaper::shared() {
  static Newspaper* s_instance = new Newspaper();
  return s_instance;
}
// The dictionary passed in is dropped, so getNextNewsPaperList still returns null afterwards.
void Newspaper::setNextNewsPaperList(engine2d::CCDictionary*) { pendingFeature("newspaper"); }
engine2d::CCDictionary* Newspaper::getNextNewsPaperList() { return nullptr; }
void Newspaper::setNewsPaperList(engine2d::CCDictionary*) { pendingFeature("newspaper"); }
void Newspaper::refreshNews() { pendingFeature("newspaper"); }
// Unlike the setters above, setbuilding does not log.
void Newspaper::setbuilding(TKIsoEntity*) {}

}  // namespace TillKeep
