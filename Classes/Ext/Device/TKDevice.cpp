/*
 * Answers the game's device queries on Linux from the environment, the kernel and local files:
 * language from locale variables, model from uname, network state from interface flags, ids from
 * stored files and user defaults, versions from the app-info plist. openURL screens a link by
 * scheme, whitespace and mail attachment fields, then hands it to a replaceable opener or to the
 * desktop's default handler through GIO. The language is cached until purgeCachedValues; the
 * opener is swapped under a mutex. Analytics events are logged and passed to an optional sink,
 * while several tracking hooks do nothing.
 */
#include "Ext/Device/TKDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <SDL.h>
#include <gio/gio.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "Support/SysUtilies.h"
#include "Util/Conf/TKStaticData.h"

NS_CC_EXT_BEGIN

namespace {

// User-defaults key of the installation id that getDeviceUid generates when no other source gives
// one.
const char* const kDeviceUidKey = "TK_DEVICE_UID";
const char* const kAppInfoFile = "app_info.plist";
// Used when the app-info file cannot be read.
const char* const kVersionName = "1.0.0";
// Build number used when the plist has no CFBundleVersion.
constexpr int kVersionCode = 1;

// The model names of phone and tablet machine strings, compared exactly.
const struct {
  // Compared exactly with the machine string from FARM_DEVICE_MODEL or uname; an unlisted machine
  // string is returned as it is.
  const char* machine;
  const char* model;
} kModelNames[] = {
    {"iPhone1,1", "iPhone 2G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4 (CDMA)"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5 (GSM_CDMA)"},
    {"iPhone6,1", "iPhone 5s"},
    {"iPhone6,2", "iPhone 5s"},
    {"iPod1,1", "iPod Touch (1 Gen)"},
    {"iPod2,1", "iPod Touch (2 Gen)"},
    {"iPod3,1", "iPod Touch (3 Gen)"},
    {"iPod4,1", "iPod Touch (4 Gen)"},
    {"iPod5,1", "iPod Touch (5 Gen)"},
    {"iPad1,1", "iPad"},
    {"iPad1,2", "iPad 3G"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini (GSM_CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM_CDMA)"},
    {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4 (GSM_CDMA)"},
    {"iPad4,1", "iPad air"},
    {"iPad4,2", "iPad air (GSM_CDMA)"},
    {"i386", "iPhone Simulator"},
    {"x86_64", "iPhone Simulator"},
};

// Schemes openURL hands to the desktop: web pages, mail and store links.
const char* const kOpenableSchemes[] = {"http", "https", "mailto", "itms-apps"};

// Value 0 to 15 of a hex digit of either case; -1 otherwise, which leaves a "%" sequence
// undecoded.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A mail link's header field names (after "?", between "&"), percent-decoded
// and lower-cased.
std::vector<std::string> mailtoFieldNames(const std::string& url) {
  // Each pass takes the text after the separator at query up to the next "&", keeps what precedes
  // "=", and decodes "%XX" pairs. Example: "mailto:a@b?Subject=hi&AtTach=f" yields "subject", then
  // "attach".
  std::vector<std::string> names;
  std::string::size_type query = url.find('?');
  while (query != std::string::npos) {
    const std::string::size_type start = query + 1;
    const std::string::size_type end = url.find('&', start);
    // With no further "&", end is npos and substr runs to the end of the link.
    const std::string field = url.substr(start, end == std::string::npos ? end : end - start);
    const std::string raw = field.substr(0, field.find('='));
    std::string name;
    for (std::string::size_type i = 0; i < raw.size(); ++i) {
      // A "%" without two hex digits after it is kept as a literal character.
      if (raw[i] == '%' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 &&
          hexDigit(raw[i + 2]) >= 0) {
        name += static_cast<char>(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2]));
        i += 2;
      } else {
        name += raw[i];
      }
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
    // The next pass starts after this "&"; npos ends the loop.
    query = end;
  }
  return names;
}

// Some desktop mail programs attach the local files a mail link names in an
// "attach" or "attachment" field; links can come from server data.
bool mailtoAttachesFiles(const std::string& url) {
  // The names are already decoded and lower-cased, so encoded or upper-case spellings of these
  // fields are refused too.
  for (const std::string& name : mailtoFieldNames(url)) {
    if (name == "attach" || name == "attachment" || name == "attachments") return true;
  }
  return false;
}

std::mutex& openerMutex() {
  static std::mutex m;
  return m;
}

// Empty until setUrlOpener is called, and openURL then falls back to the desktop handler.
TKDevice::UrlOpener& urlOpener() {
  static TKDevice::UrlOpener opener;
  return opener;
}

bool openWithDesktop(const std::string& url) {
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (!ok) {
    CCLog("TKDevice: no handler opened %s (%s)", url.c_str(),
          error != nullptr ? error->message : "unknown error");
  }
  // The error is freed on both paths, and only when GIO set one.
  if (error != nullptr) g_error_free(error);
  return ok != FALSE;
}

// The value of a key of the app-info property list, "" when absent.
std::string appInfoValue(const char* key) {
  // The plist is read again on every call; a missing key or a non-string value gives "".
  CCDictionary* info = CCDictionary::createWithContentsOfFile(kAppInfoFile);
  if (info == nullptr) return "";
  CCString* value = dynamic_cast<CCString*>(info->objectForKey(key));
  return value != nullptr ? value->getCString() : "";
}

// detectLanguage never returns "", so an empty value here means not yet detected.
std::string& cachedLanguage() {
  static std::string language;
  return language;
}

std::string envText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// "zh_TW.UTF-8@x" -> "zh-Hant"; "en_GB" -> "en"; "C" -> "".
std::string languageOfLocale(std::string locale) {
  // Example: "pt_BR.UTF-8" is cut to "pt_BR", split at "_" into "pt" and "BR", and gives "pt".
  std::string::size_type cut = locale.find_first_of(".@");
  if (cut != std::string::npos) locale.resize(cut);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  std::string::size_type sep = locale.find_first_of("_-");
  std::string lang = locale.substr(0, sep);
  std::string region = sep == std::string::npos ? "" : locale.substr(sep + 1);
  // Chinese keeps a script: the regions listed give "zh-Hant", any other region or none gives
  // "zh-Hans".
  if (lang == "zh") {
    if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "zh-Hant";
    return "zh-Hans";
  }
  return lang;
}

std::string detectLanguage() {
  // A forced value is returned as given, without the locale normalising below.
  std::string forced = envText("FARM_DEVICE_LANGUAGE");
  if (!forced.empty()) return forced;
  // LANGUAGE lists the preferred languages, most wanted first.
  std::string preferred = envText("LANGUAGE");
  // Only the first entry of LANGUAGE is tried; then LC_ALL, LC_MESSAGES and LANG in that order.
  // Example: LANGUAGE unset and LANG "de_DE.UTF-8" give "de".
  std::string first = preferred.substr(0, preferred.find(':'));
  for (const std::string& candidate :
       {first, envText("LC_ALL"), envText("LC_MESSAGES"), envText("LANG")}) {
    std::string lang = languageOfLocale(candidate);
    if (!lang.empty()) return lang;
  }
  return "en";
}

// The first line of a regular file, without trailing blanks; "" for anything
// else (a FIFO or device would block or never end).
std::string firstLine(const char* path) {
  struct stat info {};
  // Checked before opening, so only regular files are read.
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return "";
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
    line.pop_back();
  }
  return line;
}

std::string newDeviceUid() {
  unsigned char bytes[16];
  // 16 random bytes become 32 lowercase hex characters; a failed random draw gives "".
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xf]);
  }
  return out;
}

}  // namespace

