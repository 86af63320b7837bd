#include "Support/Channel/SNSAndroidBreloChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidBreloChannel* SNSAndroidBreloChannel::shared() {
  static SNSAndroidBreloChannel* s_adapter = new SNSAndroidBreloChannel();
  return s_adapter;
}

bool SNSAndroidBreloChannel::init() {
  resetValues();
  m_orderInProgress = false;
  return true;
}

void SNSAndroidBreloChannel::login() { channel::send("4101"); }
void SNSAndroidBreloChannel::switchChannalAccount() { channel::send("4103"); }

void SNSAndroidBreloChannel::buy(std::string orderId, std::string price, std::string amount,
                                 std::string productName) {
  engine2d::CCLog("SNSAndroidBreloChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  // One order at a time: a second purchase before the store has answered
  // the first would otherwise send the first order with the second one's
  // product and price.
  if (m_orderInProgress) {
    engine2d::CCLog("SNSAndroidBreloChannel: an order is in progress, purchase ignored");
    return;
  }
  m_orderInProgress = true;
  m_orderId = orderId;
  m_price = price;
  m_amount = amount;
  m_productName = productName;
  channel::sendCommand("BreloOrderCmd", {{"goodsId", orderId}}, this,
                       callfuncO_selector(SNSAndroidBreloChannel::onPayOrderCmd),
                       callfuncO_selector(SNSAndroidBreloChannel::onPayOrderFailed));
}

void SNSAndroidBreloChannel::onPayOrderCmd(engine2d::CCObject* result) {
  // Until the store is asked, the order is the adapter's: an answer it
  // cannot use ends the purchase, and the next one may order.
  if (!channel::hasReplyData(result)) {
    engine2d::CCLog("onPayOrderCmd::::data null");
    m_orderInProgress = false;
    return;
  }
  std::string success;
  if (!channel::replyText(result, "status", &success) || success != "200010000") {
    engine2d::CCLog("onPayOrderCmd::::the order was not made");
    m_orderInProgress = false;
    return;
  }
  std::string fields;
  for (const char* key : {"out_order_no", "api_key", "submit_time"}) {
    std::string value;
    channel::replyText(result, key, &value);
    fields += ":" + value;
  }
  std::string priceText = channel::priceText(m_price);
  std::string extraInfo;
  if (!channel::extraInfo(m_orderId, m_amount, true, &extraInfo)) {
    m_orderInProgress = false;
    return;
  }
  extraInfo += fields;
  // The extraInfo carries the order's keys: it stays out of the log.
  engine2d::CCLog("BreloPay productName:%s, point:%s", m_productName.c_str(), priceText.c_str());
  channel::send("4102", m_productName, priceText, extraInfo);
}

void SNSAndroidBreloChannel::onPayOrderFailed(engine2d::CCObject*) { m_orderInProgress = false; }

void SNSAndroidBreloChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (readMessage(message, &kind, &data) && kind == "PAY") m_orderInProgress = false;
  // Requests sent again after a "FAIL": login, account switch, re-login.
  handleSessionLogin(message, {"4101", nullptr, "4104", true},
                     callfuncO_selector(SNSAndroidBreloChannel::onSessionCmd),
                     callfuncO_selector(SNSAndroidBreloChannel::onReloginSessionCmd));
}

void SNSAndroidBreloChannel::checkSession(const std::string& data,
                                          engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("BreloSessionCmd", params, this, callback);
}

void SNSAndroidBreloChannel::onSessionCmd(engine2d::CCObject* result) {
  finishSessionLogin(result, "u", true);
}

void SNSAndroidBreloChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  finishSessionRelogin(result, "u", RetryWith::kLogin, true);
}

}  // namespace TillKeep
