#include "Support/Channel/SNSAndroidPlixChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidPlixChannel* SNSAndroidPlixChannel::shared() {
  static SNSAndroidPlixChannel* s_adapter = new SNSAndroidPlixChannel();
  return s_adapter;
}

bool SNSAndroidPlixChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidPlixChannel::login() { channel::send("3701"); }

void SNSAndroidPlixChannel::buy(std::string orderId, std::string price, std::string amount,
                                std::string productName) {
  engine2d::CCLog("SNSAndroidPlixChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("plixPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("3702", productName, priceText, extraInfo);
}

void SNSAndroidPlixChannel::inviteFriend() {}
void SNSAndroidPlixChannel::addWanyouFriend() {}
void SNSAndroidPlixChannel::uploadScore(int) {}
void SNSAndroidPlixChannel::getChannalGameFriend() {}
void SNSAndroidPlixChannel::switchChannalAccount() { channel::send("3703"); }
std::string SNSAndroidPlixChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidPlixChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidPlixChannel::isChannelLogout() { return false; }
bool SNSAndroidPlixChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidPlixChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidPlixChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3701");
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
