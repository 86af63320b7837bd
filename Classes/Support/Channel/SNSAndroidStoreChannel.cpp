/*
 * Holds the shared steps of the store adapters. Stores that log in by themselves route their
 * messages through handleDirectLogin. Stores that the server confirms go through
 * handleSessionLogin, which calls the subclass's checkSession with a callback. That callback ends
 * in finishSessionLogin or finishSessionRelogin; both read the player id with sessionUid and ask
 * the store again when it is missing. sendPayment and reloginAs are static and touch no member,
 * and m_logined changes only where a flag asks for it.
 */
#include "Support/Channel/SNSAndroidStoreChannel.h"

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

// Only the account switch label is passed; the tavi adapter calls resetLogin itself with an extra
// friends label.
void SNSAndroidStoreChannel::resetValues() { resetLogin({{"switchAccount", "切换账号"}}); }

void SNSAndroidStoreChannel::sendPayment(const char* store, const char* code,
                                         const std::string& orderId, const std::string& price,
                                         const std::string& amount, const std::string& productName,
                                         bool signedOrder, const char* payTag) {
  engine2d::CCLog("SNSAndroid%sChannel::::%s,%s,%s,%s", store, orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  // The price arrives in hundredths and is divided by 100, so "600" becomes 6 before formatting.
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  // Returns before the payment is logged when the order id has no "_", so the SDK gets no request.
  if (!channel::extraInfo(orderId, amount, signedOrder, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("%sPay productName:%s, point:%s", payTag != nullptr ? payTag : store,
                  productName.c_str(), priceText.c_str());
  channel::send(code, productName, priceText, extraInfo);
}

bool SNSAndroidStoreChannel::sessionUid(engine2d::CCObject* result, const char* key,
                                        std::string* uid) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) {
    engine2d::CCLog("onSessionCmd::::result null");
    return false;
  }
  // replyText fails for missing result data and for a key that is absent or not a string, and both
  // cases log "data null".
  if (!channel::replyText(result, key, uid)) {
    engine2d::CCLog("onSessionCmd::::data null");
    return false;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", uid->c_str());
  return true;
}

void SNSAndroidStoreChannel::reloginAs(const std::string& uid) {
  // The uid is prefixed with the SNS_CHANNEL meta-data value, e.g. "pl" and "1234" give "pl1234",
  // and that one string goes into the global data and the stored "uid".
  std::string channelUid = TKUtilies::getMetaDataValue("SNS_CHANNEL") + uid;
  TKGlobalData::shared()->userId = channelUid;
  TKNetDefault::setStringValueForKey("uid", channelUid);
  // Called only after the new id is stored in both places.
  TKGameController::shared()->relogin(true);
}

void SNSAndroidStoreChannel::handleDirectLogin(engine2d::CCObject* message, const char* loginCode) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  // Only "LOGIN" and "PAY" are handled here; "SWITCHACCOUNT", "RELOGIN" and everything else go to
  // the base class.
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send(loginCode);
      return;
    }
    engine2d::CCLog("loginSuccessReceiveMsg");
    // The message data itself becomes the player id; no server call confirms it.
    postText("channelLoginSucc", data);
  } else if (kind == "PAY") {
    channel::storePaid(data);
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSAndroidStoreChannel::handleSessionLogin(engine2d::CCObject* message,
                                                const SessionMessages& messages,
                                                engine2d::SEL_CallFuncO onLogin,
                                                engine2d::SEL_CallFuncO onRelogin) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  // A "PAY" message is only logged; storePaid credits nothing.
  if (kind == "PAY") {
    channel::storePaid(data);
  } else if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send(messages.login);
      return;
    }
    checkSession(data, onLogin);
  } else if (kind == "SWITCHACCOUNT" && messages.switchAccount != nullptr) {
    if (data == "FAIL") {
      channel::send(messages.switchAccount);
      return;
    }
    checkSession(data, onRelogin);
  } else if (kind == "RELOGIN" && messages.relogin != nullptr) {
    // Forgets the login before the "FAIL" check, so even a failed re-login leaves m_logined false.
    if (messages.reloginLogsOut) m_logined = false;
    if (data == "FAIL") {
      channel::send(messages.relogin);
      return;
    }
    checkSession(data, onRelogin);
  } else {
    SNSIChannel::handle(message);
  }
}

// A store without a session command does nothing with the login message.
void SNSAndroidStoreChannel::checkSession(const std::string&, engine2d::SEL_CallFuncO) {}

void SNSAndroidStoreChannel::finishSessionLogin(engine2d::CCObject* result, const char* key,
                                                bool marksLogin) {
  std::string uid;
  if (!sessionUid(result, key, &uid)) {
    // A missing uid asks the store for a new login through the virtual login().
    login();
    return;
  }
  postText("channelLoginSucc", uid);
  if (marksLogin) m_logined = true;
}

void SNSAndroidStoreChannel::finishSessionRelogin(engine2d::CCObject* result, const char* key,
                                                  RetryWith retry, bool marksLogin) {
  std::string uid;
  if (!sessionUid(result, key, &uid)) {
    // kSwitchAccount reopens the store's account switch; kLogin asks for a login.
    if (retry == RetryWith::kSwitchAccount) {
      switchChannalAccount();
    } else {
      login();
    }
    return;
  }
  // Unlike finishSessionLogin, nothing is posted: the game logs in again as the new player.
  reloginAs(uid);
  if (marksLogin) m_logined = true;
}

}  // namespace TillKeep
