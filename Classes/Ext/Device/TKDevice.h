#pragma once
// Facts about the device and the build that the game sends with its requests
// and statistics. On Linux: the language from the locale environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), model and OS from uname, a device id
// made once and kept in the settings store.
//
// For a developer machine standing in for a phone, FARM_DEVICE_MODEL and
// FARM_DEVICE_LANGUAGE (an iOS-style language such as "zh-Hant") override the
// detected model and language.

#include <functional>
#include <string>

#include "engine2d.h"

NS_CC_EXT_BEGIN

class TKDevice {
 public:
  /// The channel identifier of this build: "dev" for the Linux build.
  static std::string getChannelId();
  /// The device id: the settings value "account_openudid" when set, else the
  /// keychain entry's, else an id of this installation made on first use and
  /// kept in the settings store under "TK_DEVICE_UID".
  static std::string getDeviceUid();
  /// The first preferred language, iOS style: "zh-Hans", "zh-Hant", "en",
  /// "fr", ...; "en" when the locale names none. Read once per process.
  static std::string getLanguage();
  /// The same text as getLanguage.
  static std::string getLocaleString();
  /// The maker of the machine (DMI vendor), "unknown" when not known.
  static std::string getManufacturer();
  /// The model name of the machine string (the hardware name uname reports,
  /// or FARM_DEVICE_MODEL) by the table of phone and tablet names: "iPhone3,2"
  /// gives "iPhone 4", "x86_64" "iPhone Simulator"; a string the table lacks
  /// comes back as it is (it may hold commas).
  static std::string getModel();
  /// "wifi" while a network link other than loopback is up ("mobile" for a
  /// mobile broadband link), else "no"; read at every call.
  static std::string getNetworkStatus();
  /// The OS name directly followed by its release: "Linux6.1.0-18-amd64".
  static std::string getOSVersion();
  /// The build number of the application: "CFBundleVersion" of the app-info
  /// file "app_info.plist" among the resources.
  static int getVersionCode();
  /// The short version text of the application: "CFBundleShortVersionString"
  /// of the app-info file.
  static std::string getVersionName();

  /// "linuxBoard".
  static std::string getBoard();
  /// The settings list's "bundle_identifier_default".
  static std::string getProduct();
  /// The device id kept in the keychain entry of the game (a file
  /// "keychain/<service>/<account>" in the writable directory on Linux); ""
  /// when there is none. Only read, never written.
  static std::string getOpenUDIDFromKeyChain();
  /// Whether getNetworkStatus is other than "no".
  static bool isNetworkAvaible();

  /// Opens the URL with the desktop's default handler. Only web, mail and
  /// store links ("http", "https", "mailto", "itms-apps") are opened; any
  /// other scheme (a file, a program's own scheme) is refused and logged.
  /// False when refused or when no handler took it.
  static bool openURL(const std::string& url);
  /// Opens the store's review page of the game (settings list key
  /// "app_store_id").
  static void rateApp();
  /// Puts the text on the clipboard (nothing without a window system).
  static void clipboardSetText(const std::string& text);
  /// Ends the director, then the process with status 0.
  static void exitGame();
  /// The map viewport's touch slop: 6.25.
  static float getScaledTouchSlop();
  /// UTF-16 code units of the UTF-8 text: 1 per character, 2 beyond
  /// U+FFFF; a malformed byte counts as one unit.
  static int getStrLen(std::string text);
  /// Opens the photo picker (source 0: camera) for a photo slot: the
  /// desktop's file chooser; a picked picture arrives as "MGetHeadImgUrl".
  static void onUploadPhoto(int unused, int source, int slot);
  static void onTapjoyOffersWall(const std::string& text);
  static bool supportOfferwall();
  static std::string getMarketUrl();
  static std::string getReferrer();
  /// The analytics event hook: this build has no analytics service and
  /// writes the event to the log ("analytics event NearPeople: CallBackNull").
  static void onUMEvent(const std::string& event, const std::string& value);
  /// Analytics hooks of other platforms; they do nothing.
  static void onAFEvent(const std::string& event, const std::string& value);
  static void mobileAppTrackAction(const std::string& action);
  static void kochavaTrackAction(const std::string& action);

  /// Who opens URLs: the desktop's default handler unless a test installs
  /// its own (an empty function restores the default). The opener answers
  /// whether it took the URL.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void setUrlOpener(UrlOpener opener);
  /// Where analytics events go besides the log: nowhere unless a test or a
  /// developer tool installs a sink (an empty function removes it).
  using EventSink = std::function<void(const std::string& event, const std::string& value)>;
  static void setEventSink(EventSink sink);

  /// The keychain entry's account and service names.
  static const char* const kKeychainAccount;
  static const char* const kKeychainService;

  /// Forgets the language read earlier; the next call reads the environment
  /// again (tests, or a locale switched at run time).
  static void purgeCachedValues();

 private:
  TKDevice() = delete;
};

NS_CC_EXT_END
