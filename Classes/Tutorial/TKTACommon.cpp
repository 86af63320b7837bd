/*
 * Classifies the design resolution by width over height. For example, 1136x640 gives 1.775 and so
 * 1, while 1024x768 gives 1.33 and so 0. A missing view or a non-positive height gives 0 instead
 * of dividing.
 */
#include "Tutorial/TKTACommon.h"

#include "engine2d.h"

namespace TillKeep {

int TKTACommon::getRatioType() {
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  if (view == nullptr) return 0;
  const engine2d::CCSize& size = view->getDesignResolutionSize();
  if (size.height <= 0.0f) return 0;
  const float ratio = size.width / size.height;
  return ratio >= 1.6f ? 1 : 0;
}

}  // namespace TillKeep
