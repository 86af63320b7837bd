#include "Support/Channel/SNSAndroidZandraChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidZandraChannel* SNSAndroidZandraChannel::shared() {
  static SNSAndroidZandraChannel* s_adapter = new SNSAndroidZandraChannel();
  return s_adapter;
}

bool SNSAndroidZandraChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidZandraChannel::login() { channel::send("4701"); }
void SNSAndroidZandraChannel::switchChannalAccount() { channel::send("4703"); }

void SNSAndroidZandraChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  sendPayment("Zandra", "4702", orderId, price, amount, productName, true);
}

void SNSAndroidZandraChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4701");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onSessionCmd));
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("4703");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onReloginSessionCmd));
  } else if (kind == "RELOGIN") {
    if (data == "FAIL") {
      channel::send("4704");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onReloginSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidZandraChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("zandraSessionCmd", params, this, callback);
}

void SNSAndroidZandraChannel::onSessionCmd(engine2d::CCObject* result) {
  std::string uid;
  if (!sessionUid(result, "uid", &uid)) {
    login();
    return;
  }
  postText("channelLoginSucc", uid);
}

void SNSAndroidZandraChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  std::string uid;
  if (!sessionUid(result, "uid", &uid)) {
    switchChannalAccount();
    return;
  }
  reloginAs(uid);
}

}  // namespace TillKeep
