// Stand-in until the real class lands.

#include "View/Widget/TKShowScrollingText.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKShowScrollingText* TKShowScrollingText::create(const std::string&, engine2d::CCPoint, float,
                                                 engine2d::ccColor3B, float) {
  pendingFeature("floating texts");
  auto* text = new TKShowScrollingText();
  text->init();
  text->autorelease();
  return text;
}

}  // namespace TillKeep
