#pragma once
// The feature guides' walking guide girl: a map object drawn by the "Girl"
// skeleton. States: 1 waiting, 2 walking, 14 greeting ("hello") and 15
// looking round ("look"); the two greetings play once and then run the
// callback given with them. While she walks her drawing order follows the
// map objects she passes.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKNpcSpinNode;
class TKPlayerNpc;

class TKTNpc : public TKIsoEntity {
 public:
  static TKTNpc* create();
  /// The map model the tutorials make for a guide character on (x, y): a
  /// visitor model ("ORDER_NPC") with the skin name and its idle placing.
  static TKPlayerNpc* guideModel(int x, int y, const std::string& skin);
  ~TKTNpc() override;

  bool init() override;
  void initSkin() override;
  void onEnterFrame() override;

  virtual std::string getNpcName() { return npcName; }
  virtual void setNpcName(std::string name) { npcName = std::move(name); }

  /// Keeps `callback` (retained) for the one-shot states 14 and 15, then
  /// plays the state; a state outside the table clears the state word and
  /// leaves the picture as it is.
  void setNPCState(int state, engine2d::CCCallFunc* callback);
  /// Lets go of the callback, disposes of the map object and takes it off
  /// the map.
  void removeNpc();

  const std::string& getNpcState() const { return npcState; }
  TKNpcSpinNode* getNpcNode() { return npcNode; }

 private:
  std::string npcName = "Girl";
  std::string npcState;
  TKNpcSpinNode* npcNode = nullptr;
  engine2d::CCCallFunc* stateCallback = nullptr;
};

}  // namespace TillKeep
