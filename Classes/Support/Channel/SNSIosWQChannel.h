#pragma once
// The adapter of the "wq" iOS store: its own add-friend dialog, a new login
// request when the store answers a login with "FAIL".

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSIosWQChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSIosWQChannel* shared();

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
  SNSIosWQChannel() = default;
};

}  // namespace TillKeep
