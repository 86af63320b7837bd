/*
 * Declares the layout base of the edit-photo dialog: four node fields filled by name while the
 * layout loads and released in the destructor, the resolver hooks the reader calls, and three pure
 * handlers the derived dialog implements. It has no getters; the derived class uses the protected
 * fields directly.
 */
#pragma once
// The layout bindings of the edit-photo dialog ("editPhoto.ccbi"): the close
// button, the make-icon and delete buttons and the photo.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKEditPhotoLayerBase : public TKPopup {
 public:
  ~TKEditPhotoLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  virtual void onChosenBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onDelImgBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

 protected:
  // Its visibility also decides whether the derived dialog claims touches.
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_chosenBtn = nullptr;
  engine2d::extension::CCControlButton* m_deleteImgBtn = nullptr;
  // The derived dialog swaps this to the loaded photo's frame.
  engine2d::CCSprite* m_portraitSp = nullptr;
};

}  // namespace TillKeep
