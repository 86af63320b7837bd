#pragma once
// What the Android store adapters have in common: none of them has friends,
// scores or a logout of its own, all pay in "rmb", and those whose logins the
// game server confirms read its answer the same way.

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSAndroidStoreChannel : public SNSIChannel {
 public:
  void inviteFriend() override {}
  void addWanyouFriend() override {}
  void uploadScore(int) override {}
  void getChannalGameFriend() override {}
  std::string getPayIcon() override { return "rmb"; }
  bool isGoogleOrIosChannal() override { return false; }
  bool isChannelLogout() override { return false; }
  bool hasOrtherAddFriendMothed() override { return false; }
  std::string getValueForKey(std::string key) override;

 protected:
  /// Forgets the login and the values, keeping only the account switch text.
  void resetValues();
  /// Logs the purchase and sends the store request `code` with the price in
  /// points; `store` names the adapter in the log, and `payTag` the payment
  /// line (the store's name when null). The order goes out signed when
  /// `signedOrder`; nothing is sent when the order cannot be described.
  static void sendPayment(const char* store, const char* code, const std::string& orderId,
                          const std::string& price, const std::string& amount,
                          const std::string& productName, bool signedOrder,
                          const char* payTag = nullptr);
  /// Reads the player's id under `key` from the server's answer to a session
  /// command: false (and logged) for no answer or no id.
  static bool sessionUid(engine2d::CCObject* result, const char* key, std::string* uid);
  /// Logs in again as the store's player `uid`.
  static void reloginAs(const std::string& uid);
};

}  // namespace TillKeep
