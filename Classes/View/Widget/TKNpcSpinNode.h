#pragma once
// The characters that visit the farm (the peddler, the guide girl, the
// showman, the delivery truck, ...), each with its own skeleton file.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKNpcSpinNode : public TKSkeletonNode {
 public:
  static TKNpcSpinNode* create();
  ~TKNpcSpinNode() override;
  bool init() override;
  /// Keeps the name and the callback, then plays the state.
  virtual bool init(std::string name, int state, bool loop, engine2d::CCCallFunc* callback);

  /// Plays the state's animation (the peddler's sale form while a sale is
  /// on); false when a skeleton file is missing.
  bool setState(int state, bool loop);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

  /// 70 x 120 for "Girl", else the skeleton's extent (0 without one).
  float getWidth();
  float getHeight();

  const std::string& getName() const { return m_name; }
  int getState() const { return m_state; }

 private:
  static bool saleIsOn();

  std::string m_name;
  int m_state = 0;
  engine2d::CCCallFunc* m_callback = nullptr;
  bool m_wait = false;
};

}  // namespace TillKeep
