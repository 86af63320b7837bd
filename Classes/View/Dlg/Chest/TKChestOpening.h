#pragma once
// One opening of a treasure chest, carried by its "reward/RewardBoxCmd"
// "open" command. The reveal shows the won reward at once, but nothing is
// credited before the server answers: the reply names the reward it paid
// and the cash it took, and those are what the player gets. A collect before
// the answer only flies the icons; the reward is credited when the answer
// comes. A refusal gives the cash back and credits nothing.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKNetCommand;

class TKChestOpening : public engine2d::CCObject {
 public:
  /// `chest` (retained) credits the reward; `itemId` / `count` is the
  /// reward the client expects; `cashCharged` the cash already taken;
  /// `friendFarm` whether it is the chest of the friends' farms.
  static TKChestOpening* create(TKIsoEntity* chest, const std::string& itemId, int count,
                                int cashCharged, bool friendFarm);
  ~TKChestOpening() override;

  /// Makes this opening the command's success and fail callbacks.
  void attachTo(TKNetCommand* command);
  void onReply(engine2d::CCObject* result);
  void onRefused(engine2d::CCObject* result);

  /// The player collects the reward on the reveal: with `fly` its icons fly
  /// from `start` to the HUD. Credits the server's reward once it is known
  /// (at the landing of a flight, or at once), else when the answer comes.
  void collect(bool fly, const engine2d::CCPoint& start);

  /// The answer's reward ("rewardItem" "id:count") and the cash it took
  /// ("cost"); false when the reply holds no readable reward. `cost` is left
  /// as it is when the reply names none.
  static bool readReply(engine2d::CCDictionary* data, std::string& itemId, int& count,
                        int& cost);

  /// The reward shown until the server names its own.
  const std::string& getItemId() const { return m_itemId; }
  int getCount() const { return m_count; }
  bool isAnswered() const { return m_answered; }
  bool isRefused() const { return m_refused; }
  bool isCollected() const { return m_collected; }
  bool isCredited() const { return m_credited; }
  int getCashCharged() const { return m_cashCharged; }
  bool isFriendFarm() const { return m_friendFarm; }

 private:
  TKChestOpening() = default;
  /// The server's reward into the player's values and package, now.
  void creditNow();

  TKIsoEntity* m_chest = nullptr;
  std::string m_itemId;
  int m_count = 0;
  int m_cashCharged = 0;
  bool m_friendFarm = false;
  bool m_answered = false;
  bool m_refused = false;
  bool m_collected = false;
  bool m_credited = false;
};

}  // namespace TillKeep
