/*
 * Adapts one store SDK that logs in by itself: init marks the adapter as logged in, and login
 * sends nothing. "4403" switches account, purchases go through sendPayment as "4402", and messages
 * go to handleDirectLogin with "4401".
 */
#include "Support/Channel/SNSAndroidOrwalChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidOrwalChannel* SNSAndroidOrwalChannel::shared() {
  static SNSAndroidOrwalChannel* s_adapter = new SNSAndroidOrwalChannel();
  return s_adapter;
}

bool SNSAndroidOrwalChannel::init() {
  resetValues();
  // This is set after resetValues, so the adapter counts as logged in from init on.
  m_logined = true;
  return true;
}

// This store logs in by itself: a login sends nothing.
void SNSAndroidOrwalChannel::login() {}

void SNSAndroidOrwalChannel::buy(std::string orderId, std::string price, std::string amount,
                                 std::string productName) {
  sendPayment("Orwal", "4402", orderId, price, amount, productName, true);
}

void SNSAndroidOrwalChannel::switchChannalAccount() { channel::send("4403"); }

void SNSAndroidOrwalChannel::handle(engine2d::CCObject* message) {
  handleDirectLogin(message, "4401");
}

}  // namespace TillKeep
