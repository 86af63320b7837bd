#pragma once
// The player's message box: polls for new messages while the own farm is
// shown.

namespace TillKeep {

class TKMsgManager {
 public:
  static TKMsgManager* shared();
  void start();
  void stop();
};

}  // namespace TillKeep
