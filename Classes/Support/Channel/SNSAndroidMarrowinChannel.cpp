#include "Support/Channel/SNSAndroidMarrowinChannel.h"

#include "Support/Channel/SNSChannelUtil.h"

namespace TillKeep {

SNSAndroidMarrowinChannel* SNSAndroidMarrowinChannel::shared() {
  static SNSAndroidMarrowinChannel* s_adapter = new SNSAndroidMarrowinChannel();
  return s_adapter;
}

bool SNSAndroidMarrowinChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidMarrowinChannel::login() { channel::send("4201"); }

void SNSAndroidMarrowinChannel::buy(std::string orderId, std::string price, std::string amount,
                                    std::string productName) {
  engine2d::CCLog("SNSAndroidMarrowinChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("MarrowinPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4202", productName, priceText, extraInfo);
}

void SNSAndroidMarrowinChannel::inviteFriend() {}
void SNSAndroidMarrowinChannel::addWanyouFriend() {}
void SNSAndroidMarrowinChannel::uploadScore(int) {}
void SNSAndroidMarrowinChannel::getChannalGameFriend() {}
void SNSAndroidMarrowinChannel::switchChannalAccount() { channel::send("4203"); }
std::string SNSAndroidMarrowinChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidMarrowinChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidMarrowinChannel::isChannelLogout() { return false; }
bool SNSAndroidMarrowinChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidMarrowinChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidMarrowinChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4201");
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
