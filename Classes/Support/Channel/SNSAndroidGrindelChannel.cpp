/*
 * Connects one store SDK to the shared store-channel base: login, account switch and purchase send
 * "4801", "4803" and "4802". Incoming messages go to handleSessionLogin with "4801", "4803" and
 * "4804". A login token is split into an access token and a uin and checked through
 * "grindelSessionCmd". The server's reply reaches onSessionCmd for a login or onReloginSessionCmd
 * for a re-login, and both read the "uid" key.
 */
#include "Support/Channel/SNSAndroidGrindelChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidGrindelChannel* SNSAndroidGrindelChannel::shared() {
  static SNSAndroidGrindelChannel* s_adapter = new SNSAndroidGrindelChannel();
  return s_adapter;
}

bool SNSAndroidGrindelChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidGrindelChannel::login() { channel::send("4801"); }
void SNSAndroidGrindelChannel::switchChannalAccount() { channel::send("4803"); }

void SNSAndroidGrindelChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  sendPayment("Grindel", "4802", orderId, price, amount, productName, true);
}

void SNSAndroidGrindelChannel::handle(engine2d::CCObject* message) {
  // Requests sent again after a "FAIL": login, account switch, re-login.
  handleSessionLogin(message, {"4801", "4803", "4804"},
                     callfuncO_selector(SNSAndroidGrindelChannel::onSessionCmd),
                     callfuncO_selector(SNSAndroidGrindelChannel::onReloginSessionCmd));
}

void SNSAndroidGrindelChannel::checkSession(const std::string& data,
                                            engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  std::vector<std::string> parts = channel::split(data, ",");
  // The data is "token,uin", so "t1,42" gives access token t1 and uin 42. With fewer than two
  // parts the method returns before logging or sending, and the login gets no server reply.
  if (parts.size() < 2) return;
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", parts[0]},
                                                             {"uin", parts[1]}};
  channel::sendCommand("grindelSessionCmd", params, this, callback);
}

void SNSAndroidGrindelChannel::onSessionCmd(engine2d::CCObject* result) {
  finishSessionLogin(result, "uid", false);
}

void SNSAndroidGrindelChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  // Passes RetryWith::kSwitchAccount here, where the Brelo adapter passes kLogin; the key and flag
  // match onSessionCmd.
  finishSessionRelogin(result, "uid", RetryWith::kSwitchAccount, false);
}

}  // namespace TillKeep
