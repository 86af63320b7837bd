#pragma once
// The layout bindings of a VIP card: the card as a button, its prices
// (plain or discounted), days, purchases left and price icons.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKVipCardCellBase : public TKCellBase {
 public:
  ~TKVipCardCellBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  virtual void onImageBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  /// The bound layout node of that name; null when none is bound.
  engine2d::CCNode* member(const std::string& name) const;

 protected:
  engine2d::extension::CCControlButton* imageBtn1 = nullptr;
  engine2d::CCLayer* m_cellLayer = nullptr;
  engine2d::CCNode* buyNode = nullptr;
  engine2d::CCLabelTTF* buyTF = nullptr;
  engine2d::CCNode* specBuyNode = nullptr;
  engine2d::CCLabelTTF* specCurBuyTF = nullptr;
  engine2d::CCLabelTTF* specRawBuyTF = nullptr;
  engine2d::CCSprite* specTipSp = nullptr;
  engine2d::CCLabelTTF* specTipTF = nullptr;
  engine2d::CCLabelTTF* dayTF = nullptr;
  engine2d::CCLabelTTF* maxBuyTF = nullptr;
  engine2d::CCSprite* costiconSp = nullptr;
  engine2d::CCSprite* dollarSp = nullptr;
};

}  // namespace TillKeep
