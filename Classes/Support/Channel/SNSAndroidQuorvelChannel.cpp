/*
 * Implements the quorvel store adapter with SDK codes alone: a signed purchase through
 * sendPayment, logged under "Quorvel", and handleDirectLogin for messages, so a "LOGIN" is posted
 * as the player id without a server check and a "FAIL" sends "3901" again.
 */
#include "Support/Channel/SNSAndroidQuorvelChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidQuorvelChannel* SNSAndroidQuorvelChannel::shared() {
  static SNSAndroidQuorvelChannel* s_adapter = new SNSAndroidQuorvelChannel();
  return s_adapter;
}

bool SNSAndroidQuorvelChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidQuorvelChannel::login() { channel::send("3901"); }

void SNSAndroidQuorvelChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  sendPayment("Quorvel", "3902", orderId, price, amount, productName, true);
}

void SNSAndroidQuorvelChannel::switchChannalAccount() { channel::send("3903"); }

void SNSAndroidQuorvelChannel::handle(engine2d::CCObject* message) {
  handleDirectLogin(message, "3901");
}

}  // namespace TillKeep
