#pragma once
// The device's local notifications in this build: notifications scheduled
// for a fire time wait in the process and, when due, are shown through the
// desktop's notification service (libnotify) when one runs, or logged.
//
//   TKNotificationScheduler::shared()->schedule(notification);
//   TKNotificationScheduler::shared()->scheduled();   // what waits
//
// Due notifications are checked once a second on the director's scheduler.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKNotificationScheduler : public engine2d::CCObject {
 public:
  struct Notification {
    long long fireTime = 0;  // device clock, seconds since the epoch
    std::string timeZone;    // "default": the device's own
    std::string body;
    std::map<std::string, std::string> userInfo;
    std::string sound;  // "default": the system's notification sound
    int badge = 0;
  };
  /// Shows one notification; true when it was shown.
  using Presenter = std::function<bool(const Notification&)>;

  static TKNotificationScheduler* shared();

  /// The notifications waiting, in the order they were scheduled.
  const std::vector<Notification>& scheduled() const { return m_scheduled; }
  void schedule(const Notification& notification);
  /// Cancels the notification at `index` of scheduled(); nothing when out of
  /// range.
  void cancel(std::size_t index);
  void cancelAll();

  /// Shows and drops every notification due at `now` (device clock);
  /// returns how many were due.
  int fireDue(long long now);
  /// Who shows a due notification: the desktop service unless a test
  /// installs its own (an empty function restores the default).
  void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

  /// The desktop presenter: libnotify with the game's name as the summary;
  /// false (and a log line) where no notification service runs.
  static bool showOnDesktop(const Notification& notification);

 private:
  TKNotificationScheduler() = default;
  void tick(float dt);
  void ensureTicking();

  std::vector<Notification> m_scheduled;
  Presenter m_presenter;
  bool m_ticking = false;
};

}  // namespace TillKeep
