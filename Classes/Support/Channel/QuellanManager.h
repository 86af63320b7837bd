#pragma once
// The live store's glue: the only code that talks to the store SDK for
// accounts. It opens the SDK's login and account views and receives its
// account events: a (quick) login with its token goes on to the login
// service; a logout opens the login view again. Main thread only.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class QuellanManager : public engine2d::CCObject {
 public:
  /// The manager, made on first use: it listens for "QX_NOTIFICATION" (the
  /// payment sheet returning to the game).
  static QuellanManager* sharedInstance();

  void login();
  void switchCount();
  /// The product id of the purchase in progress.
  void setPaystr(const std::string& payString) { m_payString = payString; }
  const std::string& getPaystr() const { return m_payString; }

  /// Store SDK events.
  void onQuickLoginFinished(const std::string& token);
  void onLoginFinished(const std::string& token);
  void onLogout();
  /// The payment sheet returned to the game. What a payment gave comes with
  /// the game server's reply to its report, never from here.
  void payResult(engine2d::CCObject* url);

 private:
  QuellanManager() = default;
  std::string m_payString;
};

}  // namespace TillKeep
