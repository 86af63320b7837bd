#pragma once
// The adapter of the "rnx" store: a failed login logs in again, and the
// store's log-out message is acknowledged with a request.

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSRNXChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSRNXChannel* shared();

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

 private:
  SNSRNXChannel() = default;
};

}  // namespace TillKeep
