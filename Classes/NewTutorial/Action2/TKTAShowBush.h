#pragma once
// "showBush:Come": the neighbour walks in from the bushes (the map locked
// while he walks) and tells the tutorial ("BushCome"); "showBush:Exit": he
// walks out and leaves the map.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowBush : public TKTAction {
 public:
  static TKTAShowBush* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;
  /// The end of the walk in.
  void postNotify();
  /// The end of the walk out.
  void removeNpc();

 private:
  std::string lastArgs;
  std::string command;
  std::string npcName = "Bush";
};

}  // namespace TillKeep
