#pragma once
// The adapter of the "mabbit" store: nearly every operation is a request of
// its own (block 34xx, and 8888 for text-message purchases); every message
// gets the common handling.

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSMabbitChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSMabbitChannel* shared();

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
  void handle(engine2d::CCObject* message) override;
  bool hasOrtherAddFriendMothed() override;
  void buySMS(std::string a, std::string b, std::string c) override;
  std::string getNickName(std::string uid) override;

 private:
  SNSMabbitChannel() = default;
};

}  // namespace TillKeep
