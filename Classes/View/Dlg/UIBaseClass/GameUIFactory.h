#pragma once
// The popup base made concrete for the dialogs written by hand: every hook
// has an empty body, a window type (1 modal, other values not), a standard
// close-button handler and readCcbiFile(), which loads a layout as a page
// into any container and shows it at once, outside the popup manager.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class GameUIFactory : public TKPopup {
 public:
  GameUIFactory();

  void initialize() override;
  void purgePopup() override;
  void onGameTick() override;
  void onEnterFrame() override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual int getWindowType();
  virtual void setWindowType(int type);

  /// Loads `ccbFile` into `container` under `tag` (inside a backdrop when
  /// `windowType` is 1) and shows it; `className` is not used.
  void readCcbiFile(const char* ccbFile, const char* className, engine2d::CCNode* container,
                    int tag, int windowType, bool clearOthers);
  /// The handler layouts bind to their close button: close().
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent);

  using TKPopup::readCcbiFile;

 private:
  int m_windowType = 1;
};

}  // namespace TillKeep
