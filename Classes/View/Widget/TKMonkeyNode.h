#pragma once
// The monkey thief: appears, idles, is caught, sits in its cage or is
// driven away; its owner learns which state has ended.

#include <string>

#include "Ext/CCSafeObject.h"
#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKMonkeyNode : public TKSkeletonNode {
 public:
  static constexpr int IDLE = 1;
  static constexpr int APPEAR = 2;
  static constexpr int DISAPPEAR = 3;
  static constexpr int CATCH = 4;
  static constexpr int INCAGE = 5;
  static constexpr int DRIVEN = 6;

  static TKMonkeyNode* create();
  bool init() override;
  virtual engine2d::CCCallFuncO* getPlayCompleteFunc() const;
  virtual void setPlayCompleteFunc(engine2d::CCCallFuncO* func);

  /// Plays the state's animation; when it completes the play-complete
  /// function gets a CCInteger of the state.
  void setState(std::string fileName, int state, bool loop);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// Removes every child (the skeleton too).
  void dispose();

  /// The skeleton's extent, or 120 x 100 without one.
  float getWidth();
  float getHeight();

  int getState() const { return m_state; }

 private:
  std::string m_fileName;
  int m_state = APPEAR;
  engine2d::extension::CCSafeObject<engine2d::CCCallFuncO*> m_playCompleteFunc;
};

}  // namespace TillKeep
