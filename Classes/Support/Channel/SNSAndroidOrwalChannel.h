#pragma once
// The adapter of the "orwal" store: numbered requests to its SDK, an extraInfo
// text with every purchase (user, player, kind, amount, order), and a new
// login request when the store answers a login with "FAIL".

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSAndroidOrwalChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidOrwalChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void inviteFriend() override;
  void addWanyouFriend() override;
  void uploadScore(int score) override;
  void getChannalGameFriend() override;
  void switchChannalAccount() override;
  std::string getPayIcon() override;
  bool isGoogleOrIosChannal() override;
  bool isChannelLogout() override;
  std::string getValueForKey(std::string key) override;
  void handle(engine2d::CCObject* message) override;
  bool hasOrtherAddFriendMothed() override;

 private:
  SNSAndroidOrwalChannel() = default;
};

}  // namespace TillKeep
