#pragma once
// The windmill's repair popup, in front of the windmill's friend help while
// the player cannot use it yet. Mode 0 (repair by friends): the social
// network is not connected; its button logs in and binds the account, and
// the time left of the activity counts down. Mode 1 (free windmill): the
// windmill lies in storage; its button opens the shop at the windmill.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKWinnowerRepairPopup : public GameUIFactory {
 public:
  /// The popup, made on first use.
  static TKWinnowerRepairPopup* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  TKWinnowerRepairPopup();
  ~TKWinnowerRepairPopup() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  /// Once a second while shown: the time left of the activity.
  void onGameTick() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual int getType() { return m_type; }
  virtual void setType(int type) { m_type = type; }

  /// The social-network login's result: the account is bound with it.
  void onFBConnectResultNotified(engine2d::CCObject* result);
  /// The binding's reply: codes 1 and 2 store the game user id and close,
  /// 3 and 4 store it and log in again; any other changes nothing.
  void onBindFacebook(engine2d::CCObject* reply);

  void onCloseBtn(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onFbBtn(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);

  engine2d::CCLabelTTF* getTitleLabel() const { return m_title; }
  engine2d::CCLabelTTF* getInfoLabel() const { return m_info; }
  engine2d::CCLabelTTF* getBtnInfoLabel() const { return m_btnInfo; }
  engine2d::CCLabelTTF* getTimeInfoLabel() const { return m_timeInfo; }

 private:
  static TKWinnowerRepairPopup* s_instance;
  int m_type = 0;
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_info = nullptr;
  engine2d::CCLabelTTF* m_btnInfo = nullptr;
  engine2d::CCLabelTTF* m_timeInfo = nullptr;
};

}  // namespace TillKeep
