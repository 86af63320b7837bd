/*
 * Forwards each TKUtilies call to the store bridge, the settings list, SysUtilies or TKDevice,
 * adapting the argument lists where they differ. Calls with nothing behind them (the gp group,
 * getUserNickName and initCrashReport) return false or "" or do nothing.
 */
#include "Support/TKUtilies.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Support/SysUtilies.h"
#include "Util/Conf/TKStaticData.h"

USING_NS_CC;

void TKUtilies::sendMessage0(const std::string& code, const std::string& a, const std::string& b,
                             const std::string& c) {
  TillKeep::TKStoreBridge::current()->request(code, a, b, c);
}

std::string TKUtilies::getMetaDataValue(const std::string& key) {
  std::string value = TillKeep::TKStaticData::shared()->stringFromKey(key.c_str());
  // An empty settings value counts as absent, so a key set to "" also yields "quellan".
  return value.empty() ? "quellan" : value;
}

std::string TKUtilies::getUserNickName(const std::string& a, const std::string& b) {
  CC_UNUSED_PARAM(a);
  CC_UNUSED_PARAM(b);
  return "";
}

// Asks SysUtilies to log in only when it reports no session, so a call while logged in does
// nothing.
void TKUtilies::fbLogin() {
  if (!SysUtilies::fbIsLogin()) {
    SysUtilies::fbLogin();
  }
}

void TKUtilies::fbLogout() {
  SysUtilies::fbLogout();
  // Listeners of the logout run twice: it is posted twice in a row.
  auto* center = extension::CCSafeNotificationCenter::sharedNotificationCenter();
  // Posted right after SysUtilies::fbLogout returns, through the safe notification center rather
  // than a queue.
  center->postNotification("MFBLogoutSucess", nullptr);
  center->postNotification("MFBLogoutSucess", nullptr);
}

bool TKUtilies::fbIsLogin() { return SysUtilies::fbIsLogin(); }
void TKUtilies::gpLogin() {}
void TKUtilies::gpLogout() {}
void TKUtilies::getGPUserId() {}
bool TKUtilies::gpIsLogin() { return false; }

std::string TKUtilies::getPushServiceNotifyToken() { return SysUtilies::getToken(); }

void TKUtilies::sendLocalNotification(const std::string& title, const std::string& message,
                                      int delay, const std::string& id, const std::string& extra,
                                      const std::string& kind) {
  CC_UNUSED_PARAM(title);
  CC_UNUSED_PARAM(id);
  CC_UNUSED_PARAM(extra);
  // kind is passed first, ahead of message and delay.
  SysUtilies::sendLocalNotification(kind, message, delay);
}

void TKUtilies::fbPublishStory(const std::string& name, const std::string& caption,
                               const std::string& description, const std::string& link,
                               const std::string& picture) {
  SysUtilies::fbPublishStory(name, caption, description, link, picture);
}

// Ignores its last argument and behaves exactly like the five-argument overload.
void TKUtilies::fbPublishStory(const std::string& name, const std::string& caption,
                               const std::string& description, const std::string& link,
                               const std::string& picture, const std::string& unused) {
  CC_UNUSED_PARAM(unused);
  SysUtilies::fbPublishStory(name, caption, description, link, picture);
}

void TKUtilies::fbPublishFeedDialog(const std::string& name, const std::string& caption,
                                    const std::string& description, const std::string& link,
                                    const std::string& picture, const std::string& unused) {
  CC_UNUSED_PARAM(unused);
  SysUtilies::fbPublishFeedDialog(name, caption, description, link, picture);
}

std::string TKUtilies::getUserLocation() { return SysUtilies::getUserLocation(); }

void TKUtilies::OpenGPS(const std::string& command) {
  if (command == "open") {
    SysUtilies::startLocation();
  }
}

void TKUtilies::postFBSelectedFriendList(CCArray* ids, const std::string& message) {
  SysUtilies::postFBSelectedFriendList(ids, message);
}

void TKUtilies::getFBMeAndFriendList() { SysUtilies::getMeAndFriendList(); }
void TKUtilies::getFBUserId() { SysUtilies::fbUserId(); }
// The int is dropped; the list fetched is fixed by the method called.
void TKUtilies::getFBAppFriendList(int unused) {
  CC_UNUSED_PARAM(unused);
  SysUtilies::getFBFriendList();
}
void TKUtilies::getNoFBAppFriendList(int unused) {
  CC_UNUSED_PARAM(unused);
  SysUtilies::getNoAppFriendList();
}

void TKUtilies::fbShowFansWall(const std::string& url) {
  engine2d::extension::TKDevice::openURL(url);
}

void TKUtilies::initCrashReport() {}
