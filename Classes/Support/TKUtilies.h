#pragma once
// The facade through which game code reaches platform services: build
// meta-data, the native channel message, the social network, location, local
// notifications and the push token. Operations of other platforms exist with
// fixed answers, so feature code calls them unconditionally. Main thread.

#include <string>

#include "engine2d.h"

class TKUtilies {
 public:
  /// A request to the channel SDK's native layer (a four-digit code and
  /// three arguments), through the store bridge; the store answers later
  /// with a channel message.
  static void sendMessage0(const std::string& code, const std::string& a, const std::string& b,
                           const std::string& c);
  /// The build's meta-data value of `key`: the settings list's value of the
  /// key when it has one, else "quellan" (the store channel).
  static std::string getMetaDataValue(const std::string& key);
  static std::string getUserNickName(const std::string& a, const std::string& b);

  static void fbLogin();
  /// Logs out of the social network, then posts "MFBLogoutSucess" twice.
  static void fbLogout();
  static bool fbIsLogin();
  static void gpLogin();
  static void gpLogout();
  static void getGPUserId();
  static bool gpIsLogin();

  /// The push token of the platform ("" in this build).
  static std::string getPushServiceNotifyToken();
  /// Schedules a device notification of `kind` with `message`, `delay`
  /// seconds from now; title, id and extra are not used.
  static void sendLocalNotification(const std::string& title, const std::string& message, int delay,
                                    const std::string& id, const std::string& extra,
                                    const std::string& kind);

  static void fbPublishStory(const std::string& name, const std::string& caption,
                             const std::string& description, const std::string& link,
                             const std::string& picture);
  static void fbPublishStory(const std::string& name, const std::string& caption,
                             const std::string& description, const std::string& link,
                             const std::string& picture, const std::string& unused);
  static void fbPublishFeedDialog(const std::string& name, const std::string& caption,
                                  const std::string& description, const std::string& link,
                                  const std::string& picture, const std::string& unused);
  /// The last location fix, "" before the first.
  static std::string getUserLocation();
  /// "open" starts a location request; anything else does nothing.
  static void OpenGPS(const std::string& command);
  static void postFBSelectedFriendList(engine2d::CCArray* ids, const std::string& message);
  static void getFBMeAndFriendList();
  static void getFBUserId();
  static void getFBAppFriendList(int unused);
  static void getNoFBAppFriendList(int unused);
  /// Opens the fan page's URL (TKDevice::openURL).
  static void fbShowFansWall(const std::string& url);
  static void initCrashReport();

 private:
  TKUtilies() = delete;
};
