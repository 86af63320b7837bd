/*
 * Binds the card layout's named nodes to this cell's fields and its one button to the subclass's
 * tap handler. onAssignCCBMemberVariable() retains each node it binds and the destructor releases
 * all thirteen. member() looks the same thirteen names up at run time. A name outside the list is
 * refused.
 */
#include "View/Dlg/Vip/TKVipCardCellBase.h"

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKVipCardCellBase::~TKVipCardCellBase() {
  // These releases pair with the retains taken at binding; CC_SAFE_RELEASE skips fields that were
  // never bound.
  CC_SAFE_RELEASE(imageBtn1);
  CC_SAFE_RELEASE(m_cellLayer);
  CC_SAFE_RELEASE(buyNode);
  CC_SAFE_RELEASE(buyTF);
  CC_SAFE_RELEASE(specBuyNode);
  CC_SAFE_RELEASE(specCurBuyTF);
  CC_SAFE_RELEASE(specRawBuyTF);
  CC_SAFE_RELEASE(specTipSp);
  CC_SAFE_RELEASE(specTipTF);
  CC_SAFE_RELEASE(dayTF);
  CC_SAFE_RELEASE(maxBuyTF);
  CC_SAFE_RELEASE(costiconSp);
  CC_SAFE_RELEASE(dollarSp);
}

bool TKVipCardCellBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  // Nodes meant for another owner, or that come without a name, are not bound here.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "imageBtn1") {
    bindRetainedMember(imageBtn1, node);
    return true;
  }
  if (name == "m_cellLayer") {
    bindRetainedMember(m_cellLayer, node);
    return true;
  }
  if (name == "buyNode") {
    bindRetainedMember(buyNode, node);
    return true;
  }
  if (name == "buyTF") {
    bindRetainedMember(buyTF, node);
    return true;
  }
  if (name == "specBuyNode") {
    bindRetainedMember(specBuyNode, node);
    return true;
  }
  if (name == "specCurBuyTF") {
    bindRetainedMember(specCurBuyTF, node);
    return true;
  }
  if (name == "specRawBuyTF") {
    bindRetainedMember(specRawBuyTF, node);
    return true;
  }
  if (name == "specTipSp") {
    bindRetainedMember(specTipSp, node);
    return true;
  }
  if (name == "specTipTF") {
    bindRetainedMember(specTipTF, node);
    return true;
  }
  if (name == "dayTF") {
    bindRetainedMember(dayTF, node);
    return true;
  }
  if (name == "maxBuyTF") {
    bindRetainedMember(maxBuyTF, node);
    return true;
  }
  if (name == "costiconSp") {
    bindRetainedMember(costiconSp, node);
    return true;
  }
  if (name == "dollarSp") {
    bindRetainedMember(dollarSp, node);
    return true;
  }
  return false;
}

// Returns the field as stored, with no retain of its own.
CCNode* TKVipCardCellBase::member(const std::string& name) const {
  if (name == "imageBtn1") return imageBtn1;
  if (name == "m_cellLayer") return m_cellLayer;
  if (name == "buyNode") return buyNode;
  if (name == "buyTF") return buyTF;
  if (name == "specBuyNode") return specBuyNode;
  if (name == "specCurBuyTF") return specCurBuyTF;
  if (name == "specRawBuyTF") return specRawBuyTF;
  if (name == "specTipSp") return specTipSp;
  if (name == "specTipTF") return specTipTF;
  if (name == "dayTF") return dayTF;
  if (name == "maxBuyTF") return maxBuyTF;
  if (name == "costiconSp") return costiconSp;
  if (name == "dollarSp") return dollarSp;
  return nullptr;
}

SEL_CCControlHandler TKVipCardCellBase::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // onImageBtnClick is pure virtual here, so the call through this pointer reaches the subclass's
  // override.
  if (selector == "onImageBtn") return cccontrol_selector(TKVipCardCellBase::onImageBtnClick);
  return nullptr;
}

// This cell resolves no menu item or call-func selectors, so both lookups return null.
SEL_MenuHandler TKVipCardCellBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CallFuncN TKVipCardCellBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) { return nullptr; }

}  // namespace TillKeep
