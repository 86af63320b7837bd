/*
 * An in-process queue of local notifications. schedule() appends an entry and starts, once, a
 * one-second timer on the director's scheduler. Each tick passes the device time to fireDue(),
 * which removes every due entry and hands it to the installed presenter, or to libnotify when none
 * is installed. cancel() takes an index into scheduled(), so callers look an entry up before
 * cancelling it.
 */
#include "Support/TKNotificationScheduler.h"

#include <libnotify/notify.h>

#include "Ext/TKLocalization.h"
#include "Util/Conf/TKGlobalDefine.h"

USING_NS_CC;

namespace TillKeep {

TKNotificationScheduler* TKNotificationScheduler::shared() {
  static TKNotificationScheduler* s_instance = new TKNotificationScheduler();
  return s_instance;
}

void TKNotificationScheduler::schedule(const Notification& notification) {
  m_scheduled.push_back(notification);
  ensureTicking();
}

void TKNotificationScheduler::cancel(std::size_t index) {
  if (index < m_scheduled.size()) {
    m_scheduled.erase(m_scheduled.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void TKNotificationScheduler::cancelAll() { m_scheduled.clear(); }

int TKNotificationScheduler::fireDue(long long now) {
  std::vector<Notification> due;
  // Due entries are taken out before any is shown, so a presenter that schedules or cancels does
  // not disturb this loop.
  for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
    // An entry is due at its fire time exactly, and any entry already in the past is shown on the
    // next tick.
    if (it->fireTime <= now) {
      due.push_back(*it);
      it = m_scheduled.erase(it);
    } else {
      ++it;
    }
  }
  for (const Notification& n : due) {
    if (m_presenter) {
      m_presenter(n);
    } else {
      showOnDesktop(n);
    }
  }
  return static_cast<int>(due.size());
}

bool TKNotificationScheduler::showOnDesktop(const Notification& notification) {
  std::string title = TKLocalization::sharedLocalization()->getRawText("gameName");
  // libnotify is initialised once, with the game name read on the first call; a failed init
  // disables desktop display for the rest of the process.
  static bool s_ready = notify_init(title.c_str()) != FALSE;
  bool shown = false;
  if (s_ready) {
    NotifyNotification* n =
        notify_notification_new(title.c_str(), notification.body.c_str(), nullptr);
    GError* error = nullptr;
    shown = notify_notification_show(n, &error) != FALSE;
    if (error != nullptr) {
      g_error_free(error);
    }
    // The notification object is released after showing, whether or not showing succeeded.
    g_object_unref(G_OBJECT(n));
  }
  // Where nothing could be shown, the body goes to the log, so the notification is not lost
  // silently.
  if (!shown) {
    CCLog("local notification: %s", notification.body.c_str());
  }
  return shown;
}

// The timer is started only once; m_ticking is never cleared, so it keeps running even when the
// queue is empty.
void TKNotificationScheduler::ensureTicking() {
  if (m_ticking) {
    return;
  }
  m_ticking = true;
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKNotificationScheduler::tick), this, 1.0f, false);
}

void TKNotificationScheduler::tick(float dt) {
  CC_UNUSED_PARAM(dt);
  fireDue(TKGlobalDefine::deviceTime());
}

}  // namespace TillKeep
