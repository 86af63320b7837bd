#pragma once
// The treasure chest of the farm shown: the session keeps the server's chest
// record (its three possible rewards and which one is won, and whether the
// opening is free); the manager places the chest when a farm is built,
// answers the chest's and the chest dialog's questions about the record,
// marks the chest as taken and answers a shake of the device.
//
// Record keys: "item" / "fitem" (own / friend's farm): "id:count,id:count,
// id:count,k" with k (0 to 2) the reward won, or "0" for no chest; "free" /
// "ffree": 0 when the opening must be paid.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoChest;

class TKChestManager : public engine2d::CCObject {
 public:
  /// The chest item.
  static constexpr int kChestItemId = 110001;
  /// The lowest level (of the farm's owner) at which a chest is placed.
  static constexpr int kChestLevel = 5;

  static TKChestManager* shared();

  virtual TKIsoChest* getchest() const { return chest; }
  virtual void setchest(TKIsoChest* view) { chest = view; }

  /// Places the chest of the farm being built, when its owner has reached
  /// the chest level and the record holds one.
  void loadRewardBox();
  /// Takes the session's chest record (keeps the last one when it has none).
  void getChestData();
  /// The record's "ffree" (friend's farm) or "free" value; -1 without one.
  int freeFlag(bool friendFarm);
  /// The chest is taken: its reward list reads "0" until the next load.
  void updateBoxStatue(bool friendFarm);
  /// The own / friend's reward list split at ","; the array is the
  /// manager's and is refilled by the next list call.
  engine2d::CCArray* myRewardList();
  engine2d::CCArray* fRewardList();
  /// The won reward as [item id, count]; empty when the list is malformed.
  engine2d::CCArray* myReward();
  engine2d::CCArray* fReward();
  engine2d::CCArray* parseReward(std::string list);
  /// The device was shaken: the chest shakes, or the no-chest notice shows
  /// (on the own farm the zoo animals also go home).
  void shakeOnclick();
  void clearData() {}

  int getHasChest() const { return hasChest; }
  engine2d::CCDictionary* getChestRecord() const { return chestData; }
  /// Forgets the chest, the flag and the record (tests, a new login).
  void reset();

 protected:
  TKChestManager();
  ~TKChestManager() override;

 private:
  void _addChest();
  engine2d::CCArray* rewardList(const char* key);
  engine2d::CCArray* wonReward(engine2d::CCArray* list, engine2d::CCArray* into);

  TKIsoChest* chest = nullptr;
  int hasChest = 0;
  engine2d::CCDictionary* chestData = nullptr;
  engine2d::CCArray* parsedList = nullptr;
  engine2d::CCArray* friendReward = nullptr;
  engine2d::CCArray* ownReward = nullptr;
};

}  // namespace TillKeep
