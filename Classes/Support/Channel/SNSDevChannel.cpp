/*
 * Desktop adapter: login, purchase and account switch go out as native requests "1001" to "1003".
 * The login flag is cleared at init and set only when a LOGIN message arrives with data that is
 * neither empty nor "FAIL". The common handling then still processes every message.
 */
#include "Support/Channel/SNSDevChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSDevChannel* SNSDevChannel::shared() {
  static SNSDevChannel* s_adapter = new SNSDevChannel();
  return s_adapter;
}

bool SNSDevChannel::init() {
  resetLogin();
  return true;
}

void SNSDevChannel::login() { channel::send("1001"); }

// The amount is not sent; the price goes out as the hundredths text it came in.
void SNSDevChannel::buy(std::string orderId, std::string price, std::string,
                        std::string productName) {
  channel::send("1002", orderId, price, productName);
}

void SNSDevChannel::switchChannalAccount() { channel::send("1003"); }

void SNSDevChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  // The flag is set before the base handling so that listeners of "channelLoginSucc" already see
  // the channel as logged in.
  if (kind == "LOGIN" && data != "FAIL" && !data.empty()) m_logined = true;
  SNSIChannel::handle(message);
}

}  // namespace TillKeep
