#pragma once
// One animal of the limited-time sale: the skeleton "<name>" playing
// "Big_Idle_4" (state 0) or "Big_Idle_2" (state 1).

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKLimitNode : public TKSkeletonNode {
 public:
  static TKLimitNode* create();
  bool init() override;

  /// Plays the state's animation on the skeleton `name` from its setup
  /// pose; without the skeleton's files the node stays empty.
  void setState(int state, std::string name, bool loop);

  int getState() const { return m_state; }
  const std::string& getName() const { return m_name; }
  /// The animation of a state: "Big_Idle_4", "Big_Idle_2", "" for others.
  static std::string animationOf(int state);

 private:
  std::string m_name;
  int m_state = 0;
};

}  // namespace TillKeep
