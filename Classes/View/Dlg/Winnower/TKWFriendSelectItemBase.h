/*
 * The base shared by friend cells. The layout loader fills the protected members by name, and the
 * single button's click goes to onSendBtnClick, which every subclass must define. Subclasses use
 * the members directly, while other code reaches the mark and the name label through the getters.
 * Members stay null until the layout binds them, so callers check for null.
 */
#pragma once
// The binding of a friend cell "winnowerFriendSelectItem.ccbi": its six
// members (each retained while held) and its button's callback.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKWFriendSelectItemBase : public TKCellBase {
 public:
  ~TKWFriendSelectItemBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // Unlike the other resolvers this one is not an override; it answers null for every name.
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  virtual void onSendBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  engine2d::CCSprite* getOkImg() const { return m_okImg; }
  engine2d::CCLabelTTF* getNameLabel() const { return m_name; }

 protected:
  // Field names match the strings that the binding compares against, so renaming one means
  // renaming both.
  engine2d::CCLayer* item = nullptr;
  engine2d::CCSprite* m_facebookFd = nullptr;
  engine2d::CCSprite* m_img = nullptr;
  engine2d::CCSprite* m_okImg = nullptr;
  engine2d::CCLabelTTF* m_name = nullptr;
  engine2d::extension::CCControlButton* m_sendBtn1 = nullptr;
};

}  // namespace TillKeep
