#pragma once
// The adapter of the "tavi" store: friends and account switch through its
// SDK; a finished purchase closes the current popup; failed logins and
// account switches are asked again.

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSAndroidTaviChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidTaviChannel* shared();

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
  SNSAndroidTaviChannel() = default;
};

}  // namespace TillKeep
