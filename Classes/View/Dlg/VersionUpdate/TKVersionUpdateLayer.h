#pragma once
// The prompt to install a newer version of the game: OK opens the game's
// store page (and the prompt stays), cancel closes it; closing tells the
// login activity queue that its "newVersion" entry is done.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKVersionUpdateLayer : public GameUIFactory {
 public:
  static TKVersionUpdateLayer* shared();

  TKVersionUpdateLayer();
  ~TKVersionUpdateLayer() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void onOkBtnclick(engine2d::CCObject* sender, unsigned int controlEvent);

  /// The store page of the game: an https link built from the settings
  /// list's store id (digits only); empty when there is no usable id.
  static std::string storePageUrl();

  engine2d::CCLabelTTF* getInfoLabel() const { return infoTF; }

 protected:
  static TKVersionUpdateLayer* m_pObjManager;

 private:
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLabelTTF* okText = nullptr;
  engine2d::CCLabelTTF* canelText = nullptr;
};

}  // namespace TillKeep
