/*
 * Implements the plix store adapter: each request is an SDK code, purchases go through sendPayment
 * with a signed order and "plix" as the log tag, and messages go through handleDirectLogin, which
 * posts the login data with no server check.
 */
#include "Support/Channel/SNSAndroidPlixChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidPlixChannel* SNSAndroidPlixChannel::shared() {
  static SNSAndroidPlixChannel* s_adapter = new SNSAndroidPlixChannel();
  return s_adapter;
}

bool SNSAndroidPlixChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidPlixChannel::login() { channel::send("3701"); }

void SNSAndroidPlixChannel::buy(std::string orderId, std::string price, std::string amount,
                                std::string productName) {
  sendPayment("Plix", "3702", orderId, price, amount, productName, true, "plix");
}

void SNSAndroidPlixChannel::switchChannalAccount() { channel::send("3703"); }

void SNSAndroidPlixChannel::handle(engine2d::CCObject* message) {
  handleDirectLogin(message, "3701");
}

}  // namespace TillKeep
