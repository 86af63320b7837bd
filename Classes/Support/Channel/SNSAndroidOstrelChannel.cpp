#include "Support/Channel/SNSAndroidOstrelChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidOstrelChannel* SNSAndroidOstrelChannel::shared() {
  static SNSAndroidOstrelChannel* s_adapter = new SNSAndroidOstrelChannel();
  return s_adapter;
}

bool SNSAndroidOstrelChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidOstrelChannel::login() { channel::send("4001"); }

void SNSAndroidOstrelChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  engine2d::CCLog("SNSAndroidOstrelChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("OstrelPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4002", productName, priceText, extraInfo);
}

void SNSAndroidOstrelChannel::inviteFriend() {}
void SNSAndroidOstrelChannel::addWanyouFriend() {}
void SNSAndroidOstrelChannel::uploadScore(int) {}
void SNSAndroidOstrelChannel::getChannalGameFriend() {}
void SNSAndroidOstrelChannel::switchChannalAccount() { channel::send("4003"); }
std::string SNSAndroidOstrelChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidOstrelChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidOstrelChannel::isChannelLogout() { return false; }
bool SNSAndroidOstrelChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidOstrelChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidOstrelChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4001");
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
