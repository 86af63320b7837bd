#pragma once
// The adapter of the "pellow" store, whose logins the game server confirms:
// the store's token goes to "PellowSessionCmd", and only the server's answer logs
// the player in.
// A purchase first has the server create the order ("PellowOrderCmd").

#include <string>

#include "Support/Channel/SNSAndroidStoreChannel.h"

namespace TillKeep {

class SNSAndroidPellowChannel : public SNSAndroidStoreChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidPellowChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void switchChannalAccount() override;
  void handle(engine2d::CCObject* message) override;

  /// Success callback of the session command of a login.
  void onSessionCmd(engine2d::CCObject* result);
  /// Success callback of the pay order command.
  void onPayOrderCmd(engine2d::CCObject* result);

 private:
  SNSAndroidPellowChannel() = default;
  /// Sends the session command for the message data, with `callback`.
  void checkSession(const std::string& data, engine2d::SEL_CallFuncO callback) override;
  // The last purchase: order id, price, amount, product name.
  std::string m_orderId;
  std::string m_price;
  std::string m_amount;
  std::string m_productName;
};

}  // namespace TillKeep
