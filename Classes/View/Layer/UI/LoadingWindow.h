#pragma once
// The "connecting" sign of the mask layer: a board, a turning flag under an
// icon and the text "Data_Loading_Desc".

#include "engine2d.h"

namespace TillKeep {

class LoadingWindow : public engine2d::CCNode {
 public:
  /// The flag turns this far every step...
  static constexpr float kStepDegrees = 45.0f;
  /// ...and steps this often, seconds: a full circle in 0.6 s.
  static constexpr float kStepSeconds = 0.075f;

  static LoadingWindow* create();
  bool init() override;
  void startLoadingAnimation();
  void stopLoadingAnimation();
  void updateAngle(float dt);
  engine2d::CCSprite* getFlag() { return m_flag; }

 private:
  engine2d::CCSprite* m_flag = nullptr;
};

}  // namespace TillKeep
