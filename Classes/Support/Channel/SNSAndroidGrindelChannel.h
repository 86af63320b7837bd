#pragma once
// The adapter of the "Grindel" store, whose logins the game server confirms:
// the store's token goes to "grindelSessionCmd", and only the server's answer logs
// the player in.

#include <string>

#include "Support/Channel/SNSAndroidStoreChannel.h"

namespace TillKeep {

class SNSAndroidGrindelChannel : public SNSAndroidStoreChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidGrindelChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void switchChannalAccount() override;
  void handle(engine2d::CCObject* message) override;

  /// Success callback of the session command of a login.
  void onSessionCmd(engine2d::CCObject* result);
  /// Success callback of the session command of a re-login or account switch.
  void onReloginSessionCmd(engine2d::CCObject* result);

 private:
  SNSAndroidGrindelChannel() = default;
  /// Sends the session command for the message data, with `callback`.
  void checkSession(const std::string& data, engine2d::SEL_CallFuncO callback) override;
};

}  // namespace TillKeep
