#pragma once
// The store behind the store bridge in this build: a local store that keeps
// its accounts, orders and receipts on the game server.
//
// - A login request is answered with this installation's device id (plain
//   stores) or with a store token the game server issued for it
//   ("StoreLoginCmd"), in the form the active channel expects.
// - A purchase request becomes an order on the game server ("StoreOrderCmd",
//   or the order the channel's own order command made); its payment sheet is
//   an in-game dialog of its own (TKPaySheet) naming the price and what it
//   buys; once the player pays, the payment goes to the game server
//   ("UpayCmd", SNSPaymentReport), which checks the sign and the order and
//   credits, and only then the store answers "PAY". The card-payment sheet
//   (the desktop channel) answers "UPAY" instead and leaves the report to
//   the channel.
// Main thread only.

#include <deque>
#include <string>
#include <utility>

#include "Support/Channel/TKStoreBridge.h"
#include "engine2d.h"

namespace TillKeep {

class TKLocalStore : public engine2d::CCObject, public TKStoreBridge {
 public:
  /// The payment sheet: asks the player to pay `text`; calls exactly one
  /// of the two answers later.
  class Sheet {
   public:
    virtual ~Sheet() = default;
    virtual void ask(const std::string& text, engine2d::CCObject* target,
                     engine2d::SEL_CallFunc pay, engine2d::SEL_CallFunc cancel) = 0;
  };

  static TKLocalStore* shared();

  /// What an adapter's native request `code` asks of the store in
  /// `channel`.
  enum class Request { Login, Purchase, SwitchAccount, Relogin, TextMessage, None };
  static Request requestOf(const std::string& channel, const std::string& code);

  void request(const std::string& code, const std::string& a, const std::string& b,
               const std::string& c) override;
  void showUserView() override;
  void setUpUser() override;
  void showPaymentSheet(const std::string& order, const std::string& fee, const std::string& gameId,
                        const std::string& server, const std::string& subject,
                        const std::string& payKey, const std::string& userId) override;

  /// The sheet in use (not owned); null for the store's own dialog
  /// (TKPaySheet).
  void setSheet(Sheet* sheet) { m_sheet = sheet; }
  /// Whether a purchase waits for the server or the player.
  bool isBusy() const { return m_busy; }
  /// The last purchase's outcome, for the player: "" while none ended.
  const std::string& lastOutcome() const { return m_outcome; }

  // Callbacks.
  void onStoreLogin(engine2d::CCObject* result);
  void onStoreLoginFailed(engine2d::CCObject* result);
  void onOrder(engine2d::CCObject* result);
  void onOrderRefused(engine2d::CCObject* result);
  void onSheetPay();
  void onSheetCancel();
  /// The payment report's outcome (an SNSPaymentReport).
  void onReported(engine2d::CCObject* report);
  void flushAnswers(float dt);

 private:
  TKLocalStore() = default;

  enum class LoginAnswer { Login, SwitchAccount, Relogin, LiveStore };
  struct Purchase {
    std::string productId;  // the package's store product id
    std::string kind;       // "coin" or "points"
    std::string amount;
    std::string price;
    std::string tradeId;
    bool card = false;       // answered with "UPAY"
    bool liveStore = false;  // no channel answer at all
  };

  void startLogin(LoginAnswer answer);
  void startPurchase(const std::string& code, const std::string& a, const std::string& b,
                     const std::string& c);
  void askToPay();
  /// Ends the purchase; its outcome is "paid", "not paid: <why>" or, when
  /// given, `outcome`.
  void finishPurchase(bool paid, const std::string& why, const std::string& outcome = "");
  /// Answers on the next frame, as a store SDK does.
  void answerLater(const std::string& kind, const std::string& data);

  static constexpr int kMaxLoginFailures = 3;

  Sheet* m_sheet = nullptr;
  int m_loginFailures = 0;
  bool m_busy = false;
  Purchase m_purchase;
  LoginAnswer m_loginAnswer = LoginAnswer::Login;
  std::string m_outcome;
  std::deque<std::pair<std::string, std::string>> m_answers;
  bool m_flushScheduled = false;
};

}  // namespace TillKeep
