#pragma once
// The game's one OK/cancel question: quit and give-up questions and server
// errors. A caller fills the shared dialog (text, button texts, type, the
// actions) and shows it through the popup manager:
//
//   TKConfirmLayer* confirm = TKConfirmLayer::shared();
//   confirm->setInfo(text);
//   confirm->setOkTextStr(ok);
//   confirm->setCancelTextStr(cancel);
//   confirm->setType(TKConfirmLayer::NORMAL);
//   confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(X::onYes)));
//   confirm->setCancelFunction(nullptr);
//   TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
//
// Filled again and shown while it is on screen, it draws the new question.
// The type "SERVER_ERROR" (any case) shows one wide OK button and the
// server-error picture; anything else both buttons. A button runs its action
// at most once and clears every action, so the next question starts empty.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmLayer : public GameUIFactory {
 public:
  static TKConfirmLayer* shared();
  /// Fills the shared dialog with the texts, the actions and the type, and
  /// shows it modally in `container`.
  static void showShared(const std::string& info, engine2d::CCCallFunc* okFunction,
                         engine2d::CCCallFunc* cancelFunction, const std::string& okText,
                         const std::string& cancelText, const std::string& type,
                         engine2d::CCCallFunc* closeFunction, engine2d::CCNode* container);

  static const char* const NORMAL;
  static const char* const SERVER_ERROR;
  static const char* const QUIT_GAME;

  TKConfirmLayer();
  ~TKConfirmLayer() override;

  virtual std::string getInfo();
  virtual void setInfo(std::string text);
  virtual std::string getOkTextStr();
  virtual void setOkTextStr(std::string text);
  virtual std::string getCancelTextStr();
  virtual void setCancelTextStr(std::string text);
  virtual std::string getType();
  virtual void setType(std::string type);
  /// The actions of the buttons and of closing (retained; null for none).
  virtual engine2d::CCCallFunc* getOkFunction();
  virtual void setOkFunction(engine2d::CCCallFunc* callback);
  virtual engine2d::CCCallFunc* getCancelFunction();
  virtual void setCancelFunction(engine2d::CCCallFunc* callback);
  virtual engine2d::CCCallFunc* getCloseFunction();
  virtual void setCloseFunction(engine2d::CCCallFunc* callback);

  bool init() override;
  void onActive() override;
  /// Asked again while on screen: draws the new texts and buttons.
  void onShownAgain() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;

  void onOkClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCancelClick(engine2d::CCObject* sender, unsigned int controlEvent);

  /// Tag of the server-error picture on the background.
  static constexpr int kErrorPictureTag = 100;

  engine2d::extension::CCControlButton* getOkButton() const { return okBtn; }
  engine2d::extension::CCControlButton* getCancelButton() const { return cancelBtn; }
  engine2d::CCLabelTTF* getInfoLabel() const { return infoTF; }
  engine2d::CCLabelTTF* getOkLabel() const { return okText; }
  engine2d::CCLabelTTF* getCancelLabel() const { return canelText; }
  engine2d::extension::CCScale9Sprite* getBackground() const { return confirmBg; }

 protected:
  static TKConfirmLayer* m_pObjManager;

 private:
  void initSkin();
  /// Runs `chosen` (may be null) after taking every action out and closing.
  void answer(engine2d::CCCallFunc* chosen);
  void clearFunctions();

  engine2d::extension::CCScale9Sprite* confirmBg = nullptr;
  engine2d::extension::CCScale9Sprite* m_subBg = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  engine2d::extension::CCControlButton* cancelBtn = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLabelTTF* okText = nullptr;
  engine2d::CCLabelTTF* canelText = nullptr;

  std::string m_info;
  std::string m_okTextStr;
  std::string m_cancelTextStr;
  std::string m_type;
  engine2d::CCCallFunc* m_okFunction = nullptr;
  engine2d::CCCallFunc* m_cancelFunction = nullptr;
  engine2d::CCCallFunc* m_closeFunction = nullptr;
  float m_okHomeX = 0.0f;
};

}  // namespace TillKeep
