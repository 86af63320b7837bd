// Statistics: log lines with a time token, action lines and the visit and
// locale tracking calls. Fire and forget: nobody reads the answers. They go
// only to the game server's own statistics endpoints.

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"

namespace TillKeep {

using engine2d::extension::CCHttpClient;
using engine2d::extension::CCHttpRequest;

namespace {

// Longest formatted statistics text.
const int kMaxStatText = 16384;
// Key file name under the writable path, used when no path was set with setStatKeyFilePath.
const char* const kStatKeyFile = "stats.key";

// Empty until setStatKeyFilePath is called. An empty path means the default file under the
// writable path.
std::string& statKeyPath() {
  static std::string path;
  return path;
}

// Percent-encodes everything but unreserved characters.
std::string urlEncode(const std::string& text) {
  // Each byte is looked at as unsigned, so bytes of multi-byte UTF-8 characters are each encoded.
  // For example, a space (0x20) becomes "%20" and byte 0xC3 becomes "%C3".
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then the low nibble.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// vsnprintf returns the full length even when the text is cut. For example, a 20000-character
// result is trimmed to 16384, and a format error gives "". The caller owns va_start and va_end,
// and `args` can be used only once.
std::string vformat(const char* format, va_list args) {
  std::string text(kMaxStatText + 1, '\0');
  int n = std::vsnprintf(&text[0], text.size(), format, args);
  if (n < 0) return std::string();
  text.resize(n > kMaxStatText ? kMaxStatText : static_cast<size_t>(n));
  return text;
}

// "scheme://host[:port]" of a URL, lower case; "" when it has none.
std::string origin(const std::string& url) {
  // Without "://" the result is "", and isAllowedStatUrl then refuses the address.
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::string();
  size_t end = url.find_first_of("/?#", scheme + 3);
  std::string out = url.substr(0, end);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Remembers every message already logged in one string and skips any message found in it, so each
// warning is printed once per process.
void warnOnce(const char* what) {
  static std::string warned;
  if (warned.find(what) != std::string::npos) return;
  warned += what;
  engine2d::CCLog("statistics: %s", what);
}

}  // namespace

void TKGameController::setStatKeyFilePath(const std::string& path) { statKeyPath() = path; }

// Reads the key file again on every call, so a key written later takes effect at the next log
// line. A missing file or a blank first line gives "", and statLog then sends nothing.
std::string TKGameController::statSalt() {
  std::string path = statKeyPath();
  if (path.empty()) {
    path = engine2d::CCFileUtils::sharedFileUtils()->getWritablePath() + kStatKeyFile;
  }
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  // Trims spaces, tabs, CR and LF on both ends. For example, "  abc \r" has its first character at
  // 2 and its last at 4, giving substr(2, 3) = "abc".
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// Only addresses with the same scheme, host and port as the "gateway" setting pass, compared in
// lower case. With no gateway configured, every address is refused.
bool TKGameController::isAllowedStatUrl(const std::string& url) {
  const std::string gateway = origin(TKStaticData::shared()->stringFromKey("gateway"));
  return !gateway.empty() && origin(url) == gateway;
}

void TKGameController::sendURLRequest(const std::string& url) { sendURLRequest(url, ""); }

// Every request is a POST, even without a body. The counter grows only for requests that passed
// the address check and names each one "log1", "log2", and so on.
void TKGameController::sendURLRequest(const std::string& url, const std::string& body) {
  if (!isAllowedStatUrl(url)) {
    warnOnce("an address other than the game server's is refused");
    return;
  }
  CCHttpRequest* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl(url.c_str());
  if (!body.empty()) request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  ++statRequestCount;
  request->setTag(("log" + std::to_string(statRequestCount)).c_str());
  CCHttpClient::getInstance()->send(request);
  request->release();
}

namespace {
// Called with every statLog message before the key check, so it sees lines even when nothing is
// sent.
void (*g_statLogListener)(const char*) = nullptr;
}  // namespace

void TKGameController::setStatLogListener(void (*listener)(const char* message)) {
  g_statLogListener = listener;
}

// The token is the MD5 of the seconds timestamp followed by the key, and the same timestamp goes
// in the body. The user info is one JSON object of strings, and the message is a one-element JSON
// array.
void TKGameController::statLog(const char* message) {
  if (g_statLogListener != nullptr) g_statLogListener(message != nullptr ? message : "");
  const std::string salt = statSalt();
  if (salt.empty()) {
    warnOnce("no statistics key, log lines are not sent");
    return;
  }
  TKGlobalData* global = TKGlobalData::shared();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const std::string time = std::to_string(CommUtil::secondNow());
  const std::string token = CommUtil::getMd5Digest(time + salt);

  rapidjson::StringBuffer info;
  rapidjson::Writer<rapidjson::StringBuffer> writer(info);
  auto member = [&writer](const char* key, const std::string& value) {
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  };
  writer.StartObject();
  member("gameuid", std::to_string(player != nullptr ? player->gameuid : 0));
  member("newuser", std::to_string(session != nullptr ? session->isNew : 0));
  member("country", global->locale);
  member("os", TKGlobalData::getPlatform());
  member("ov", global->osVersion);
  member("devModel", global->manufacturer + " " + global->model);
  member("channel", global->channelId);
  member("version", global->versionName);
  // The referrer is only filled for the googleplay channel; other channels send "".
  member("pid", global->channelId == "googleplay" ? engine2d::extension::TKDevice::getReferrer()
                                                  : std::string());
  member("userId", global->deviceUid);
  // The "server" key carries the screen size as width X height.
  member("server", global->screenWidth + "X" + global->screenHeight);
  member("netType", global->networkStatus);
  writer.EndObject();

  rapidjson::StringBuffer stats;
  rapidjson::Writer<rapidjson::StringBuffer> statsWriter(stats);
  statsWriter.StartArray();
  const std::string text = message != nullptr ? message : "";
  statsWriter.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
  statsWriter.EndArray();

  // The body is form-encoded, with both JSON texts percent-encoded.
  const std::string body = "time=" + time + "&token=" + token +
                           "&userinfo=" + urlEncode(info.GetString()) +
                           "&stats=" + urlEncode(stats.GetString());
  sendURLRequest(global->logStatUrl, body);
}

// The line is printed to stdout and then passed to statLog. Unlike statAction, this does not check
// openStats.
void TKGameController::statLogInfo(const char* format, ...) {
  std::printf("Engine2d: ");
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  std::printf("%s\n", text.c_str());
  statLog(text.c_str());
}

// Does nothing unless openStats is set. The user is named by device uid and, without an active
// player, by device name instead of game uid and level. The whole line travels percent-encoded in
// the "act" query parameter.
void TKGameController::statAction(const char* format, ...) {
  TKGlobalData* global = TKGlobalData::shared();
  if (!global->openStats) return;
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  std::string who = "uid=" + global->deviceUid;
  if (player != nullptr) {
    who += " guid=" + std::to_string(player->gameuid) + " lv=" + std::to_string(player->level);
  } else {
    who += " dv=" + global->deviceName;
  }
  const std::string line = "GV=" + global->versionName + " l=" + global->locale +
                           " minfo=" + global->manufacturer + "-" + global->model + "-" +
                           global->osVersion + " " + who + " act=" + text;
  sendURLRequest(global->actionStatUrl + "?act=" + urlEncode(line));
}

// Only the device uid is encoded here; `params` is appended as given, so callers encode their own
// values.
void TKGameController::callJQApi(std::string params) {
  sendURLRequest(TKStaticData::shared()->stringFromKey("hovelink_stat_url") +
                 urlEncode(TKGlobalData::shared()->deviceUid) + "?" + params);
}

void TKGameController::trackVisit() {
  TKGlobalData* global = TKGlobalData::shared();
  // The locale, game name, platform, channel and version are joined as
  // "locale;game@platform;channel;version" and encoded as one value.
  callJQApi("action=visit&update=ref,xafrom=" +
            urlEncode(global->locale + ";" + global->gameName + "@" + TKGlobalData::getPlatform() +
                      ";" + global->channelId + ";" + global->versionName));
  trackUserLocale();
}

void TKGameController::trackUserLocale() {
  callJQApi("update0=language," + urlEncode(TKGlobalData::shared()->locale) +
            "&timestamp=" + std::to_string(CommUtil::getCurrentTime()));
}

}  // namespace TillKeep
