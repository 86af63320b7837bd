/*
 * Adapts one store SDK through numbered requests: "4001" logs in, "4003" switches account, and
 * purchases go through sendPayment as "4002". Store messages go to handleDirectLogin with "4001",
 * so no server session command is involved.
 */
#include "Support/Channel/SNSAndroidOstrelChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidOstrelChannel* SNSAndroidOstrelChannel::shared() {
  static SNSAndroidOstrelChannel* s_adapter = new SNSAndroidOstrelChannel();
  return s_adapter;
}

bool SNSAndroidOstrelChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidOstrelChannel::login() { channel::send("4001"); }

void SNSAndroidOstrelChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  sendPayment("Ostrel", "4002", orderId, price, amount, productName, true);
}

void SNSAndroidOstrelChannel::switchChannalAccount() { channel::send("4003"); }

void SNSAndroidOstrelChannel::handle(engine2d::CCObject* message) {
  handleDirectLogin(message, "4001");
}

}  // namespace TillKeep
