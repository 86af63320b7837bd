#include "Support/Channel/SNSAndroidZandraChannel.h"

#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidZandraChannel* SNSAndroidZandraChannel::shared() {
  static SNSAndroidZandraChannel* s_adapter = new SNSAndroidZandraChannel();
  return s_adapter;
}

bool SNSAndroidZandraChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidZandraChannel::login() { channel::send("4701"); }
void SNSAndroidZandraChannel::switchChannalAccount() { channel::send("4703"); }
void SNSAndroidZandraChannel::inviteFriend() {}
void SNSAndroidZandraChannel::addWanyouFriend() {}
void SNSAndroidZandraChannel::uploadScore(int) {}
void SNSAndroidZandraChannel::getChannalGameFriend() {}
std::string SNSAndroidZandraChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidZandraChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidZandraChannel::isChannelLogout() { return false; }
bool SNSAndroidZandraChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidZandraChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidZandraChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  engine2d::CCLog("SNSAndroidZandraChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("ZandraPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4702", productName, priceText, extraInfo);
}

void SNSAndroidZandraChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4701");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onSessionCmd));
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("4703");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onReloginSessionCmd));
  } else if (kind == "RELOGIN") {
    if (data == "FAIL") {
      channel::send("4704");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidZandraChannel::onReloginSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidZandraChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("zandraSessionCmd", params, this, callback);
}

void SNSAndroidZandraChannel::onSessionCmd(engine2d::CCObject* result) {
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

void SNSAndroidZandraChannel::onReloginSessionCmd(engine2d::CCObject* result) {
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
