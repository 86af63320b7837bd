#pragma once
// The question before cash is spent. Its check box turns the question (and
// the two-tap confirm buttons) off for good; needConfirm() tells whether
// the player still wants to be asked.

#include <string>

#include "View/Dlg/Confirm/TKConfirmCashLayerBase.h"

namespace TillKeep {

class TKConfirmCashLayer : public TKConfirmCashLayerBase {
 public:
  static TKConfirmCashLayer* shared();
  /// True while the persisted confirm-cash setting is not 0.
  static bool needConfirm();

  TKConfirmCashLayer();
  ~TKConfirmCashLayer() override;

  virtual engine2d::CCCallFunc* getOkFunction();
  virtual void setOkFunction(engine2d::CCCallFunc* callback);
  virtual engine2d::CCCallFunc* getCancelFunction();
  virtual void setCancelFunction(engine2d::CCCallFunc* callback);
  virtual engine2d::CCCallFunc* getCloseFunction();
  virtual void setCloseFunction(engine2d::CCCallFunc* callback);
  virtual std::string getInfo();
  virtual void setInfo(std::string text);
  /// A tap counter that rows spending cash without a confirm button share.
  virtual int getclickTimes();
  virtual void setclickTimes(int times);

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onCancelClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onCheckBoxClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onOkClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

 protected:
  static TKConfirmCashLayer* m_pObjManager;

 private:
  void answer(engine2d::CCCallFunc* chosen);
  void clearFunctions();

  engine2d::CCCallFunc* m_okFunction = nullptr;
  engine2d::CCCallFunc* m_cancelFunction = nullptr;
  engine2d::CCCallFunc* m_closeFunction = nullptr;
  std::string m_info;
  int m_clickTimes = 0;
};

}  // namespace TillKeep
