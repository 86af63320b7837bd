#pragma once
// The order truck.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKTruckNode : public TKSkeletonNode {
 public:
  static TKTruckNode* create();
  bool init() override;
  /// Plays the state.
  virtual bool init(int state, bool loop);
  /// States 0-8 (see the source); false when a file of "Truck" is missing or
  /// nothing could be played.
  bool setState(int state, bool loop);
  /// The state played last.
  int getState() const { return m_state; }

 private:
  std::string m_fileName;
  int m_state = 0;
};

}  // namespace TillKeep
