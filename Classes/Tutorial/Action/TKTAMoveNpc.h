#pragma once
// "moveNpc:Girl,<path>": makes the feature guides' walking guide girl (the
// first time) and walks her along a named path (or to the building of an
// item id); the exit paths take her off the map. Arrivals are reported by
// the path walker; the same walk may be asked again once it has arrived.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTNpc;

class TKTAMoveNpc : public TKTAction {
 public:
  static TKTAMoveNpc* create();
  TKTAMoveNpc();
  ~TKTAMoveNpc() override;
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  /// Observer of "TKTAMoveNpcNOTIFY": the walk asked for has arrived.
  void receiveMsg(engine2d::CCObject* object);
  void moveToSpeDesCallBack();
  void exitScence();
  void removeNpc();

  TKTNpc* getNpc() { return npc; }
  const std::string& getPathName() const { return pathName; }

 private:
  std::string lastArgs;
  std::string npcName;
  std::string pathName;
  TKTNpc* npc = nullptr;
};

}  // namespace TillKeep
