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
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4001");
      return;
    }
    engine2d::CCLog("loginSuccessReceiveMsg");
    postText("channelLoginSucc", data);
  } else if (kind == "PAY") {
    channel::storePaid(data);
  } else {
    SNSIChannel::handle(message);
  }
}

}  // namespace TillKeep
