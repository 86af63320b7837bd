#pragma once
// Pets and zoo animals: the animal's form as a prefix of every animation,
// rules by kind, a random order of idle variants, facing by direction, and a
// second entry point for staged scenes.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKPetNode : public TKSkeletonNode {
 public:
  static TKPetNode* create();
  ~TKPetNode() override;
  bool init() override;

  /// Plays prefix + the state's stem (1 "Walk", 2 "Sleep", 3 "Run", 4 "Eat",
  /// 5 "Idle" or an idle variant, 6 "Hungry", 7 "Mating", 8 "Born",
  /// 9 "Caress", 10 "Hungry_Lie", 11 "Hungry_Walk", 12 "Idle_1",
  /// 13 "Swimming", 14 "Float"). States 4, 5, 8 and 10 run the callback when
  /// they end; an idle-series kind reports after all four idle variants.
  void setState(std::string prefix, std::string kind, int state, bool loop,
                engine2d::CCCallFuncO* callback);
  /// Plays `animationName` as it stands on a new skeleton of `kind`; the
  /// callback runs at the end of each loop.
  void setScreenAnimtions(std::string kind, std::string animationName, bool loop,
                          engine2d::CCCallFuncO* callback);
  /// Faces left or right by the sign of the x scale.
  void setDirection(std::string direction);

  engine2d::CCRect getbox();
  /// The skeleton's extent, or 90 x 50 without one.
  float getWidth();
  float getHeight();

  bool isHorse();
  bool isPigRabit();
  bool needSpeSolve();
  /// Draws a new random order of the idle variants 1 to 4.
  void calIdleArr();

  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  void screenStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                        spEvent* event, int loopCount);

  const std::string& getPrefix() const { return m_prefix; }
  const std::string& getKind() const { return m_kind; }
  int getState() const { return m_state; }
  int getIdleIndex() const { return m_idleIndex; }
  const int* getIdleOrder() const { return m_idleArr; }

 private:
  bool isAlpaca() const;
  bool isChicken() const;
  void replaceCallback(engine2d::CCCallFuncO* callback);

  std::string m_prefix;
  std::string m_kind;
  int m_state = 3;
  int m_preState = 0;
  bool m_resetPending = false;
  bool m_loop = false;
  engine2d::CCCallFuncO* m_callback = nullptr;
  bool m_wait = false;
  int m_idleIndex = 0;
  int m_idleArr[4] = {1, 2, 3, 4};
};

}  // namespace TillKeep
