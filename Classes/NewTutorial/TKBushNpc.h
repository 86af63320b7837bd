#pragma once
// The neighbour who comes out of the bushes in the newbie tutorial ("Bush"):
// 0 walking, 1 waiting. A tap on him takes the tutorial's arrow away and
// tells the tutorial ("BushIsClicked").

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKBushNode;

class TKBushNpc : public TKIsoEntity {
 public:
  /// Item id of his map model.
  static const int kItemId = 3;

  static TKBushNpc* create();
  /// The first map object of item id 3 on the stage, when it is him.
  static TKBushNpc* onMap();
  ~TKBushNpc() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int x, int y) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onEnterFrame() override;

  virtual std::string getNpcName() { return npcName; }
  virtual void setNpcName(std::string name) { npcName = std::move(name); }

  /// Takes `name` as his skeleton name and plays the state (the callback
  /// is not used).
  void setNPCState(std::string name, int state, engine2d::CCCallFunc* callback);
  void removeNpc();

  const std::string& getNpcState() const { return npcState; }
  TKBushNode* getNpcNode() { return npcNode; }
  /// Set while his walk keeps the map locked: leaving the map before the
  /// walk ends (the farm cleared) unlocks it.
  void setHoldsMapLock(bool holds) { holdsMapLock = holds; }
  bool getHoldsMapLock() const { return holdsMapLock; }

 private:
  std::string npcName = "Bush";
  std::string npcState;
  TKBushNode* npcNode = nullptr;
  bool holdsMapLock = false;
};

}  // namespace TillKeep
