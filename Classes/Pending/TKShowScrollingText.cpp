// Inactive stand-in of the floating message text (the UI framework builds it).
#include "View/Widget/TKShowScrollingText.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKShowScrollingText* TKShowScrollingText::create(const std::string&, engine2d::CCPoint, float,
                                                 engine2d::ccColor3B, float) {
  pending::notBuilt(&s_said, "TKShowScrollingText");
  return nullptr;
}

}  // namespace TillKeep
