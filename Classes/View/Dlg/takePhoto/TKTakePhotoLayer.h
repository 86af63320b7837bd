#pragma once
// Takes a new head photo for an empty album slot: the player picks a picture
// (the desktop's file chooser, or a path typed into the dialog where there is
// none); the 90 x 90 copy is uploaded with "user/UploadPhotoCN" into the slot.

#include <string>

#include "View/Dlg/takePhoto/TKTakePhotoLayerBase.h"
#include "extensions.h"

namespace TillKeep {

class TKTakePhotoLayer : public TKTakePhotoLayerBase,
                         public engine2d::extension::CCEditBoxDelegate {
 public:
  static constexpr int kPopupTag = 2487;
  static constexpr int kPathBoxTag = 30;

  static TKTakePhotoLayer* shared();

  TKTakePhotoLayer();
  ~TKTakePhotoLayer() override;

  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onChoosePhotoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onTakePhotoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

  virtual int getSelectedIdx() const { return m_selectedIdx; }
  virtual void setSelectedIdx(int slot) { m_selectedIdx = slot; }

  /// A picked photo's file arrived: uploads it into the selected slot when it
  /// is the file the picker writes for that slot.
  void onUserHeadNotified(engine2d::CCObject* object);
  void onLoadHeadImg(engine2d::CCObject* result);
  void onLoadHeadImgFail(engine2d::CCObject* result);

  /// The path field shown where the desktop has no file chooser; null
  /// otherwise.
  engine2d::extension::CCEditBox* getPathBox() const { return m_pathBox; }

 private:
  /// Both ways in: analytics, buttons off, observe the picker, open it.
  void startPicker(int source);
  void showPathBox();

  int m_selectedIdx = -1;
  engine2d::extension::CCEditBox* m_pathBox = nullptr;
};

}  // namespace TillKeep
