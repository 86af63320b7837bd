/*
 * Sends one signed "UpayCmd" payment report and follows it until it has a single outcome. A failed
 * command that might still have run on the server leads to a "StoreOrderStateCmd" look-up, and
 * that answer decides the outcome. Each outcome goes to SNSPaymentReceiver and then, through
 * finish, to the caller's callback. The report is autoreleased, and the pending commands keep it
 * alive until their callbacks have run.
 */
#include "Support/Channel/SNSPaymentReport.h"

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/TKChannelKeys.h"
#include "Util/Net/TKNetResult.h"

using engine2d::CCCallFuncO;
using engine2d::CCObject;

namespace TillKeep {

namespace {

// Whether a failed command may still have run on the server: its answer was
// lost on the way (no server verdict came back). A command that never left
// the client, and any refusal the server sent, did not credit.
bool answerLost(CCObject* result) {
  // A reply that is not a TKNetResult counts as a verdict, and so do codes of zero or above. Only
  // negative codes other than the two named ones mean the answer may have been lost.
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return false;
  int code = reply->getErrorCode();
  return code < 0 && code != kNetErrorDropped && code != kNetErrorUnsigned;
}

std::string messageOf(CCObject* result, const char* otherwise) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  std::string message = reply ? reply->getMessage() : "";
  // A reply without a message, or no reply at all, yields the fallback text.
  return message.empty() ? otherwise : message;
}

}  // namespace

SNSPaymentReport* SNSPaymentReport::send(const std::string& tradeId, const std::string& amount,
                                         CCObject* target, engine2d::SEL_CallFuncO done) {
  std::string sign = TKChannelKeys::upaySign(SNSIChannel::signingGameuid(), tradeId, amount);
  // No sign means no key, so no command is sent and the caller gets null.
  if (sign.empty()) {
    engine2d::CCLog("UpayCmd: no key file, the payment is not reported");
    return nullptr;
  }
  auto* report = new SNSPaymentReport();
  report->autorelease();
  report->m_tradeId = tradeId;
  if (target != nullptr && done != nullptr) {
    // The callback is created with no object; finish sets the report as its object just before it
    // runs. The retain is released by finish or the destructor.
    report->m_done = CCCallFuncO::create(target, done, nullptr);
    report->m_done->retain();
  }
  // The commands' callbacks keep the report until it has its outcome.
  channel::sendCommand("UpayCmd", {{"tradeId", tradeId}, {"points", amount}, {"sign", sign}},
                       report, callfuncO_selector(SNSPaymentReport::onReportAnswered),
                       callfuncO_selector(SNSPaymentReport::onReportFailed));
  return report;
}

SNSPaymentReport::~SNSPaymentReport() { CC_SAFE_RELEASE(m_done); }

void SNSPaymentReport::onReportAnswered(CCObject* result) {
  SNSPaymentReceiver::shared()->onPaid(result);
  finish(Outcome::Paid, "");
}

void SNSPaymentReport::onReportFailed(CCObject* result) {
  // The failure text is kept so that a later refusal from the look-up can still give the first
  // reason.
  m_message = messageOf(result, "refused");
  if (!answerLost(result)) {
    SNSPaymentReceiver::shared()->onRefused(m_message);
    finish(Outcome::Refused, m_message);
    return;
  }
  engine2d::CCLog("UpayCmd: the answer was lost (%s); looking the order up", m_message.c_str());
  lookUp();
}

void SNSPaymentReport::lookUp() {
  // The retain keeps the report alive while the first command's reference is let go and the second
  // one takes its own.
  retain();  // between the two commands
  channel::sendCommand("StoreOrderStateCmd", {{"tradeId", m_tradeId}}, this,
                       callfuncO_selector(SNSPaymentReport::onLookupAnswered),
                       callfuncO_selector(SNSPaymentReport::onLookupFailed));
  release();
}

void SNSPaymentReport::onLookupAnswered(CCObject* result) {
  std::string state;
  channel::replyText(result, "state", &state);
  // Any other state, including a missing "state", counts as not paid and is refused with the
  // report's original message.
  if (state == "paid") {
    // The report ran: this answer names the balances it left.
    SNSPaymentReceiver::shared()->onPaid(result);
    finish(Outcome::Paid, "");
    return;
  }
  SNSPaymentReceiver::shared()->onRefused(m_message);
  finish(Outcome::Refused, m_message);
}

void SNSPaymentReport::onLookupFailed(CCObject* result) {
  std::string why = m_message + "; the order could not be looked up: " +
                    messageOf(result, "no answer");
  SNSPaymentReceiver::shared()->onRefused(why);
  // Unknown rather than Refused: the order may have been credited without either answer getting
  // through.
  finish(Outcome::Unknown, why);
}

void SNSPaymentReport::finish(Outcome outcome, const std::string& message) {
  // Only the first outcome is kept; later calls return at once, so the callback runs at most once.
  if (m_outcome != Outcome::Pending) return;
  m_outcome = outcome;
  m_message = message;
  CCCallFuncO* done = m_done;
  // The pointer is cleared before the callback runs, so a re-entrant finish or the destructor
  // cannot release it a second time.
  m_done = nullptr;
  if (done == nullptr) return;
  // The retain keeps the report alive in case the callback drops the last outside reference to it.
  retain();
  done->setObject(this);
  done->execute();
  done->release();
  release();
}

}  // namespace TillKeep
