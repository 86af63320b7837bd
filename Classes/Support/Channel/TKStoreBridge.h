#pragma once
// The one interface between the channel adapters and a store: the store
// SDK's calls and the native channel requests go out through it, and the
// store's answers come back through deliver(), the only way a channel
// message reaches the channel platform. Behind it, unless a test installs
// its own, is the local store (TKLocalStore), which pays through the game
// server. Main thread only.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKStoreBridge {
 public:
  virtual ~TKStoreBridge() = default;

  /// A native channel request: a four-digit code and three texts.
  virtual void request(const std::string& code, const std::string& a, const std::string& b,
                       const std::string& c) = 0;
  /// The live store SDK: its login and user-centre view; the login it
  /// reports goes to QuellanManager.
  virtual void showUserView() = 0;
  /// The live store SDK: the account switch; reports a login again.
  virtual void setUpUser() = 0;
  /// The live store SDK's payment sheet: order, fee, store game id, game
  /// server, subject, store payment key, user id place.
  virtual void showPaymentSheet(const std::string& order, const std::string& fee,
                                const std::string& gameId, const std::string& server,
                                const std::string& subject, const std::string& payKey,
                                const std::string& userId) = 0;

  /// The bridge in use: the installed one, else the local store.
  static TKStoreBridge* current();
  /// Installs `bridge` (not owned); null returns to the local store.
  static void install(TKStoreBridge* bridge);

  /// The store's answer: posts "SNSPlatform_nativeCallCpp" on the safe
  /// centre with the channel message [kind, data].
  static void deliver(const std::string& kind, const std::string& data);
  /// Whether `message` is the one deliver() is posting right now. The
  /// channel platform drops every other posting of the name.
  static bool isDelivering(engine2d::CCObject* message);
};

}  // namespace TillKeep
