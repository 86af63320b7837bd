#pragma once
// One payment report to the game server: "UpayCmd" with the trade id, the
// amount and the sign made with the channel pay key. Only the server's
// answer credits: the player's cash and coins become the balances it names.
//
// When the answer is lost (the connection failed, or the server answered
// with an error page or an unreadable body), the server may well have run
// the report. The report then looks the order up ("StoreOrderStateCmd"): a
// paid order counts as paid, with the balances of that answer; an open one
// as not paid. Each outcome is also handed to SNSPaymentReceiver.
//
//   SNSPaymentReport::send(tradeId, amount, this, callfuncO_selector(X::onReported));
//   void X::onReported(CCObject* r) { auto* report = static_cast<SNSPaymentReport*>(r); ... }

#include <string>

#include "engine2d.h"

namespace TillKeep {

class SNSPaymentReport : public engine2d::CCObject {
 public:
  enum class Outcome {
    Pending,
    Paid,     ///< the server credited the order
    Refused,  ///< the server refused the report; nothing was credited
    Unknown,  ///< neither the report nor the look-up was answered
  };

  /// Sends the report; `target`'s `done` (may be null) gets this report
  /// once it has its outcome. Null (nothing sent) without a key file.
  static SNSPaymentReport* send(const std::string& tradeId, const std::string& amount,
                                engine2d::CCObject* target, engine2d::SEL_CallFuncO done);
  ~SNSPaymentReport() override;

  Outcome outcome() const { return m_outcome; }
  /// Why the order is not (known to be) paid; "" when paid.
  const std::string& message() const { return m_message; }

  // Callbacks of the two commands.
  void onReportAnswered(engine2d::CCObject* result);
  void onReportFailed(engine2d::CCObject* result);
  void onLookupAnswered(engine2d::CCObject* result);
  void onLookupFailed(engine2d::CCObject* result);

 private:
  SNSPaymentReport() = default;
  void lookUp();
  void finish(Outcome outcome, const std::string& message);

  std::string m_tradeId;
  engine2d::CCCallFuncO* m_done = nullptr;
  Outcome m_outcome = Outcome::Pending;
  std::string m_message;
};

}  // namespace TillKeep
