#pragma once
// The adapter of the "brelo" store, whose logins the game server confirms:
// the store's token goes to "BreloSessionCmd", and only the server's answer logs
// the player in.
// A purchase first has the server create the order ("BreloOrderCmd").

#include <string>

#include "Support/Channel/SNSAndroidStoreChannel.h"

namespace TillKeep {

class SNSAndroidBreloChannel : public SNSAndroidStoreChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidBreloChannel* shared();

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
  /// Success callback of the pay order command.
  void onPayOrderCmd(engine2d::CCObject* result);
  /// Failure callback of the pay order command: the next purchase may order.
  void onPayOrderFailed(engine2d::CCObject* result);
  bool isOrderInProgress() const { return m_orderInProgress; }

 private:
  SNSAndroidBreloChannel() = default;
  /// Sends the session command for the message data, with `callback`.
  void checkSession(const std::string& data, engine2d::SEL_CallFuncO callback) override;
  // The last purchase: order id, price, amount, product name.
  std::string m_orderId;
  std::string m_price;
  std::string m_amount;
  std::string m_productName;
  bool m_orderInProgress = false;
};

}  // namespace TillKeep
