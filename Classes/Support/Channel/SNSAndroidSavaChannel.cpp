#include "Support/Channel/SNSAndroidSavaChannel.h"

#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidSavaChannel* SNSAndroidSavaChannel::shared() {
  static SNSAndroidSavaChannel* s_adapter = new SNSAndroidSavaChannel();
  return s_adapter;
}

bool SNSAndroidSavaChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidSavaChannel::login() { channel::send("3601"); }
void SNSAndroidSavaChannel::switchChannalAccount() { channel::send("3603"); }
void SNSAndroidSavaChannel::inviteFriend() {}
void SNSAndroidSavaChannel::addWanyouFriend() {}
void SNSAndroidSavaChannel::uploadScore(int) {}
void SNSAndroidSavaChannel::getChannalGameFriend() {}
std::string SNSAndroidSavaChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidSavaChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidSavaChannel::isChannelLogout() { return false; }
bool SNSAndroidSavaChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidSavaChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidSavaChannel::showSavaCenter() { channel::send("3604"); }

void SNSAndroidSavaChannel::buy(std::string orderId, std::string price, std::string amount,
                                std::string productName) {
  engine2d::CCLog("SNSAndroidSavaChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, false, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("SavaPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("3602", productName, priceText, extraInfo);
}

void SNSAndroidSavaChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3601");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidSavaChannel::onSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidSavaChannel::checkSession(const std::string& data,
                                         engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  std::vector<std::string> parts = channel::split(data, ":");
  if (parts.size() < 2) return;
  engine2d::CCLog("loginSuccessReceiveMsg::::%s", parts[0].c_str());
  m_storeUserId = parts[0];
  std::vector<std::pair<std::string, std::string>> params = {{"sava_uid", parts[0]},
                                                             {"session", parts[1]}};
  channel::sendCommand("SavaneSessionCmd", params, this, callback);
}

void SNSAndroidSavaChannel::onSessionCmd(engine2d::CCObject* result) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) {
    engine2d::CCLog("onSessionCmd::::result null");
    login();
    return;
  }
  if (!channel::hasReplyData(result)) {
    engine2d::CCLog("onSessionCmd::::data null");
    login();
    return;
  }
  std::string code;
  channel::replyText(result, "code", &code);
  if (engine2d::CCString(code).intValue() != 1) {
    engine2d::CCLog("onSessionCmd::::code");
    login();
    return;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", m_storeUserId.c_str());
  postText("channelLoginSucc", m_storeUserId);
}

}  // namespace TillKeep
