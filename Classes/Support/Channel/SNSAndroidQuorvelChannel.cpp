#include "Support/Channel/SNSAndroidQuorvelChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidQuorvelChannel* SNSAndroidQuorvelChannel::shared() {
  static SNSAndroidQuorvelChannel* s_adapter = new SNSAndroidQuorvelChannel();
  return s_adapter;
}

bool SNSAndroidQuorvelChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidQuorvelChannel::login() { channel::send("3901"); }

void SNSAndroidQuorvelChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  engine2d::CCLog("SNSAndroidQuorvelChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("QuorvelPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("3902", productName, priceText, extraInfo);
}

void SNSAndroidQuorvelChannel::inviteFriend() {}
void SNSAndroidQuorvelChannel::addWanyouFriend() {}
void SNSAndroidQuorvelChannel::uploadScore(int) {}
void SNSAndroidQuorvelChannel::getChannalGameFriend() {}
void SNSAndroidQuorvelChannel::switchChannalAccount() { channel::send("3903"); }
std::string SNSAndroidQuorvelChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidQuorvelChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidQuorvelChannel::isChannelLogout() { return false; }
bool SNSAndroidQuorvelChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidQuorvelChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidQuorvelChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3901");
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
