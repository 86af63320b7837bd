#pragma once
// The platform side of the facade (TKUtilies): device values, local
// notifications, the social network, location and photos as this build
// offers them. Photos come from the desktop's file chooser (TKPhotoPicker).
// Requests this build cannot serve take their documented failure paths: they
// are logged and post nothing, except the friend-request dialog, which always answers
// "MFBRequestResult" (3: not sent). Main thread only.

#include <string>

#include "engine2d.h"

class SysUtilies {
 public:
  /// The settings store's "account_openudid"; "" when absent.
  static std::string getOpenUDID();
  static std::string getGameCenterID();

  /// Schedules the device notification of `kind` (see TKUtilies): fires
  /// `delay` seconds from now, moved to 08:xx when it would come between
  /// midnight and 07:59 local time; an earlier one of the same kind is
  /// cancelled. User information {"type": kind}, default sound, badge 1.
  static void sendLocalNotification(const std::string& kind, const std::string& message, int delay);

  /// Reports a native crash as the action statistic
  /// "NATIVE_CRASHED name=<name> reason=<reason> backtrace=<backtrace>".
  static void pushErrorLog(const char* name, const char* reason, const char* backtrace);

  /// Posts "IOSTOKENGET" (the device's push token arrived).
  static void postToken();
  /// Posts "GETLOCATION" (a location fix was stored).
  static void postNearByNotification();
  /// The push token: this build receives none, so "".
  static std::string getToken();

  static std::string getUserLocation();
  static void startLocation();

  /// Social network: the local game server's social service
  /// (TKSocialClient); answers arrive as notifications at a later frame.
  static bool fbIsLogin();
  static void fbLogin();
  static void fbLogout();
  static void fbUserId();
  static void getMeAndFriendList();
  static void getFBFriendList();
  static void getNoAppFriendList();
  static void fbPublishStory(const std::string& name, const std::string& caption,
                             const std::string& description, const std::string& link,
                             const std::string& picture);
  static void fbPublishFeedDialog(const std::string& name, const std::string& caption,
                                  const std::string& description, const std::string& link,
                                  const std::string& picture);
  /// Nothing when `ids` is null or the message is empty; otherwise an app
  /// request to those friends: "MFBRequestResult" with 1 (sent) or 2.
  static void postFBSelectedFriendList(engine2d::CCArray* ids, const std::string& message);

  /// Photo picker: the desktop's file chooser (TKPhotoPicker).
  static void onUploadPhoto(int unused, int source, int slot);
  static void showTapAD(const std::string& text);

  /// The device model name (TKDevice::getModel).
  static std::string getDevicePlatformInfo();
  /// Whether the model name contains "iPhone".
  static bool isIphone();

  /// The live store's glue (defined with the channel layer): its login view,
  /// its account switch, and a login token on to the store user id lookup.
  static void LoginQuellan();
  static void switchCount();
  static void tokenToUID(const std::string& token);

 private:
  SysUtilies() = delete;
};
