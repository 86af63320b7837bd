#include "Support/Channel/SNSAndroidTobbinChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidTobbinChannel* SNSAndroidTobbinChannel::shared() {
  static SNSAndroidTobbinChannel* s_adapter = new SNSAndroidTobbinChannel();
  return s_adapter;
}

bool SNSAndroidTobbinChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidTobbinChannel::login() { channel::send("4601"); }
void SNSAndroidTobbinChannel::switchChannalAccount() { channel::send("4603"); }

void SNSAndroidTobbinChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  sendPayment("Tobbin", "4602", orderId, price, amount, productName, true);
}

void SNSAndroidTobbinChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4601");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onSessionCmd));
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("4603");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onReloginSessionCmd));
  } else if (kind == "RELOGIN") {
    m_logined = false;
    if (data == "FAIL") {
      channel::send("4604");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onReloginSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidTobbinChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("tobbinSessionCmd", params, this, callback);
}

void SNSAndroidTobbinChannel::onSessionCmd(engine2d::CCObject* result) {
  std::string uid;
  if (!sessionUid(result, "uid", &uid)) {
    login();
    return;
  }
  postText("channelLoginSucc", uid);
  m_logined = true;
}

void SNSAndroidTobbinChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  std::string uid;
  if (!sessionUid(result, "uid", &uid)) {
    login();
    return;
  }
  reloginAs(uid);
}

}  // namespace TillKeep