std::string TKDevice::getChannelId() { return "dev"; }

const char* const TKDevice::kKeychainAccount = "com.vornlabs.tillkeep_keychain_account_openudid";
const char* const TKDevice::kKeychainService = "com.vornlabs.tillkeep_keychain_account_servicename";

std::string TKDevice::getDeviceUid() {
  // Sources in order: the system helper, the keychain file, then the id stored in user defaults,
  // which is made the first time.
  std::string uid = SysUtilies::getOpenUDID();
  if (!uid.empty()) return uid;
  uid = getOpenUDIDFromKeyChain();
  if (!uid.empty()) return uid;
  // The id of this installation, made once and kept, so that it is the same
  // at every start.
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  uid = store->getStringForKey(kDeviceUidKey);
  if (uid.empty()) {
    uid = newDeviceUid();
    store->setStringForKey(kDeviceUidKey, uid);
    // Flushed at once so that the next start reads the same id.
    store->flush();
  }
  return uid;
}

std::string TKDevice::getLanguage() {
  if (cachedLanguage().empty()) cachedLanguage() = detectLanguage();
  return cachedLanguage();
}

std::string TKDevice::getLocaleString() { return getLanguage(); }

std::string TKDevice::getManufacturer() {
  // Reads the DMI vendor file; "unknown" when it is absent or empty.
  std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
  return vendor.empty() ? "unknown" : vendor;
}

std::string TKDevice::getModel() {
  // The environment override replaces uname's machine string and goes through the same table.
  std::string machine = envText("FARM_DEVICE_MODEL");
  if (machine.empty()) {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    machine = names.machine;
  }
  for (const auto& row : kModelNames) {
    if (machine == row.machine) return row.model;
  }
  return machine;
}

std::string TKDevice::getNetworkStatus() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "no";
  std::string status = "no";
  // Skips loopback, interfaces that are down or not running, and those without an IPv4 or IPv6
  // address. Example: a running "eth0" gives "wifi" at once, while only "wwan0" gives "mobile".
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || (it->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_RUNNING) == 0) continue;
    if (it->ifa_addr->sa_family != AF_INET && it->ifa_addr->sa_family != AF_INET6) continue;
    const std::string name = it->ifa_name != nullptr ? it->ifa_name : "";
    // True for any name beginning with "wwa"; every other name counts as wifi and ends the scan.
    if (name.compare(0, 3, "wwa") == 0) {
      if (status == "no") status = "mobile";
    } else {
      status = "wifi";
      break;
    }
  }
  freeifaddrs(list);
  return status;
}

