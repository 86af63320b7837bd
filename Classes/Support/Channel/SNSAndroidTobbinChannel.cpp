/*
 * Implements the tobbin store adapter, whose logins the server confirms through
 * "tobbinSessionCmd". A first login, an account switch and a re-login all send the store's token
 * through checkSession; only the callback differs. onSessionCmd posts the uid and marks the
 * channel logged in. onReloginSessionCmd logs the game in again as that uid and asks for a new
 * login when the uid is missing. Purchases go signed through sendPayment.
 */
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
  // Requests sent again after a "FAIL": login, account switch, re-login.
  handleSessionLogin(message, {"4601", "4603", "4604", true},
                     callfuncO_selector(SNSAndroidTobbinChannel::onSessionCmd),
                     callfuncO_selector(SNSAndroidTobbinChannel::onReloginSessionCmd));
}

void SNSAndroidTobbinChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("tobbinSessionCmd", params, this, callback);
}

void SNSAndroidTobbinChannel::onSessionCmd(engine2d::CCObject* result) {
  finishSessionLogin(result, "uid", true);
}

void SNSAndroidTobbinChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  finishSessionRelogin(result, "uid", RetryWith::kLogin, false);
}

}  // namespace TillKeep
