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
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3701");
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
