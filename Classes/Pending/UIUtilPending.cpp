// Inactive stand-in of the layer-stack and label helpers until they land:
// there are no containers, and labels are left as they are. Says so once.
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {
void notBuiltYet() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    CCLog("UIUtil: not built yet; no containers, labels not fitted");
  }
}
}  // namespace

CCNode* UIUtil::getContainerByTag(int) {
  notBuiltYet();
  return nullptr;
}
void UIUtil::addChildToLayer(int, CCNode*, int, int) { notBuiltYet(); }
void UIUtil::removeChildFromLayer(int, int) { notBuiltYet(); }
void UIUtil::removePopupChildren(bool, bool) {}
void UIUtil::fitLabelText(CCLabelTTF*, std::string, bool) { notBuiltYet(); }
void UIUtil::fitlabelForHeight(CCLabelTTF*, std::string) { notBuiltYet(); }
void UIUtil::embedStroke(CCNode*, const char*, ccColor3B) { notBuiltYet(); }
void UIUtil::standardLabelTTF(CCLabelTTF*, const char*, ccColor3B) { notBuiltYet(); }

}  // namespace TillKeep
