/*
 * Adapts one store SDK through numbered requests: "4301" logs in, "4303" switches account, and
 * purchases go through sendPayment as "4302". Store messages go to handleSessionLogin. A login's
 * token is split and sent to the server as "FernickSessionCmd", and onSessionCmd finishes the
 * login from the reply's "uid" key.
 */
#include "Support/Channel/SNSAndroidFernickChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidFernickChannel* SNSAndroidFernickChannel::shared() {
  static SNSAndroidFernickChannel* s_adapter = new SNSAndroidFernickChannel();
  return s_adapter;
}

bool SNSAndroidFernickChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidFernickChannel::login() { channel::send("4301"); }
void SNSAndroidFernickChannel::switchChannalAccount() { channel::send("4303"); }

void SNSAndroidFernickChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  sendPayment("Fernick", "4302", orderId, price, amount, productName, true);
}

void SNSAndroidFernickChannel::handle(engine2d::CCObject* message) {
  // The login request is sent again after a "FAIL".
  handleSessionLogin(message, {"4301"}, callfuncO_selector(SNSAndroidFernickChannel::onSessionCmd));
}

void SNSAndroidFernickChannel::checkSession(const std::string& data,
                                            engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  // The data is split as "token:realm", so "abc:7" gives token abc and realm 7, and any further
  // parts are dropped. With fewer than two parts nothing is sent, and the login gets no server
  // reply.
  std::vector<std::string> parts = channel::split(data, ":");
  if (parts.size() < 2) return;
  std::vector<std::pair<std::string, std::string>> params = {{"token", parts[0]},
                                                             {"realm", parts[1]}};
  channel::sendCommand("FernickSessionCmd", params, this, callback);
}

// The false flag passed here matches the Grindel adapter; the Brelo adapter passes true.
void SNSAndroidFernickChannel::onSessionCmd(engine2d::CCObject* result) {
  finishSessionLogin(result, "uid", false);
}

}  // namespace TillKeep
