/*
 * Gate for game notifications. Each request is counted per kind in a retained dictionary, whether
 * or not it is passed on. m_sendCount limits how many reach TKUtilies between resets, and short
 * delays are refused. withdraw() drops a kind's count and removes its waiting entries from the
 * scheduler. The push token is cached in static settings, keyed together with the app version
 * code.
 */
#include "Support/TKLocalNotification.h"

#include "Ext/TKLocalization.h"
#include "Support/TKNotificationScheduler.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"

USING_NS_CC;

namespace TillKeep {

namespace {
constexpr int kMaxSendCount = 5;  // handed on while the count is at most this
// The shortest delay that is passed on, in seconds: one hour.
constexpr int kMinDelay = 3600;
const char* const kTokenKey = "farmPSNT";
const char* const kTokenVersionKey = "farmversioncode";
}  // namespace

TKLocalNotification* TKLocalNotification::shared() {
  static TKLocalNotification* s_instance = new TKLocalNotification();
  return s_instance;
}

TKLocalNotification::~TKLocalNotification() { CC_SAFE_RELEASE(m_kindCounts); }

bool TKLocalNotification::send(const std::string& message, int delay, const std::string& kind) {
  std::string id = "Vorn_FARM_NotifyId" + CommUtil::int2String(CommUtil::getCurrentTime());
  std::string title = TKLocalization::sharedLocalization()->getRawText("gameName");
  return send(title, message, delay, id, "", kind);
}

bool TKLocalNotification::send(const std::string& title, const std::string& message, int delay,
                               const std::string& id, const std::string& extra,
                               const std::string& kind) {
  // The dictionary is created on first use and retained; it lives until the destructor releases
  // it.
  if (!m_kindCounts) {
    m_kindCounts = CCDictionary::create();
    m_kindCounts->retain();
  }
  // The count goes up before the gate is checked, so refused requests are counted too. Counts are
  // stored as CCString values.
  m_kindCounts->setObject(CommUtil::int2CCString(getNotifyCount(kind) + 1), kind);
  // Counts 0 through 5 pass, so six notifications go through per reset. A delay of 3599 s is
  // refused, while 3600 s passes.
  if (m_sendCount <= kMaxSendCount && delay >= kMinDelay) {
    TKUtilies::sendLocalNotification(title, message, delay, id, extra, kind);
    ++m_sendCount;
    return true;
  }
  return false;
}

int TKLocalNotification::getNotifyCount(const std::string& kind) {
  if (!m_kindCounts) {
    return 0;
  }
  // A missing key or a value that is not a CCString both read as 0.
  CCString* count = dynamic_cast<CCString*>(m_kindCounts->objectForKey(kind));
  return count ? count->intValue() : 0;
}

void TKLocalNotification::withdraw(const std::string& kind) {
  if (m_kindCounts != nullptr) m_kindCounts->removeObjectForKey(kind);
  TKNotificationScheduler* scheduler = TKNotificationScheduler::shared();
  // Iterating from the end keeps the remaining indices valid after each cancel, so every match is
  // removed.
  for (std::size_t i = scheduler->scheduled().size(); i-- > 0;) {
    const auto& info = scheduler->scheduled()[i].userInfo;
    auto type = info.find("type");
    if (type != info.end() && type->second == kind) scheduler->cancel(i);
  }
}

void TKLocalNotification::resetNotifySendCount() { m_sendCount = 0; }

std::string TKLocalNotification::getPushServiceNotifyToken() {
  TKStaticData* settings = TKStaticData::shared();
  m_pushToken = settings->getString(kTokenKey);
  const int current = TKGlobalData::shared()->versionCode;
  // The cached token is reused only when it is non-empty and was stored at this version code or a
  // later one. An upgrade forces a fresh request.
  if (settings->getInt(kTokenVersionKey, 0) >= current && !m_pushToken.empty()) {
    return m_pushToken;
  }
  // The platform's answer is cached even when it is empty, so an empty answer is asked for again
  // on the next call.
  m_pushToken = TKUtilies::getPushServiceNotifyToken();
  settings->setString(kTokenKey, m_pushToken);
  settings->setInt(kTokenVersionKey, current);
  return m_pushToken;
}

}  // namespace TillKeep
