#pragma once
// The help and feedback dialog. Two tabs: the frequently asked questions in
// a web page inside the dialog, and, on the Google Play and iOS channels, a
// problem-report form (one of four kinds, an e-mail address checked by a
// POSIX extended regular expression, a description) sent as a support
// ticket; on every other channel a page with the support contacts instead.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace engine2d {
namespace extension {
class CCWebView;
}
}  // namespace engine2d

namespace TillKeep {

class TKHelpLayer : public GameUIFactory, public engine2d::extension::CCEditBoxDelegate {
 public:
  /// The example address the e-mail box shows while empty.
  static constexpr const char* kEmailPlaceholder = "name@example.com";
  static constexpr int kEmailBoxTag = 100;
  static constexpr int kDescriptionBoxTag = 101;

  static TKHelpLayer* shared();
  void purgePopup() override;

  bool init() override;
  void onShowCompleted() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

  void onProBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onFaqBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onAgreeClick(engine2d::CCObject* sender, unsigned int event);
  void onCheckBoxClicked(engine2d::CCObject* sender, unsigned int event);

  /// A floating hint: up by 30 points in 1 s, then faded out in 1 s.
  void fontAction(engine2d::CCNode* node);
  /// Shows the tick of kind `index` only.
  void setCheckMarkVisible(int index);

  /// Whether `email` holds an address (unanchored match) and is not the
  /// placeholder.
  static bool isValidEmail(const std::string& email);

  int getCurrentTab() const { return m_currentTab; }
  int getSelectedKind() const { return m_selectedKind; }
  const std::string& getSelectedKindText() const { return m_selectedKindText; }
  engine2d::extension::CCWebView* getFaqView() const { return m_faqView; }
  engine2d::extension::CCEditBox* getEmailBox();
  engine2d::extension::CCEditBox* getDescriptionBox();
  /// A layout member by name (tests), or null.
  engine2d::CCNode* member(const std::string& name);
  /// The last hint label added to the form, or null.
  engine2d::CCLabelTTF* getLastHint() const { return m_lastHint; }

 private:
  TKHelpLayer();
  ~TKHelpLayer() override;
  void setQueText();
  void setCnInfo();
  void setEditBox();
  void setTabBackgrounds(bool problemSelected);
  void hint(const char* key);
  void dropFaqView();

  int m_currentTab = 0;
  int m_selectedKind = 0;
  std::string m_selectedKindText;
  std::string m_kinds[4];
  engine2d::CCArray* m_checkMarks = nullptr;  // retained
  engine2d::extension::CCWebView* m_faqView = nullptr;
  engine2d::CCLabelTTF* m_lastHint = nullptr;

  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::extension::CCControlButton* proBtn = nullptr;
  engine2d::extension::CCControlButton* faqBtn = nullptr;
  engine2d::CCLayer* problemLayer = nullptr;
  engine2d::CCLayer* faqLayer = nullptr;
  engine2d::CCLayer* cnInfoLayer = nullptr;
  engine2d::CCLabelTTF* mailTxt = nullptr;
  engine2d::CCLabelTTF* quetionTxt[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::extension::CCControlButton* checkBoxBtn[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::CCSprite* checkMarkSp[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::extension::CCScale9Sprite* emailSp = nullptr;
  engine2d::extension::CCScale9Sprite* sbg = nullptr;
  engine2d::CCLabelTTF* emailTF = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  engine2d::CCLabelTTF* cnInfoTxt = nullptr;
  engine2d::CCLabelTTF* cnQQTxt = nullptr;
  engine2d::CCLabelTTF* cnTelTxt = nullptr;
};

}  // namespace TillKeep
