/*
 * Adapts one store SDK through numbered requests: "4201" logs in, "4203" switches account, and
 * purchases go through sendPayment as "4202". Store messages go to handleDirectLogin with "4201",
 * so no server session command is sent from this adapter.
 */
#include "Support/Channel/SNSAndroidMarrowinChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidMarrowinChannel* SNSAndroidMarrowinChannel::shared() {
  static SNSAndroidMarrowinChannel* s_adapter = new SNSAndroidMarrowinChannel();
  return s_adapter;
}

bool SNSAndroidMarrowinChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidMarrowinChannel::login() { channel::send("4201"); }

void SNSAndroidMarrowinChannel::buy(std::string orderId, std::string price, std::string amount,
                                    std::string productName) {
  sendPayment("Marrowin", "4202", orderId, price, amount, productName, true);
}

void SNSAndroidMarrowinChannel::switchChannalAccount() { channel::send("4203"); }

void SNSAndroidMarrowinChannel::handle(engine2d::CCObject* message) {
  handleDirectLogin(message, "4201");
}

}  // namespace TillKeep
