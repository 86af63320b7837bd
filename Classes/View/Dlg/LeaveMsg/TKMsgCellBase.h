/*
 * Declares an abstract table cell whose protected layers are filled when "msgCell.ccbi" is read
 * and stay null for any name the layout lacks. A derived cell must define the delete, visit and
 * reply handlers, because the control lookup points at these pure virtuals. Its getters expose the
 * layers for code outside the cell.
 */
#pragma once
// The binding of the message cell's layout "msgCell.ccbi": its five look
// layers (retained while bound) and its three button callbacks.

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

// Abstract: it cannot be created until all three handlers are defined.
class TKMsgCellBase : public TKCellBase {
 public:
  ~TKMsgCellBase() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // Declared virtual here rather than marked override.
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);

  // This is bound to "ongofriendClick".
  virtual void ongofriendClick(engine2d::CCObject* sender, unsigned int event) = 0;
  // This is bound to "onDelBtnClick".
  virtual void onDelBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  // This is bound to the layout name "onToReplyBtn".
  virtual void onToReplyClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::CCLayer* getNormalMsgLayer() const { return m_normalMsgLayer; }
  engine2d::CCLayer* getPrivateMsgLayer() const { return m_privateMsgLayer; }
  engine2d::CCLayer* getReplyMsgLayer() const { return m_replyMsgLayer; }
  engine2d::CCLayer* getCanSeeLayer() const { return m_canSeeLayer; }
  engine2d::CCLayer* getCannotSeeLayer() const { return m_cannotSeeLayer; }

 protected:
  // The look for other players' public messages.
  engine2d::CCLayer* m_normalMsgLayer = nullptr;
  // The look for private messages; it holds the time label at tag 3.
  engine2d::CCLayer* m_privateMsgLayer = nullptr;
  // The look for messages by the farm's owner.
  engine2d::CCLayer* m_replyMsgLayer = nullptr;
  // Shown in the private look when the message text can be seen.
  engine2d::CCLayer* m_canSeeLayer = nullptr;
  // Shown in the private look in place of the text when it is withheld.
  engine2d::CCLayer* m_cannotSeeLayer = nullptr;
};

}  // namespace TillKeep
