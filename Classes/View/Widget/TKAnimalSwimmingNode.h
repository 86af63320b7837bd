#pragma once
// A zoo animal swimming in the pool (skeleton "Swimming").

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKAnimalSwimmingNode : public TKSkeletonNode {
 public:
  static TKAnimalSwimmingNode* create();
  /// "Laps" as it stands, any other first text as first + "_" + second;
  /// always looping.
  void setState(const char* first, const char* second);
};

}  // namespace TillKeep
