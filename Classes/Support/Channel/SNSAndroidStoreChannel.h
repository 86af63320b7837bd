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

  /// Handles the messages of a store that logs its player in by itself:
  /// "PAY" is logged only; "LOGIN" with "FAIL" sends `loginCode` again,
  /// with a user id posts it as "channelLoginSucc"; any other message goes to
  /// SNSIChannel::handle.
  void handleDirectLogin(engine2d::CCObject* message, const char* loginCode);

  /// The native requests a store whose logins the game server confirms
  /// sends again after a "FAIL", and the messages it answers.
  struct SessionMessages {
    /// After a failed "LOGIN".
    const char* login = nullptr;
    /// After a failed "SWITCHACCOUNT"; null for a store without the message.
    const char* switchAccount = nullptr;
    /// After a failed "RELOGIN"; null for a store without the message.
    const char* relogin = nullptr;
    /// "RELOGIN" forgets the login before anything else.
    bool reloginLogsOut = false;
  };
  /// Handles the messages of such a store: "PAY" is logged only; "LOGIN"
  /// goes to checkSession() with `onLogin`, "SWITCHACCOUNT" and "RELOGIN"
  /// (where `messages` names them) with `onRelogin`; "FAIL" sends the
  /// message's request again; any other message goes to SNSIChannel::handle.
  void handleSessionLogin(engine2d::CCObject* message, const SessionMessages& messages,
                          engine2d::SEL_CallFuncO onLogin,
                          engine2d::SEL_CallFuncO onRelogin = nullptr);
  /// Sends the store's session command for a login message's data (the
  /// store's token, never logged) with `callback`; nothing for a store
  /// without one.
  virtual void checkSession(const std::string& data, engine2d::SEL_CallFuncO callback);
  /// The answer to the session command of a login: the player id under
  /// `key` is posted as "channelLoginSucc" (and the channel counts as logged
  /// in with `marksLogin`); without one the login is asked again.
  void finishSessionLogin(engine2d::CCObject* result, const char* key, bool marksLogin);
  /// What a store asks again when the server names no player for a re-login.
  enum class RetryWith { kLogin, kSwitchAccount };
  /// The answer to the session command of a re-login or account switch: the
  /// game logs in again as the player id under `key` (and the channel counts
  /// as logged in with `marksLogin`); without one `retry` is asked.
  void finishSessionRelogin(engine2d::CCObject* result, const char* key, RetryWith retry,
                            bool marksLogin);
};

}  // namespace TillKeep
