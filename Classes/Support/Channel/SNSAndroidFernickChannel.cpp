#include "Support/Channel/SNSAndroidFernickChannel.h"

#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidFernickChannel* SNSAndroidFernickChannel::shared() {
  static SNSAndroidFernickChannel* s_adapter = new SNSAndroidFernickChannel();
  return s_adapter;
}

bool SNSAndroidFernickChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidFernickChannel::login() { channel::send("4301"); }
void SNSAndroidFernickChannel::switchChannalAccount() { channel::send("4303"); }
void SNSAndroidFernickChannel::inviteFriend() {}
void SNSAndroidFernickChannel::addWanyouFriend() {}
void SNSAndroidFernickChannel::uploadScore(int) {}
void SNSAndroidFernickChannel::getChannalGameFriend() {}
std::string SNSAndroidFernickChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidFernickChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidFernickChannel::isChannelLogout() { return false; }
bool SNSAndroidFernickChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidFernickChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidFernickChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  engine2d::CCLog("SNSAndroidFernickChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("FernickPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4302", productName, priceText, extraInfo);
}

void SNSAndroidFernickChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4301");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidFernickChannel::onSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidFernickChannel::checkSession(const std::string& data,
                                            engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::string> parts = channel::split(data, ":");
  if (parts.size() < 2) return;
  std::vector<std::pair<std::string, std::string>> params = {{"token", parts[0]},
                                                             {"realm", parts[1]}};
  channel::sendCommand("FernickSessionCmd", params, this, callback);
}

void SNSAndroidFernickChannel::onSessionCmd(engine2d::CCObject* result) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) {
    engine2d::CCLog("onSessionCmd::::result null");
    login();
    return;
  }
  std::string uid;
  if (!channel::replyText(result, "uid", &uid)) {
    engine2d::CCLog("onSessionCmd::::data null");
    login();
    return;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", uid.c_str());
  postText("channelLoginSucc", uid);
}

}  // namespace TillKeep
