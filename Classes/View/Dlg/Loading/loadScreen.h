#pragma once
// The loading popup shown while a world loads: a picture that covers the
// window, the "loading" words and a progress bar that jumps to 20 %, runs
// towards 98 % and fills when the popup closes.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKProgressBar;

class loadScreen : public GameUIFactory {
 public:
  static loadScreen* shared();

  loadScreen();
  ~loadScreen() override;

  virtual TKProgressBar* getProgressBar();
  virtual void setProgressBar(TKProgressBar* bar);

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The scale that makes the loading picture cover the window.
  float getFillScale() const { return m_fillScale; }
  engine2d::CCSprite* getLoadingPicture() const { return m_loadingSp; }

  /// The progress bar runs at this many percent a second.
  static constexpr float kBarSpeed = 300.0f;

 protected:
  static loadScreen* m_loadScreen;

 private:
  engine2d::CCLabelTTF* loadText = nullptr;
  engine2d::CCSprite* m_loadingSp = nullptr;
  TKProgressBar* m_progressBar = nullptr;
  float m_fillScale = 1.0f;
};

}  // namespace TillKeep
