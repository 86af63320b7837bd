#pragma once
// The peddlers who visit the own farm.

namespace TillKeep {

class TKPeddlersManager {
 public:
  static TKPeddlersManager* shared();
  void start();
  void stop();
};

}  // namespace TillKeep
