#include "Support/Channel/SNSAndroidTobbinChannel.h"

#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidTobbinChannel* SNSAndroidTobbinChannel::shared() {
  static SNSAndroidTobbinChannel* s_adapter = new SNSAndroidTobbinChannel();
  return s_adapter;
}

bool SNSAndroidTobbinChannel::init() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
  return true;
}

void SNSAndroidTobbinChannel::login() { channel::send("4601"); }
void SNSAndroidTobbinChannel::switchChannalAccount() { channel::send("4603"); }
void SNSAndroidTobbinChannel::inviteFriend() {}
void SNSAndroidTobbinChannel::addWanyouFriend() {}
void SNSAndroidTobbinChannel::uploadScore(int) {}
void SNSAndroidTobbinChannel::getChannalGameFriend() {}
std::string SNSAndroidTobbinChannel::getPayIcon() { return "rmb"; }
bool SNSAndroidTobbinChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidTobbinChannel::isChannelLogout() { return false; }
bool SNSAndroidTobbinChannel::hasOrtherAddFriendMothed() { return false; }

std::string SNSAndroidTobbinChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidTobbinChannel::buy(std::string orderId, std::string price, std::string amount,
                                  std::string productName) {
  engine2d::CCLog("SNSAndroidTobbinChannel::::%s,%s,%s,%s", orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, true, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("TobbinPay productName:%s, point:%s", productName.c_str(), priceText.c_str());
  channel::send("4602", productName, priceText, extraInfo);
}

void SNSAndroidTobbinChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("4601");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onSessionCmd));
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("4603");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onReloginSessionCmd));
  } else if (kind == "RELOGIN") {
    m_logined = false;
    if (data == "FAIL") {
      channel::send("4604");
      return;
    }
    checkSession(data, callfuncO_selector(SNSAndroidTobbinChannel::onReloginSessionCmd));
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidTobbinChannel::checkSession(const std::string& data,
                                           engine2d::SEL_CallFuncO callback) {
  // The data is the store's token: it is never logged.
  engine2d::CCLog("loginSuccessReceiveMsg");
  std::vector<std::pair<std::string, std::string>> params = {{"access_token", data}};
  channel::sendCommand("tobbinSessionCmd", params, this, callback);
}

void SNSAndroidTobbinChannel::onSessionCmd(engine2d::CCObject* result) {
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
  m_logined = true;
}

void SNSAndroidTobbinChannel::onReloginSessionCmd(engine2d::CCObject* result) {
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
  std::string channelUid = TKUtilies::getMetaDataValue("SNS_CHANNEL") + uid;
  TKGlobalData::shared()->userId = channelUid;
  TKNetDefault::setStringValueForKey("uid", channelUid);
  TKGameController::shared()->relogin(true);
}

}  // namespace TillKeep
