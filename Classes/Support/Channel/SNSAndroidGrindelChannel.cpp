#include "Support/Channel/SNSAndroidGrindelChannel.h"

#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidGrindelChannel* SNSAndroidGrindelChannel::shared() {
  static SNSAndroidGrindelChannel* s_adapter = new SNSAndroidGrindelChannel();
  return s_adapter;
}

bool SNSAndroidGrindelChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidGrindelChannel::login() { channel::send("4801"); }
void SNSAndroidGrindelChannel::switchChannalAccount() { channel::send("4803"); }
void SNSAndroidGrindelChannel::inviteFriend() {}
void SNSAndroidGrindelChannel::addWanyouFriend() {}
void SNSAndroidGrindelChannel::uploadScore(int) {}
void SNSAndroidGrindelChannel::getChannalGameFriend() {}
std::string SNSAndroidGrindelChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidGrindelChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidGrindelChannel::isChannelLogout() { return false; }
bool SNSAndroidGrindelChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidGrindelChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidGrindelChannel::buy(std::string orderId, std::string price, std::string amount,
                                   std::string productName) {
  engine2d::CCLog("SNSAndroidGrindelChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("GrindelPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4802", productName, priceText, extraInfo);
}

void SNSAndroidGrindelChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4801");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidGrindelChannel::onSessionCmd));
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("4803");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidGrindelChannel::onReloginSessionCmd));
  } else if (kind == "RELOGIN") {
    if (data == "FAIL") {
      channel::send("4804");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidGrindelChannel::onReloginSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidGrindelChannel::checkSession(const std::string& data,
                                            engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  std::vector<std::string> parts = channel::split(data, ",");
  if (parts.size() < 2) return;
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", parts[0]},
                                                             {"uin", parts[1]}};
  channel::sendCommand("grindelSessionCmd", params, this, callback);
}

void SNSAndroidGrindelChannel::onSessionCmd(engine2d::CCObject* result) {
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

void SNSAndroidGrindelChannel::onReloginSessionCmd(engine2d::CCObject* result) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) {
    engine2d::CCLog("onSessionCmd::::result null");
    switchChannalAccount();
    return;
  }
  std::string uid;
  if (!channel::replyText(result, "uid", &uid)) {
    engine2d::CCLog("onSessionCmd::::data null");
    switchChannalAccount();
    return;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", uid.c_str());
  std::string channelUid = TKUtilies::getMetaDataValue("SNS_CHANNEL") + uid;
  TKGlobalData::shared()->userId = channelUid;
  TKNetDefault::setStringValueForKey("uid", channelUid);
  TKGameController::shared()->relogin(true);
}

}  // namespace TillKeep
