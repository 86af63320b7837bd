#pragma once
// Facts about the device and the build that the game sends with its requests
// and statistics. On Linux: the language from the locale environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), model and OS from uname, a device id
// made once and kept in the settings store.
//
// For a developer machine standing in for a phone, FARM_DEVICE_MODEL and
// FARM_DEVICE_LANGUAGE (an iOS-style language such as "zh-Hant") override the
// detected model and language.

#include <string>

#include "engine2d.h"

NS_CC_EXT_BEGIN

class TKDevice {
 public:
  /// The channel identifier of this build: "dev" for the Linux build.
  static std::string getChannelId();
  /// A persistent id of this installation: made on first use and kept in the
  /// settings store under "TK_DEVICE_UID".
  static std::string getDeviceUid();
  /// The first preferred language, iOS style: "zh-Hans", "zh-Hant", "en",
  /// "fr", ...; "en" when the locale names none. Read once per process.
  static std::string getLanguage();
  /// The same text as getLanguage.
  static std::string getLocaleString();
  /// The maker of the machine (DMI vendor), "unknown" when not known.
  static std::string getManufacturer();
  /// The machine's model: the hardware name uname reports (may hold commas
  /// on other systems).
  static std::string getModel();
  /// "wifi" while a network link other than loopback is up ("mobile" for a
  /// mobile broadband link), else "no"; read at every call.
  static std::string getNetworkStatus();
  /// The OS name directly followed by its release: "Linux6.1.0-18-amd64".
  static std::string getOSVersion();
  /// The build number of the application.
  static int getVersionCode();
  /// The short version text of the application.
  static std::string getVersionName();

  /// Forgets the language read earlier; the next call reads the environment
  /// again (tests, or a locale switched at run time).
  static void purgeCachedValues();

 private:
  TKDevice() = delete;
};

NS_CC_EXT_END
