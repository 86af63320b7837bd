#pragma once
// The monkey thief on the map: it sits on the far corner of a building
// (which carries the monkey mark meanwhile), appears, idles and waits for
// the tap menu's monkey board. Dragging the hand over it drives it off (2
// visit energy; the reward flies at once); dragging a catching net over it
// (or buying one in the shortage warning) puts it into a cage, which shows
// the reward in a bubble until the monkey is tapped: then the reward flies
// and the monkey vanishes. The server decides the reward; a refused command
// gives back what was spent and lets the monkey go without one.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKMonkeyNode;

class TKIsoMonkey : public TKIsoEntity {
 public:
  /// The catching net.
  static constexpr const char* kNetItem = "350001";
  /// The visit energy that driving the monkey off costs.
  static constexpr int kDriveEnergy = 2;
  /// The tool kinds of the monkey board.
  static constexpr int kNetTool = 14;
  static constexpr int kHandTool = 15;
  /// Tag of the reward bubble inside the monkey node.
  static constexpr int kBubbleTag = 100;

  static TKIsoMonkey* create();
  ~TKIsoMonkey() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  void onEnterFrame() override {}
  engine2d::CCArray* currentActionTools() override;
  void buyNeedSourceBack() override;
  void getIsoRect(TKRect& rect) override;

  /// Sits on the building: keeps it, sets its monkey mark and stands on
  /// the cell beyond its far corner.
  void setCurBuilding(TKEntity* building);
  /// A state of the skeleton has ended (a CCInteger of the state).
  void onPlayComplete(engine2d::CCObject* state);
  /// Flies the reward to the HUD; it is credited when it arrives.
  void addReward(engine2d::CCDictionary* reward);
  /// Sends "MonkeyCommand" once per monkey.
  void doSendCmd(std::string action, int dataid);
  void onSuccess(engine2d::CCObject* result);
  /// The caught monkey's reward bubble.
  void initNpcTip();
  /// The item whose icon shows the reward ("" for none).
  std::string getItemIdFromReward(engine2d::CCDictionary* reward);

  /// The server's reward read: the item whose icon shows it (digits, or ""),
  /// and what flies to the HUD ({"packageReward": {id: count}},
  /// {"points": n} or {"coin": n}; autoreleased, null for nothing).
  static std::string rewardIcon(engine2d::CCDictionary* reward);
  static engine2d::CCDictionary* rewardFly(engine2d::CCDictionary* reward);

  TKMonkeyNode* getMonkeyNode() const { return monkeyNode; }
  TKEntity* getCurBuilding() const { return curBuilding; }
  engine2d::CCDictionary* getArrestReward() const { return arrestReward; }
  int getUserCash() const { return userCash; }
  const std::string& getLastAction() const { return lastAction; }
  bool getIsCmdSent() const { return isCmdSent; }
  /// The skeleton's state (APPEAR before the skin is built).
  int getState() const;

 protected:
  TKIsoMonkey();

 private:
  // The server refused the command: what was spent comes back, and the
  // monkey goes without a reward.
  void onFail(engine2d::CCObject* result);
  // Plays a state of the skeleton.
  void play(int state, bool loop);
  // Takes the monkey off the map (on the next frame: the skeleton is still
  // reporting the end of its animation).
  void leaveMap();
  void onLeave();
  int buildingDataId() const;

  TKMonkeyNode* monkeyNode = nullptr;
  TKEntity* curBuilding = nullptr;
  engine2d::CCDictionary* arrestReward = nullptr;
  int userCash = 0;
  std::string lastAction;
  bool isCmdSent = false;
  std::string skeletonName;
  // What the command spent on screen, given back when it is refused.
  int spentEnergy = 0;
  int spentNets = 0;
  int spentCash = 0;
};

}  // namespace TillKeep
