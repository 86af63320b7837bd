/*
 * Binds and releases the nodes of the friend bar's base. The layout loader calls
 * onAssignCCBMemberVariable once for each named node, and each match is retained in the member
 * with the same name through bindRetainedMember. The destructor drops those references again. A
 * node meant for another target, or a name not listed here, is refused so the loader can look
 * elsewhere.
 */
#include "View/Dlg/Friend/TKFriendLayer2Base.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// CC_SAFE_RELEASE skips null, so members the layout never named cost nothing here. This list must
// name every member that TK_BIND can bind; a member bound below but missing here would keep its
// reference after the bar is gone.
TKFriendLayer2Base::~TKFriendLayer2Base() {
  CC_SAFE_RELEASE(bgFriendDlg);
  CC_SAFE_RELEASE(bgTwoFriendDlg);
  CC_SAFE_RELEASE(friendcellbg);
  CC_SAFE_RELEASE(nearbg);
  CC_SAFE_RELEASE(addFriendBtn);
  CC_SAFE_RELEASE(emptybtn);
  CC_SAFE_RELEASE(tabBtn1);
  CC_SAFE_RELEASE(tabBtn2);
  CC_SAFE_RELEASE(tabBtn3);
  CC_SAFE_RELEASE(nearbyBtn);
  CC_SAFE_RELEASE(m_selectSexBtn);
  CC_SAFE_RELEASE(m_allBtn);
  CC_SAFE_RELEASE(m_maleBtn);
  CC_SAFE_RELEASE(m_femaleBtn);
  CC_SAFE_RELEASE(friendLayer);
  CC_SAFE_RELEASE(friendCellListLayer);
  CC_SAFE_RELEASE(friendCellNearListLayer);
  CC_SAFE_RELEASE(loadLayer);
  CC_SAFE_RELEASE(helpLayer);
  CC_SAFE_RELEASE(followerLayer);
  CC_SAFE_RELEASE(selectSexLayer);
  CC_SAFE_RELEASE(selectSexLayer2);
  CC_SAFE_RELEASE(followerNum);
  CC_SAFE_RELEASE(followerNumlab);
  CC_SAFE_RELEASE(followerPeople);
  CC_SAFE_RELEASE(needHelpPeople);
  CC_SAFE_RELEASE(unfindNearLb);
  CC_SAFE_RELEASE(m_genderImg);
  CC_SAFE_RELEASE(m_triangleImg);
  CC_SAFE_RELEASE(messageTipSpr);
}

bool TKFriendLayer2Base::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  // Returning false tells the loader the name was not taken here, so nodes addressed to any other
  // target are left untouched.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// TK_BIND compares the name with the member's own spelling (#member), so a member renamed in code
// must also be renamed in the layout. The first match binds and returns at once.
#define TK_BIND(member)            \
  if (name == #member) {           \
    bindRetainedMember(member, node); \
    return true;                   \
  }
  TK_BIND(bgFriendDlg)
  TK_BIND(bgTwoFriendDlg)
  TK_BIND(friendcellbg)
  TK_BIND(nearbg)
  TK_BIND(addFriendBtn)
  TK_BIND(emptybtn)
  TK_BIND(tabBtn1)
  TK_BIND(tabBtn2)
  TK_BIND(tabBtn3)
  TK_BIND(nearbyBtn)
  TK_BIND(m_selectSexBtn)
  TK_BIND(m_allBtn)
  TK_BIND(m_maleBtn)
  TK_BIND(m_femaleBtn)
  TK_BIND(friendLayer)
  TK_BIND(friendCellListLayer)
  TK_BIND(friendCellNearListLayer)
  TK_BIND(loadLayer)
  TK_BIND(helpLayer)
  TK_BIND(followerLayer)
  TK_BIND(selectSexLayer)
  TK_BIND(selectSexLayer2)
  TK_BIND(followerNum)
  TK_BIND(followerNumlab)
  TK_BIND(followerPeople)
  TK_BIND(needHelpPeople)
  TK_BIND(unfindNearLb)
  TK_BIND(m_genderImg)
  TK_BIND(m_triangleImg)
  TK_BIND(messageTipSpr)
#undef TK_BIND
  return false;
}

// The layout's call-func callbacks are never resolved for this bar: every name gets null.
SEL_CallFuncN TKFriendLayer2Base::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
