#include "Support/Channel/SNSAndroidOrwalChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidOrwalChannel* SNSAndroidOrwalChannel::shared() {
  static SNSAndroidOrwalChannel* s_adapter = new SNSAndroidOrwalChannel();
  return s_adapter;
}

bool SNSAndroidOrwalChannel::init() {
  m_logined = true;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

// This store logs in by itself: a login sends nothing.
void SNSAndroidOrwalChannel::login() {}

void SNSAndroidOrwalChannel::buy(std::string orderId, std::string price, std::string amount,
                                 std::string productName) {
  engine2d::CCLog("SNSAndroidOrwalChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("OrwalPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4402", productName, priceText, extraInfo);
}

void SNSAndroidOrwalChannel::inviteFriend() {}
void SNSAndroidOrwalChannel::addWanyouFriend() {}
void SNSAndroidOrwalChannel::uploadScore(int) {}
void SNSAndroidOrwalChannel::getChannalGameFriend() {}
void SNSAndroidOrwalChannel::switchChannalAccount() { channel::send("4403"); }
std::string SNSAndroidOrwalChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidOrwalChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidOrwalChannel::isChannelLogout() { return false; }
bool SNSAndroidOrwalChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidOrwalChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidOrwalChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4401");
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
