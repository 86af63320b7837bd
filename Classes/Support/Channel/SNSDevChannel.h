#pragma once
// The desktop channel ("dev"): no store account; the store bridge answers
// its login with this installation's device id, under which the game logs
// in to the game server, and its purchases go to the store's card-payment
// sheet, reported to the game server with "UpayCmd".
//
// Requests: "1001" login, "1002" purchase (order id, price in hundredths,
// product name), "1003" account switch.

#include <string>

#include "Support/Channel/SNSIChannel.h"

namespace TillKeep {

class SNSDevChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSDevChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void switchChannalAccount() override;
  void handle(engine2d::CCObject* message) override;

 private:
  SNSDevChannel() = default;
};

}  // namespace TillKeep
