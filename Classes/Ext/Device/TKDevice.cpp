#include "Ext/Device/TKDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/rand.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

NS_CC_EXT_BEGIN

namespace {

const char* const kDeviceUidKey = "TK_DEVICE_UID";
const char* const kVersionName = "1.0.0";
constexpr int kVersionCode = 1;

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
  std::string::size_type cut = locale.find_first_of(".@");
  if (cut != std::string::npos) locale.resize(cut);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  std::string::size_type sep = locale.find_first_of("_-");
  std::string lang = locale.substr(0, sep);
  std::string region = sep == std::string::npos ? "" : locale.substr(sep + 1);
  if (lang == "zh") {
    if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "zh-Hant";
    return "zh-Hans";
  }
  return lang;
}

std::string detectLanguage() {
  std::string forced = envText("FARM_DEVICE_LANGUAGE");
  if (!forced.empty()) return forced;
  // LANGUAGE lists the preferred languages, most wanted first.
  std::string preferred = envText("LANGUAGE");
  std::string first = preferred.substr(0, preferred.find(':'));
  for (const std::string& candidate :
       {first, envText("LC_ALL"), envText("LC_MESSAGES"), envText("LANG")}) {
    std::string lang = languageOfLocale(candidate);
    if (!lang.empty()) return lang;
  }
  return "en";
}

std::string firstLine(const char* path) {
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

std::string TKDevice::getDeviceUid() {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  std::string uid = store->getStringForKey(kDeviceUidKey);
  if (uid.empty()) {
    uid = newDeviceUid();
    store->setStringForKey(kDeviceUidKey, uid);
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
  std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
  return vendor.empty() ? "unknown" : vendor;
}

std::string TKDevice::getModel() {
  std::string forced = envText("FARM_DEVICE_MODEL");
  if (!forced.empty()) return forced;
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return names.machine;
}

std::string TKDevice::getNetworkStatus() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "no";
  std::string status = "no";
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || (it->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_RUNNING) == 0) continue;
    if (it->ifa_addr->sa_family != AF_INET && it->ifa_addr->sa_family != AF_INET6) continue;
    const std::string name = it->ifa_name != nullptr ? it->ifa_name : "";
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
  return std::string(names.sysname) + names.release;
}

int TKDevice::getVersionCode() { return kVersionCode; }

std::string TKDevice::getVersionName() { return kVersionName; }

void TKDevice::purgeCachedValues() { cachedLanguage().clear(); }

NS_CC_EXT_END
