#pragma once
// The herding dog that plays in the seven-day reward's day-7 slot: the
// skeleton "sevenDog" and its animation of the same name.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class SevenDogNode : public TKSkeletonNode {
 public:
  static SevenDogNode* create();
  SevenDogNode();
  bool init() override;

  /// Plays "sevenDog" from the setup pose (looping when asked); without the
  /// skeleton's files the node stays empty.
  void setState(bool loop);

  const std::string& getSkeletonName() const { return m_name; }

 private:
  std::string m_name;
};

}  // namespace TillKeep
