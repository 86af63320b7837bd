/*
 * Connects the nodes and button callbacks named in the friend cell's layout file to this class.
 * The loader passes each named node to onAssignCCBMemberVariable, which stores it in the field
 * with the same name. The loader asks onResolveCCBCCControlSelector for each button callback name
 * and gets back one of the two pure virtual click handlers. The destructor releases the stored
 * nodes. Menu-item and call-func names never resolve here.
 */
#include "View/Dlg/Friend/TKFriendCell2Base.h"

#include <string>

#include "Ext/webimage/TKUrlSprite.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// CC_SAFE_RELEASE skips members that were never bound and are still null, so a layout that omits
// some names is torn down without trouble.
TKFriendCell2Base::~TKFriendCell2Base() {
  CC_SAFE_RELEASE(userImage);
  CC_SAFE_RELEASE(gamefriendbg);
  CC_SAFE_RELEASE(gofriendBtn);
  CC_SAFE_RELEASE(gofacebookBtn);
  CC_SAFE_RELEASE(friendName);
  CC_SAFE_RELEASE(levelNum);
  CC_SAFE_RELEASE(startSpr);
  CC_SAFE_RELEASE(TipListSpr);
  CC_SAFE_RELEASE(friendInfoSp);
  CC_SAFE_RELEASE(alreadyVisitSpr);
}

bool TKFriendCell2Base::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Only assignments aimed at this cell are handled; returning false leaves the node for other
  // handlers.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// The stringified field name is the lookup key. Renaming a field therefore changes which layout
// name it binds to (for example TipListSpr must keep its capital T). A match binds the node and
// stops the search.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(userImage)
  TK_BIND(gamefriendbg)
  TK_BIND(gofriendBtn)
  TK_BIND(gofacebookBtn)
  TK_BIND(friendName)
  TK_BIND(levelNum)
  TK_BIND(startSpr)
  TK_BIND(TipListSpr)
  TK_BIND(friendInfoSp)
  TK_BIND(alreadyVisitSpr)
#undef TK_BIND
  return false;
}

SEL_CCControlHandler TKFriendCell2Base::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "OngofacebookClick") {
    // The selector points at a pure virtual method, so calls through it reach the subclass's
    // override.
    return cccontrol_selector(TKFriendCell2Base::OngofacebookClick);
  }
  if (selector == "OngofriendClick") return cccontrol_selector(TKFriendCell2Base::OngofriendClick);
  return nullptr;
}

// No menu items in this layout are bound to this class.
SEL_MenuHandler TKFriendCell2Base::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKFriendCell2Base::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

// A click on the game-friend entry does nothing unless a subclass overrides this.
void TKFriendCell2Base::onGameFriendClick(CCObject*, unsigned int) {}

}  // namespace TillKeep
