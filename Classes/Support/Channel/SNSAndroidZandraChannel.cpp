/*
 * Implements the zandra store adapter, whose logins the server confirms through
 * "zandraSessionCmd": checkSession sends the store's token for a login, an account switch or a
 * re-login, each with its own callback. Neither callback marks the channel logged in. A re-login
 * that names no player reopens the account switch, not the login. Purchases go signed through
 * sendPayment.
 */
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
  // Requests sent again after a "FAIL": login, account switch, re-login.
  handleSessionLogin(message, {"4701", "4703", "4704"},
                     callfuncO_selector(SNSAndroidZandraChannel::onSessionCmd),
                     callfuncO_selector(SNSAndroidZandraChannel::onReloginSessionCmd));
}

void SNSAndroidZandraChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("zandraSessionCmd", params, this, callback);
}

void SNSAndroidZandraChannel::onSessionCmd(engine2d::CCObject* result) {
  finishSessionLogin(result, "uid", false);
}

void SNSAndroidZandraChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  // With no uid the store is asked again for an account switch, which sends "4703".
  finishSessionRelogin(result, "uid", RetryWith::kSwitchAccount, false);
}

}  // namespace TillKeep
