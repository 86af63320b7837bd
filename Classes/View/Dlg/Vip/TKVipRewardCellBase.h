#pragma once
// The layout bindings of a VIP box reward row: avatar, name, reward icon
// and count.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKVipRewardCellBase : public TKCellBase {
 public:
  ~TKVipRewardCellBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);

  /// The bound layout node of that name; null when none is bound.
  engine2d::CCNode* member(const std::string& name) const;

 protected:
  engine2d::CCLayer* item = nullptr;
  engine2d::extension::CCScale9Sprite* smallbg1 = nullptr;
  engine2d::CCSprite* rewardSp = nullptr;
  engine2d::CCSprite* userPicSp = nullptr;
  engine2d::CCLabelTTF* rewardTF = nullptr;
  engine2d::CCLabelTTF* userNameTF = nullptr;
  engine2d::CCLabelTTF* boxLevelLb = nullptr;
};

}  // namespace TillKeep
