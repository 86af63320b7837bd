/*
 * Implements the pellow store adapter, which never sends a purchase straight to the SDK. buy()
 * stores the order in members and asks the server to create it with "PellowOrderCmd". Only
 * onPayOrderCmd, on a "200" answer, sends "3802" with the server's signature and order appended to
 * the extraInfo. Login messages go through handleSessionLogin, which passes the store's token to
 * checkSession. The server's "PellowSessionCmd" answer then reaches onSessionCmd, which posts the
 * uid without marking the channel logged in.
 */
#include "Support/Channel/SNSAndroidPellowChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidPellowChannel* SNSAndroidPellowChannel::shared() {
  // A function-local static, created on the first call and never deleted.
  static SNSAndroidPellowChannel* s_adapter = new SNSAndroidPellowChannel();
  return s_adapter;
}

bool SNSAndroidPellowChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidPellowChannel::login() { channel::send("3801"); }
void SNSAndroidPellowChannel::switchChannalAccount() { channel::send("3803"); }

void SNSAndroidPellowChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  engine2d::CCLog("SNSAndroidPellowChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  // The four values are kept because onPayOrderCmd runs later, on the server's answer, and reads
  // them then; a second buy() before that answer replaces them.
  m_orderId = orderId;
  m_price = price;
  m_amount = amount;
  m_productName = productName;
  channel::sendCommand("PellowOrderCmd", {{"goodsId", orderId}}, this,
                       callfuncO_selector(SNSAndroidPellowChannel::onPayOrderCmd));
}

void SNSAndroidPellowChannel::onPayOrderCmd(engine2d::CCObject* result) {
  if (!channel::hasReplyData(result)) {
    engine2d::CCLog("onPayOrderCmd::::data null");
    return;
  }
  std::string success;
  // Anything but a "respCode" of exactly "200" ends the purchase quietly, with nothing sent to the
  // SDK.
  if (!channel::replyText(result, "respCode", &success) || success != "200") return;
  std::string fields;
  // Each key adds ":" and its value, empty when the key is missing, so fields always has two
  // segments, e.g. ":sig:ord", or "::" when both are absent.
  for (const char* key : {"pellowSignature", "pellowOrder"}) {
    std::string value;
    channel::replyText(result, key, &value);
    fields += ":" + value;
  }
  std::string priceText = channel::priceText(m_price);
  std::string extraInfo;
  // Passing true puts the order id at the end of the extraInfo, before the server's fields; an
  // order id without "_" stops the purchase here.
  if (!channel::extraInfo(m_orderId, m_amount, true, &extraInfo)) return;
  extraInfo += fields;
  // The extraInfo carries the order's keys: it stays out of the log.
  engine2d::CCLog("PellowPay productName:%s, point:%s", m_productName.c_str(), priceText.c_str());
  channel::send("3802", m_productName, priceText, extraInfo);
}

void SNSAndroidPellowChannel::handle(engine2d::CCObject* message) {
  // The login request is sent again after a "FAIL".
  handleSessionLogin(message, {"3801"}, callfuncO_selector(SNSAndroidPellowChannel::onSessionCmd));
}

void SNSAndroidPellowChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("PellowSessionCmd", params, this, callback);
}

void SNSAndroidPellowChannel::onSessionCmd(engine2d::CCObject* result) {
  // Reads "uid"; false leaves m_logined as it was on success, and a missing uid calls login()
  // again.
  finishSessionLogin(result, "uid", false);
}

}  // namespace TillKeep
