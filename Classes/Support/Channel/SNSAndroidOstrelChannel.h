#pragma once
// The adapter of the "ostrel" store: numbered requests to its SDK, an extraInfo
// text with every purchase (user, player, kind, amount, order), and a new
// login request when the store answers a login with "FAIL".

#include <string>

#include "Support/Channel/SNSAndroidStoreChannel.h"

namespace TillKeep {

class SNSAndroidOstrelChannel : public SNSAndroidStoreChannel {
 public:
  /// The adapter, made on first use and kept for the process.
  static SNSAndroidOstrelChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void switchChannalAccount() override;
  void handle(engine2d::CCObject* message) override;

 private:
  SNSAndroidOstrelChannel() = default;
};

}  // namespace TillKeep
