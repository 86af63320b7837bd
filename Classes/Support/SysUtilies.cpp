/*
 * Platform services for this desktop build, each a thin forward to the component that serves it.
 * Settings come from CCUserDefault, and notifications go to the in-process scheduler. Location
 * goes to TKLocationManager, and social calls go to TKSocialClient. Token and location events are
 * posted on the safe notification centre. Values this build lacks, the Game Center id and the push
 * token, are returned as "".
 */
#include "Support/SysUtilies.h"

#include <climits>

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Support/TKLocationManager.h"
#include "Support/TKNotificationScheduler.h"
#include "Support/TKSocialClient.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"

USING_NS_CC;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::CommUtil;
using TillKeep::TKNotificationScheduler;
using TillKeep::TKSocialClient;

namespace {
// Posts `name` on the safe centre with an optional object; every posting helper in this file sends
// a null object.
void post(const char* name, CCObject* object = nullptr) {
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}
}  // namespace

std::string SysUtilies::getOpenUDID() {
  return CCUserDefault::sharedUserDefault()->getStringForKey("account_openudid");
}

std::string SysUtilies::getGameCenterID() { return ""; }

// Only one waiting notification per kind: the first scheduled one with the same "type" is
// cancelled before the new one is added.
void SysUtilies::sendLocalNotification(const std::string& kind, const std::string& message,
                                       int delay) {
  // No reminders at night: between midnight and 07:59 the notification
  // moves to the same minute of the eight o'clock hour.
  // (A fire time past the 32-bit clock has no hour to check.)
  long long fireDelay = delay;
  // The sum is done in 64 bits, so a large delay cannot overflow before the range check.
  const long long fireAt = static_cast<long long>(CommUtil::secondNow()) + delay;
  // Outside the 32-bit range the hour defaults to 12, which leaves the delay unshifted.
  const int hour = fireAt <= INT_MAX && fireAt >= INT_MIN
                       ? CommUtil::getHours(static_cast<int>(fireAt))
                       : 12;
  // Example: a fire time of 03:25 gives hour 3, so 5 × 3600 s is added and it fires at 08:25.
  // Hours 8 and later add nothing.
  if (hour <= 7) {
    fireDelay += static_cast<long long>(8 - hour) * 3600;
  }
  TKNotificationScheduler* scheduler = TKNotificationScheduler::shared();
  const auto& waiting = scheduler->scheduled();
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    auto type = waiting[i].userInfo.find("type");
    if (type != waiting[i].userInfo.end() && type->second == kind) {
      // Cancelling shifts the later indices, so the loop stops at the first match instead of
      // continuing.
      scheduler->cancel(i);
      break;
    }
  }
  TKNotificationScheduler::Notification n;
  // The fire time is measured on the device clock, the same one that tick() compares against.
  n.fireTime = TillKeep::TKGlobalDefine::deviceTime() + fireDelay;
  n.timeZone = "default";
  n.body = message;
  n.userInfo["type"] = kind;
  n.sound = "default";
  n.badge = 1;
  scheduler->schedule(n);
}

void SysUtilies::postToken() { post("IOSTOKENGET"); }

void SysUtilies::postNearByNotification() { post("GETLOCATION"); }

// No push token is ever received here, so the token is always empty.
std::string SysUtilies::getToken() { return ""; }

std::string SysUtilies::getUserLocation() {
  return TKLocationManager::sharedInstance()->getLocation();
}

void SysUtilies::startLocation() { TKLocationManager::sharedInstance()->startLocation(); }

bool SysUtilies::fbIsLogin() { return TKSocialClient::shared()->isLoggedIn(); }

void SysUtilies::fbLogin() { TKSocialClient::shared()->login(); }

void SysUtilies::fbLogout() { TKSocialClient::shared()->logout(); }

void SysUtilies::fbUserId() { TKSocialClient::shared()->requestUserId(); }

void SysUtilies::getMeAndFriendList() { TKSocialClient::shared()->requestMeAndFriends(); }

void SysUtilies::getFBFriendList() { TKSocialClient::shared()->requestFriends(true); }

void SysUtilies::getNoAppFriendList() { TKSocialClient::shared()->requestFriends(false); }

void SysUtilies::fbPublishStory(const std::string& name, const std::string& caption,
                                const std::string& description, const std::string& link,
                                const std::string& picture) {
  TKSocialClient::shared()->publishStory(name, caption, description, link, picture, "");
}

void SysUtilies::fbPublishFeedDialog(const std::string& name, const std::string& caption,
                                     const std::string& description, const std::string& link,
                                     const std::string& picture) {
  // The service has no dialog of its own: the story is published at once.
  TKSocialClient::shared()->publishStory(name, caption, description, link, picture, "");
}

void SysUtilies::postFBSelectedFriendList(CCArray* ids, const std::string& message) {
  TKSocialClient::shared()->sendAppRequest(ids, message);
}

// The text is ignored, and no ad is shown.
void SysUtilies::showTapAD(const std::string& text) { CC_UNUSED_PARAM(text); }

std::string SysUtilies::getDevicePlatformInfo() {
  return engine2d::extension::TKDevice::getModel();
}

// A plain substring test on the model name, so any model string containing "iPhone" counts.
bool SysUtilies::isIphone() { return getDevicePlatformInfo().find("iPhone") != std::string::npos; }
