/*
 * Implements the board base's layout hooks. Names from the layout are matched against fixed
 * strings to fill the member pointers and to pick the control handlers, and the destructor
 * releases every such pointer.
 */
#include "View/Dlg/Jigsaw/TKJigsawDlgBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKJigsawDlgBase::~TKJigsawDlgBase() {
  // The list must name every bound member, stars included, so that each binding is matched by one
  // release. CC_SAFE_RELEASE skips members the layout never set.
  for (CCObject* node : std::initializer_list<CCObject*>{
           itemLayer, titleLb, boxlayer, compleLb, trainiglb, tipLb2, tipLb3, tipLb4, m_nodeLayer,
           pageLb, liftbtn, rightbtn, closedbtn, receivebtn, restbtn, tipLayer, tipLb5, tipLb6,
           askbtn, start[0], start[1], start[2], start[3], start[4], tipComLb, tipLb7, tipLb8,
           tutorialSpr, tutorialsLayer, animMessageLayer, restNeedPointLb, restTextLb,
           restTextLayer, trainigLayer, trainigProLb, trainigProCnt, stepNumberLb}) {
    CC_SAFE_RELEASE(node);
  }
}

bool TKJigsawDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  // Returning false for nodes meant for another owner, or for unnamed ones, leaves them to other
  // handlers.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
// #member turns the field name into the string, so the layout name must be spelled exactly like
// the field, e.g. "tipLb2".
#define TK_BIND(member) \
  if (n == #member) return bindTypedMember(member, node)
  TK_BIND(itemLayer);
  TK_BIND(titleLb);
  TK_BIND(boxlayer);
  TK_BIND(compleLb);
  TK_BIND(trainiglb);
  TK_BIND(tipLb2);
  TK_BIND(tipLb3);
  TK_BIND(tipLb4);
  TK_BIND(m_nodeLayer);
  TK_BIND(pageLb);
  TK_BIND(liftbtn);
  TK_BIND(rightbtn);
  TK_BIND(closedbtn);
  TK_BIND(receivebtn);
  TK_BIND(restbtn);
  TK_BIND(tipLayer);
  TK_BIND(tipLb5);
  TK_BIND(tipLb6);
  TK_BIND(askbtn);
  TK_BIND(tipComLb);
  TK_BIND(tipLb7);
  TK_BIND(tipLb8);
  TK_BIND(tutorialSpr);
  TK_BIND(tutorialsLayer);
  TK_BIND(animMessageLayer);
  TK_BIND(restNeedPointLb);
  TK_BIND(restTextLb);
  TK_BIND(restTextLayer);
  TK_BIND(trainigLayer);
  TK_BIND(trainigProLb);
  TK_BIND(trainigProCnt);
  TK_BIND(stepNumberLb);
#undef TK_BIND
  // The stars are named start1..start5 in the layout: i = 0 checks "start1" and binds start[0].
  for (int i = 0; i < 5; ++i) {
    if (n == "start" + std::to_string(i + 1)) return bindTypedMember(start[i], node);
  }
  return false;
}

SEL_CCControlHandler TKJigsawDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // The layout's "onClosedClick" goes to onCloseBtnClick; the other five names match their
  // handlers.
  if (n == "onClosedClick") return cccontrol_selector(TKJigsawDlgBase::onCloseBtnClick);
  if (n == "onLiftClick") return cccontrol_selector(TKJigsawDlgBase::onLiftClick);
  if (n == "onRightClick") return cccontrol_selector(TKJigsawDlgBase::onRightClick);
  if (n == "onRestClick") return cccontrol_selector(TKJigsawDlgBase::onRestClick);
  if (n == "onReceiveClick") return cccontrol_selector(TKJigsawDlgBase::onReceiveClick);
  if (n == "onAskClick") return cccontrol_selector(TKJigsawDlgBase::onAskClick);
  return nullptr;
}

// This resolver and the next return null for every name, because the board binds no menu items or
// call-func callbacks.
SEL_MenuHandler TKJigsawDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKJigsawDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