std::string TKDevice::getOSVersion() {
  utsname names{};
  if (uname(&names) != 0) return "Linux";
  // The system name and release are joined with no separator.
  return std::string(names.sysname) + names.release;
}

int TKDevice::getVersionCode() {
  std::string code = appInfoValue("CFBundleVersion");
  // atoi gives 0 for a non-numeric value.
  return code.empty() ? kVersionCode : std::atoi(code.c_str());
}

std::string TKDevice::getVersionName() {
  std::string name = appInfoValue("CFBundleShortVersionString");
  return name.empty() ? kVersionName : name;
}

std::string TKDevice::getBoard() { return "linuxBoard"; }

std::string TKDevice::getProduct() {
  return TillKeep::TKStaticData::shared()->stringFromKey("bundle_identifier_default");
}

std::string TKDevice::getOpenUDIDFromKeyChain() {
  // The file is "keychain/<service>/<account>" under the writable path; its first line is the id,
  // "" when the file is absent.
  std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + "keychain/" +
                     kKeychainService + "/" + kKeychainAccount;
  return firstLine(path.c_str());
}

bool TKDevice::isNetworkAvaible() { return getNetworkStatus() != "no"; }

void TKDevice::setUrlOpener(UrlOpener opener) {
  std::lock_guard<std::mutex> lock(openerMutex());
  urlOpener() = std::move(opener);
}

bool TKDevice::openURL(const std::string& url) {
  // The scheme is the text before the first colon, lower-cased; a link with no colon is refused.
  std::string::size_type colon = url.find(':');
  std::string scheme;
  bool allowed = false;
  if (colon != std::string::npos) {
    scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* ok : kOpenableSchemes) allowed = allowed || scheme == ok;
  }
  // Whitespace anywhere in the link refuses it as well.
  if (!allowed || url.find_first_of(" \t\r\n") != std::string::npos) {
    CCLog("TKDevice: not opening %s (only web, mail and store links open)", url.c_str());
    return false;
  }
  if (scheme == "mailto" && mailtoAttachesFiles(url)) {
    CCLog("TKDevice: not opening %s (mail links may not attach files)", url.c_str());
    return false;
  }
  // The opener is copied under the lock and called after it is released, so the lock is not held
  // while it runs, and an opener that calls setUrlOpener does not block on the non-recursive
  // mutex.
  UrlOpener opener;
  {
    std::lock_guard<std::mutex> lock(openerMutex());
    opener = urlOpener();
  }
  return opener ? opener(url) : openWithDesktop(url);
}

void TKDevice::rateApp() {
  std::string id = TillKeep::TKStaticData::shared()->stringFromKey("app_store_id");
  // The store link goes through openURL's scheme checks like any other; the id is appended as it
  // is.
  openURL(
      "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?"
      "type=Purple+Software&id=" +
      id);
}

void TKDevice::clipboardSetText(const std::string& text) {
  // Needs SDL's video subsystem to be initialised; otherwise, or when SDL fails, the call only
  // logs.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
    CCLog("TKDevice: no clipboard here");
  }
}

void TKDevice::exitGame() {
  // The director is ended before exit(0), which does not return.
  CCDirector::sharedDirector()->end();
  std::exit(0);
}

float TKDevice::getScaledTouchSlop() { return 6.25f; }

int TKDevice::getStrLen(std::string text) {
  int units = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // Lead bytes F0–F4 start four-byte sequences, E0–EF three, C2–DF two; every other byte is
    // taken alone.
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
      length = 2;
    }
    bool whole = i + length <= n;
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!whole) length = 1;  // a malformed byte counts as one unit
    // Four-byte characters count two units, all others one. Example: "a", then bytes C3 A9, then a
    // four-byte character give 1 + 1 + 2 = 4.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

void TKDevice::onTapjoyOffersWall(const std::string& text) { SysUtilies::showTapAD(text); }

bool TKDevice::supportOfferwall() { return true; }

std::string TKDevice::getMarketUrl() { return ""; }

std::string TKDevice::getReferrer() { return ""; }

namespace {
TKDevice::EventSink& eventSink() {
  static TKDevice::EventSink sink;
  return sink;
}
}  // namespace

void TKDevice::setEventSink(EventSink sink) { eventSink() = std::move(sink); }

void TKDevice::onUMEvent(const std::string& event, const std::string& value) {
  engine2d::CCLog("analytics event %s: %s", event.c_str(), value.c_str());
  // Every event is logged; the sink is called only when one is set.
  if (eventSink()) eventSink()(event, value);
}

void TKDevice::onAFEvent(const std::string& event, const std::string& value) {
  CC_UNUSED_PARAM(event);
  CC_UNUSED_PARAM(value);
}

void TKDevice::mobileAppTrackAction(const std::string& action) { CC_UNUSED_PARAM(action); }

void TKDevice::kochavaTrackAction(const std::string& action) { CC_UNUSED_PARAM(action); }

// Only the language is cached, so the next getLanguage reads the environment again.
void TKDevice::purgeCachedValues() { cachedLanguage().clear(); }

NS_CC_EXT_END
