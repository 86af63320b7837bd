#pragma once
// The adapter of the "sava" store, whose logins the game server confirms:
// the store's token goes to "SavaneSessionCmd", and only the server's answer logs
// the player in.

#include <string>

#include "Support/Channel/SNSAndroidStoreChannel.h"

namespace TillKeep {

class SNSAndroidSavaChannel : public SNSAndroidStoreChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidSavaChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void switchChannalAccount() override;
  void handle(engine2d::CCObject* message) override;

  /// Success callback of the session command of a login for the last
  /// store user id sent.
  void onSessionCmd(engine2d::CCObject* result);
  /// The answer to the session check sent for `storeUserId`: posts that id
  /// as "channelLoginSucc" when the server confirms it, else logs in again.
  void confirmSession(const std::string& storeUserId, engine2d::CCObject* result);
  /// Asks the store SDK to show its user centre.
  void showSavaCenter();
  /// The store user id of the last login message.
  const std::string& getStoreUserId() const { return m_storeUserId; }

 private:
  SNSAndroidSavaChannel() = default;
  /// Sends the session command for the message data, with `callback`.
  void checkSession(const std::string& data, engine2d::SEL_CallFuncO callback) override;
  std::string m_storeUserId;
};

}  // namespace TillKeep
