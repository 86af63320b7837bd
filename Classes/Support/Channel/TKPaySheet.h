#pragma once
// The local store's payment sheet: a dialog of its own (the confirmation
// dialog's layout) naming the price and what it buys. It answers exactly
// once: "pay" from its OK button; "cancel" from its cancel button or from
// being closed any other way (another dialog taking its place, the back
// key), so a purchase never waits on a sheet that is gone. Other dialogs
// never reconfigure it.
//
//   TKPaySheet* sheet = TKPaySheet::create(text, onPay, onCancel);
//   TKPopupManager::shared()->showPopup(sheet, true, nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKPaySheet : public GameUIFactory {
 public:
  /// An autoreleased sheet asking `text`; `pay` and `cancel` are retained
  /// until one of them has run.
  static TKPaySheet* create(const std::string& text, engine2d::CCCallFunc* pay,
                            engine2d::CCCallFunc* cancel);
  ~TKPaySheet() override;

  const std::string& getInfo() const { return m_info; }
  /// The label showing the text once the layout is loaded (null before).
  engine2d::CCLabelTTF* getInfoLabel() const { return m_infoLabel; }
  /// Whether the sheet has answered.
  bool hasAnswered() const { return m_pay == nullptr && m_cancel == nullptr; }

  void onOkClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCancelClick(engine2d::CCObject* sender, unsigned int controlEvent);

  void onActive() override;
  void onClose() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Popup tag (and z-order) of the sheet.
  static constexpr int kTag = 2412;

 private:
  TKPaySheet();
  /// Takes both answers out, closes the sheet, then runs `pay` or `cancel`.
  void answer(bool pay);

  std::string m_info;
  engine2d::CCCallFunc* m_pay = nullptr;
  engine2d::CCCallFunc* m_cancel = nullptr;
  engine2d::CCLabelTTF* m_infoLabel = nullptr;
  engine2d::CCLabelTTF* m_okLabel = nullptr;
  engine2d::CCLabelTTF* m_cancelLabel = nullptr;
};

}  // namespace TillKeep
