#pragma once
// One command of the reward tiers page, sent after the page already showed
// its effect: the claim of a tier ("getAward" of the invitation event,
// "getSelfAward" of the train-order and contribution events) or a
// contribution of event items ("ContributeItem"). It keeps what undoes the
// effect: when the server refuses, exactly that credit, the claimed tier or
// the contribution is taken back; when it answers, its figures (cash,
// coins, experience, package counts, "userNum", "totalPoints") replace the
// ones the screen holds.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class FBInviteActivityLayer;
class TKNetCommand;

class TierCommand : public engine2d::CCObject {
 public:
  /// How a reward was credited (what undoing it takes).
  enum Credit { kNothing, kPurse, kPackage, kDecoration };

  /// Adds `sign` times `count` of `item` ("points", "coins", "exp", their
  /// ids 100020 to 100022, or a catalogue item) to the active player:
  /// purse, package, or (sign 1) the stored decorations. `item` becomes the
  /// id; `flyKind` the flight's kind ("point", "coin", "exp", "ticket",
  /// "gear" or "storage"). An item the catalogue does not hold is not
  /// credited.
  static Credit credit(std::string* item, int count, int sign, std::string* flyKind);

  /// Sends the claim of the tier `threshold` for `kind`; `reward` was
  /// credited as `how` and the threshold added to the claimed list.
  static void claim(const std::string& kind, const std::string& threshold,
                    const std::string& rewardItem, int rewardCount, Credit how,
                    FBInviteActivityLayer* page);
  /// Sends a contribution of `count` event items `eventItem`, taken from the
  /// package; `rewardItem` x `rewardCount` was credited as `how` and the
  /// controller's "userNum" and "totalPoints" raised by `count`.
  static void contribute(int count, int eventItem, const std::string& rewardItem,
                         int rewardCount, Credit how, FBInviteActivityLayer* page);

  ~TierCommand() override;
  void onPaid(engine2d::CCObject* result);
  void onRefused(engine2d::CCObject* result);

 private:
  TierCommand() = default;
  /// A pending command (autoreleased; the network callbacks keep it) that
  /// undoes `rewardCount` x `rewardItem` credited as `how` when refused.
  static TierCommand* make(const std::string& rewardItem, int rewardCount, Credit how,
                           FBInviteActivityLayer* page);
  /// Sends `command` with this as its answer's handler.
  void send(TKNetCommand* command);
  void uncredit();

  bool m_contribution = false;
  std::string m_threshold;
  int m_count = 0;
  int m_eventItem = 0;
  std::string m_rewardItem;
  int m_rewardCount = 0;
  Credit m_how = kNothing;
  FBInviteActivityLayer* m_page = nullptr;  // retained
};

}  // namespace TillKeep
