#pragma once
// Shows the photo of an album slot; on the own farm it makes the photo the
// head image ("UserAlbumCmd" "setIcon") or deletes it ("delete").

#include "View/Dlg/editPhoto/TKEditPhotoLayerBase.h"

namespace TillKeep {

class TKEditPhotoLayer : public TKEditPhotoLayerBase {
 public:
  static constexpr int kPopupTag = 2488;

  static TKEditPhotoLayer* shared();

  TKEditPhotoLayer();
  ~TKEditPhotoLayer() override;

  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onChosenBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onDelImgBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  virtual int getSelectedIdx() const { return m_selectedIdx; }
  virtual void setSelectedIdx(int slot) { m_selectedIdx = slot; }

  void onMyHeadImgLoaded(engine2d::CCObject* object);
  void onChangeHeadImg(engine2d::CCObject* result);
  void onDeleteHeadImg(engine2d::CCObject* result);

 private:
  void sendAlbum(const char* action, engine2d::SEL_CallFuncO success);

  int m_selectedIdx = -1;
};

}  // namespace TillKeep
