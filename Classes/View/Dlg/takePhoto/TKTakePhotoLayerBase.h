/*
 * Base of the take-photo popup that keeps the nodes of its layout in protected fields and leaves
 * the close, take-photo and choose-photo clicks to subclasses. The four overrides take part in the
 * layout loader's binding of member names and selector names to this object.
 */
#pragma once
// The layout bindings of the take-photo dialog ("takePhoto.ccbi"): the close
// button, the three texts and the two source buttons.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKTakePhotoLayerBase : public TKPopup {
 public:
  ~TKTakePhotoLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  // Subclasses decide what each of the three clicks does, and the class cannot be instantiated
  // without them.
  virtual void onChoosePhotoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onTakePhotoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  // Only the close button and the info text have getters; subclasses read the other four nodes
  // directly.
  engine2d::extension::CCControlButton* getCloseBtn() const { return closeBtn; }
  engine2d::CCLabelTTF* getInfoTF() const { return infoTF; }

 protected:
  // Every node field starts null, so code that reads one before the layout sets it sees null.
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLabelTTF* m_takePhotoLb = nullptr;
  engine2d::CCLabelTTF* m_choosePhotoLb = nullptr;
  engine2d::extension::CCControlButton* m_takePhotoBtn = nullptr;
  engine2d::extension::CCControlButton* m_choosePhotoBtn = nullptr;
};

}  // namespace TillKeep
