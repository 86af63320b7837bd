#pragma once
// The single gate for the game's device notifications ("your crops are
// ready"): counts requests per kind, hands on at most six notifications per
// login and none due in less than an hour, names each one uniquely and
// titles it with the game's name. Also keeps the device's push token for
// the login and token-update requests. Engine thread only.
//
//   TKLocalNotification::shared()->send(text, 7200, "crop");

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKLocalNotification {
 public:
  static TKLocalNotification* shared();
  virtual ~TKLocalNotification();

  /// The form the game uses: id "Vorn_FARM_NotifyId" + the server time, title
  /// the text of "gameName", no extra.
  bool send(const std::string& message, int delay, const std::string& kind);
  /// Counts the request for `kind`; hands it to the platform when fewer than
  /// six were handed on since the last reset and `delay` is at least 3600 s.
  /// True when handed on.
  bool send(const std::string& title, const std::string& message, int delay, const std::string& id,
            const std::string& extra, const std::string& kind);
  /// Requests counted for `kind` (handed on or not); 0 for a kind never sent.
  int getNotifyCount(const std::string& kind);
  /// Cancels the waiting notifications of `kind` and forgets its requests
  /// (the next request of that kind is handed on again).
  void withdraw(const std::string& kind);
  /// Lets six more through (the session calls it at every login).
  void resetNotifySendCount();
  int getSendCount() const { return m_sendCount; }

  /// The push token: the cached "farmPSNT" while it is not empty and was
  /// cached at this version code or later; otherwise asks the platform and
  /// caches its answer with the current version code.
  std::string getPushServiceNotifyToken();

 private:
  TKLocalNotification() = default;

  int m_sendCount = 0;
  std::string m_pushToken;
  engine2d::CCDictionary* m_kindCounts = nullptr;
};

}  // namespace TillKeep
