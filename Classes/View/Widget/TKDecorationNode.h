#pragma once
// Animated decorations and interactive service buildings.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKDecorationNode : public TKSkeletonNode {
 public:
  static TKDecorationNode* create();
  ~TKDecorationNode() override;
  bool init() override;

  /// Plays state 0..10 of the skeleton `name` (see the table in the source);
  /// the play-over flag is set when the animation completes (a looping one:
  /// its first loop), and the callback, when given, runs then once.
  void setState_Decoration(std::string name, int state, bool loop, engine2d::CCCallFunc* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  void playOverCallback(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                        spEvent* event, int loopCount);
  /// The skeleton's height, or 200 without skeleton or height.
  float getHeight();
  int getState() const { return m_state; }

 private:
  std::string m_name;
  int m_state = 0;
  engine2d::CCCallFunc* m_callback = nullptr;
};

}  // namespace TillKeep
