/*
 * Implements the sava store adapter, whose login message carries "uid:session" for the server to
 * confirm through "SavaneSessionCmd". checkSession splits the data and sends the command with a
 * SavaSessionCheck object as the callback target. The answer therefore reaches confirmSession with
 * the uid it was sent for, not m_storeUserId, which a later login may have replaced.
 * confirmSession posts "channelLoginSucc" only for a code of 1 and calls login() again in every
 * other case. Purchases go unsigned through sendPayment.
 */
#include "Support/Channel/SNSAndroidSavaChannel.h"

#include <utility>
#include <vector>

#include "Support/Channel/SNSChannelUtil.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

SNSAndroidSavaChannel* SNSAndroidSavaChannel::shared() {
  static SNSAndroidSavaChannel* s_adapter = new SNSAndroidSavaChannel();
  return s_adapter;
}

bool SNSAndroidSavaChannel::init() {
  resetValues();
  return true;
}

void SNSAndroidSavaChannel::login() { channel::send("3601"); }
void SNSAndroidSavaChannel::switchChannalAccount() { channel::send("3603"); }

void SNSAndroidSavaChannel::showSavaCenter() { channel::send("3604"); }

void SNSAndroidSavaChannel::buy(std::string orderId, std::string price, std::string amount,
                                std::string productName) {
  sendPayment("Sava", "3602", orderId, price, amount, productName, false);
}

void SNSAndroidSavaChannel::handle(engine2d::CCObject* message) {
  // The login request is sent again after a "FAIL".
  handleSessionLogin(message, {"3601"}, callfuncO_selector(SNSAndroidSavaChannel::onSessionCmd));
}

namespace {

// One session check: the store user id it was sent for goes with its
// answer, so that two logins in flight each confirm their own user.
class SavaSessionCheck : public engine2d::CCObject {
 public:
  SavaSessionCheck(SNSAndroidSavaChannel* adapter, std::string storeUserId)
      : m_adapter(adapter), m_storeUserId(std::move(storeUserId)) {
    // The adapter is retained while the check exists and released again in the destructor.
    m_adapter->retain();
  }
  ~SavaSessionCheck() override { m_adapter->release(); }
  void onAnswer(engine2d::CCObject* result) { m_adapter->confirmSession(m_storeUserId, result); }

 private:
  SNSAndroidSavaChannel* m_adapter;
  std::string m_storeUserId;
};

}  // namespace

void SNSAndroidSavaChannel::checkSession(const std::string& data,
                                         engine2d::SEL_CallFuncO callback) {
  (void)callback;  // the one login callback: confirmSession
  // The data is the store's token: it is never logged.
  std::vector<std::string> parts = channel::split(data, ":");
  // Data without a ":" gives one part and ends here, with nothing sent and no retry; e.g.
  // "u42:tok" gives uid "u42" and session "tok", and any parts after the second are ignored.
  if (parts.size() < 2) return;
  engine2d::CCLog("loginSuccessReceiveMsg::::%s", parts[0].c_str());
  m_storeUserId = parts[0];
  std::vector<std::pair<std::string, std::string>> params = {{"sava_uid", parts[0]},
                                                             {"session", parts[1]}};
  auto* check = new SavaSessionCheck(this, parts[0]);
  check->autorelease();
  channel::sendCommand("SavaneSessionCmd", params, check,
                       callfuncO_selector(SavaSessionCheck::onAnswer));
}

void SNSAndroidSavaChannel::onSessionCmd(engine2d::CCObject* result) {
  confirmSession(m_storeUserId, result);
}

void SNSAndroidSavaChannel::confirmSession(const std::string& storeUserId,
                                           engine2d::CCObject* result) {
  // A reply that is not a TKNetResult, one without data, and one whose "code" is not 1 each log
  // and call login() again, so every failed check restarts the store login.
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
  // Only the number 1 counts as a confirmed session.
  if (engine2d::CCString(code).intValue() != 1) {
    engine2d::CCLog("onSessionCmd::::code");
    login();
    return;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", storeUserId.c_str());
  // Posts the uid this check was sent for, which can differ from m_storeUserId.
  postText("channelLoginSucc", storeUserId);
}

}  // namespace TillKeep
