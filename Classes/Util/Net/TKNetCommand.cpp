/*
 * Builds, signs and sends one game-server command, then sends the server's reply to the command's
 * callbacks. Parameters from the add overloads go into m_params. On the first toJson (through
 * asJson and getCmdMessage), a copy of m_params is wrapped in the request object with the session
 * members and an MD5 "authkey" over a key-sorted flattening of the body. That text is cached, so
 * each resend sends the same bytes until resign clears it. Replies go through doHandleRecieve:
 * metadata first, then each numbered item to callSuccess, callRefused or callFail, and each
 * callback runs at most once. RecentKeys is shared by all commands and guarded by its mutex.
 */
#include "Util/Net/TKNetCommand.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "View/Widget/TKShowScrollingText.h"
#if __has_include("Model/TKPlayer.h")
#include "Model/TKPlayer.h"
#endif

using engine2d::CCArray;
using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Engine containers may hold themselves; conversion stops this deep.
constexpr int kMaxParamDepth = 64;

// The player model and the session's achievement update belong to the data
// model; these reach them where the model provides them.
template <typename P, typename = void>
struct HasBalances : std::false_type {};
// Chosen only when P has both a points and a coin member, so balancesOf can read them without
// failing to compile for other player types.
template <typename P>
struct HasBalances<
    P, std::void_t<decltype(std::declval<P&>().points), decltype(std::declval<P&>().coin)>>
    : std::true_type {};

// Gives {0, 0} for a null player or for a player type without both members; otherwise both values
// cast to int.
template <typename P>
std::pair<int, int> balancesOf(P* player) {
  if constexpr (HasBalances<P>::value) {
    if (player) return {static_cast<int>(player->points), static_cast<int>(player->coin)};
  }
  return {0, 0};
}

template <typename S, typename = void>
struct HasAchievementUpdate : std::false_type {};
// True only when S has an updateAchievementOnRes that accepts a CCDictionary pointer.
template <typename S>
struct HasAchievementUpdate<S, std::void_t<decltype(std::declval<S&>().updateAchievementOnRes(
                                   static_cast<CCDictionary*>(nullptr)))>> : std::true_type {};

// Does nothing for a null session or for a session type without that method.
template <typename S>
void applyToSession(S* session, CCDictionary* dict) {
  if constexpr (HasAchievementUpdate<S>::value) {
    if (session) session->updateAchievementOnRes(dict);
  }
}

std::pair<int, int> activeBalances() {
  return balancesOf(TKGameObjectManager::shared()->getActivePlayer());
}

// Gives the text each scalar adds to the signed string; objects and arrays give empty text here
// because appendFlattened walks them itself.
std::string valueText(const rapidjson::Value& value) {
  std::string text;
  char number[32];
  switch (value.GetType()) {
    case rapidjson::kStringType:
      text.assign(value.GetString(), value.GetStringLength());
      break;
    case rapidjson::kTrueType:
      text = "true";
      break;
    case rapidjson::kFalseType:
      text = "false";
      break;
    case rapidjson::kNullType:
      text = "null";
      break;
    case rapidjson::kNumberType:
      if (value.IsInt()) {
        text = std::to_string(value.GetInt());
        break;
      }
      // Numbers that do not fit an int are printed as 64-bit integers, and doubles use 17
      // significant digits, so 0.1 prints as "0.10000000000000001".
      if (value.IsInt64()) {
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value.GetInt64()));
      } else if (value.IsUint64()) {
        std::snprintf(number, sizeof number, "%llu",
                      static_cast<unsigned long long>(value.GetUint64()));
      } else {
        std::snprintf(number, sizeof number, "%.17g", value.GetDouble());
      }
      text = number;
      break;
    default:
      break;
  }
  // A string value "true" or "false" is rewritten like a JSON boolean, so both sign as "1" or "0",
  // the same as add(key, bool).
  if (text == "true") return "1";
  if (text == "false") return "0";
  return text;
}

}  // namespace

// Each command starts with GameVersion, local, p_points and p_coin, and the balances are read at
// construction, not at send. A missing or non-positive max_resend_count gives 3.
TKNetCommand::TKNetCommand() {
  m_params.SetObject();
  m_request.SetObject();
  m_maxResendCount = TKStaticData::shared()->intFromKey("max_resend_count");
  if (m_maxResendCount < 1) m_maxResendCount = 3;
  TKGlobalData* global = TKGlobalData::shared();
  add("GameVersion", global->versionName);
  add("local", global->locale);
  std::pair<int, int> balances = activeBalances();
  add("p_points", balances.first);
  add("p_coin", balances.second);
}

TKNetCommand::~TKNetCommand() = default;

// init() is virtual, but during construction it does nothing; a subclass that overrides init gets
// null here when its init fails.
TKNetCommand* TKNetCommand::create() {
  TKNetCommand* command = new TKNetCommand();
  if (!command->init()) {
    delete command;
    return nullptr;
  }
  command->autorelease();
  return command;
}

// -- parameters ---------------------------------------------------------------

void TKNetCommand::add(const std::string& key, const std::string& value) {
  // Key and value are copied into m_params' allocator. AddMember does not check for an existing
  // key, so adding a key twice keeps both members, and getKVString signs only the first.
  JsonAllocator& a = m_params.GetAllocator();
  m_params.AddMember(
      rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), a),
      rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), a), a);
}

void TKNetCommand::add(const std::string& key, const char* value) {
  add(key, std::string(value ? value : ""));
}

void TKNetCommand::add(const std::string& key, int value) {
  JsonAllocator& a = m_params.GetAllocator();
  m_params.AddMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), a),
                     rapidjson::Value(value), a);
}

void TKNetCommand::add(const std::string& key, bool value) { add(key, value ? 1 : 0); }

void TKNetCommand::add(const std::string& key, CCObject* value) {
  _addObj(m_params, key.c_str(), value, 0);
}

// Nested containers raise depth by one, so values below 64 levels are dropped without notice. When
// node is neither an object with a key nor an array, the converted value is discarded but true is
// still returned.
bool TKNetCommand::_addObj(rapidjson::Value& node, const char* key, CCObject* value, int depth) {
  if (!value || depth > kMaxParamDepth) return false;
  JsonAllocator& a = m_params.GetAllocator();
  rapidjson::Value converted;
  if (CCString* text = dynamic_cast<CCString*>(value)) {
    converted.SetString(text->getCString(), text->length(), a);
  } else if (CCInteger* number = dynamic_cast<CCInteger*>(value)) {
    converted.SetInt(number->getValue());
  } else if (CCDictionary* dict = dynamic_cast<CCDictionary*>(value)) {
    converted.SetObject();
    addDictObj(converted, dict, depth + 1);
  } else if (CCArray* array = dynamic_cast<CCArray*>(value)) {
    converted.SetArray();
    addAryObj(converted, array, depth + 1);
  } else {
    return false;
  }
  if (node.IsObject() && key) {
    node.AddMember(rapidjson::Value(key, a), converted, a);
  } else if (node.IsArray()) {
    node.PushBack(converted, a);
  }
  return true;
}

void TKNetCommand::addDictObj(rapidjson::Value& node, CCDictionary* dict, int depth) {
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    // An element with no string key is added under the empty key.
    std::string key = element->getStrKey() ? element->getStrKey() : "";
    _addObj(node, key.c_str(), element->getObject(), depth);
  }
}

void TKNetCommand::addAryObj(rapidjson::Value& node, CCArray* array, int depth) {
  for (unsigned int i = 0; i < array->count(); ++i) {
    CCObject* item = array->objectAtIndex(i);
    // Conversion stops at the first null element, so the elements after it are never sent.
    if (!item) break;
    _addObj(node, nullptr, item, depth);
  }
}

// -- request --------------------------------------------------------------------

void TKNetCommand::getJsonNode(rapidjson::Value& node, JsonAllocator& a) {
  // Uses the caller's allocator, because the entry is placed in another document. params is a
  // one-element array that holds a deep copy of m_params. enqueueTime stays 0 until doSend.
  node.AddMember(
      "commandName",
      rapidjson::Value(m_command.c_str(), static_cast<rapidjson::SizeType>(m_command.size()), a),
      a);
  node.AddMember("enqueueTime", rapidjson::Value(static_cast<int64_t>(m_enqueueTime)), a);
  rapidjson::Value params(rapidjson::kArrayType);
  params.PushBack(rapidjson::Value(m_params, a), a);
  node.AddMember("params", params, a);
}

template <>
void TKNetCommand::addRequestParams<std::string>(const char* key, const std::string& value) {
  JsonAllocator& a = m_request.GetAllocator();
  m_request.AddMember(
      rapidjson::Value(key, a),
      rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), a), a);
}

template <>
void TKNetCommand::addRequestParams<int>(const char* key, const int& value) {
  JsonAllocator& a = m_request.GetAllocator();
  m_request.AddMember(rapidjson::Value(key, a), rapidjson::Value(value), a);
}

void TKNetCommand::makeDataComm() {
  TKGlobalData* global = TKGlobalData::shared();
  // time is the current clock value, and it is the one member makeAuthkey may move forward.
  addRequestParams<std::string>("gameuid", TKNetDefault::getStringValueForKey("gameuid"));
  addRequestParams<std::string>("uid", TKNetDefault::getStringValueForKey("uid"));
  addRequestParams<std::string>("ChannelId", global->channelId);
  addRequestParams<std::string>("GameVersion", global->versionName);
  addRequestParams<std::string>("local", global->locale);
  addRequestParams<int>("time", CommUtil::getCurrentTime());
  addRequestParams<int>("authcode", TKNetDefault::getIntValueForKey("authcode"));
}

namespace {

// Keys of the bodies built lately. The server answers a body it has seen
// with its first reply (a resend after a lost answer must not act twice), so
// two new commands that would sign the same (the same command and values in
// the same second: two harvests of a workshop's oldest product) must not
// share a key: the later one is dated a second on, which the server's time
// window takes.
class RecentKeys {
 public:
  // Linear search over at most kKeep keys.
  bool contains(const std::string& key) {
    return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
  }
  void add(std::string key) {
    // When full, the oldest key is dropped before the new one is added.
    if (m_keys.size() >= kKeep) m_keys.erase(m_keys.begin());
    m_keys.push_back(std::move(key));
  }
  void clear() { m_keys.clear(); }
  std::mutex& mutex() { return m_mutex; }

 private:
  static constexpr size_t kKeep = 256;
  std::vector<std::string> m_keys;
  std::mutex m_mutex;
};

RecentKeys& recentKeys() {
  // Created once and never deleted, and shared by every command and batch.
  static RecentKeys* s_keys = new RecentKeys();
  return *s_keys;
}

// Upper-cases the MD5 digest of salt followed by text, so the key uses only capital letters and
// digits.
std::string signedKey(const std::string& salt, const std::string& text) {
  std::string key = CommUtil::getMd5Digest(salt + text);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

void TKNetCommand::forgetRecentKeys() {
  RecentKeys& recent = recentKeys();
  std::lock_guard<std::mutex> lock(recent.mutex());
  recent.clear();
}

// Signs every member added so far; authkey is added last and is not part of what it signs. The
// lock spans the check and the add so that two threads cannot both take one key. For example, two
// identical commands at time 1000 both sign K; the second finds K, moves to 1001 and signs again.
bool TKNetCommand::makeAuthkey() {
  std::string salt;
  if (!TKSigningKey::getSalt(&salt)) return false;
  RecentKeys& recent = recentKeys();
  std::lock_guard<std::mutex> lock(recent.mutex());
  std::string key = signedKey(salt, getKVString(m_request));
  rapidjson::Value::MemberIterator time = m_request.FindMember("time");
  // Without an int "time" member the loop cannot change the body, so a repeated key is still used.
  while (recent.contains(key) && time != m_request.MemberEnd() && time->value.IsInt()) {
    time->value.SetInt(time->value.GetInt() + 1);
    key = signedKey(salt, getKVString(m_request));
  }
  recent.add(key);
  addRequestParams<std::string>("authkey", key);
  return true;
}

rapidjson::Value& TKNetCommand::toJson() {
  // The order of steps matters: data and session members must exist before makeAuthkey signs them.
  // Without a salt the request is still marked built, but without authkey, which is why
  // getCmdMessage checks the salt first.
  if (m_requestBuilt) return m_request;
  m_requestBuilt = true;
  JsonAllocator& a = m_request.GetAllocator();
  rapidjson::Value data(rapidjson::kArrayType);
  rapidjson::Value entry(rapidjson::kObjectType);
  getJsonNode(entry, a);
  data.PushBack(entry, a);
  m_request.AddMember("data", data, a);
  makeDataComm();
  makeAuthkey();
  return m_request;
}

void TKNetCommand::asJson(std::string& out) {
  rapidjson::Value& request = toJson();
  // Writer produces compact JSON with no whitespace; 1024 is only the first buffer capacity.
  rapidjson::StringBuffer buffer(nullptr, 1024);
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  request.Accept(writer);
  out.assign(buffer.GetString(), buffer.GetSize());
}

// Keeps m_params and the callbacks. The next getCmdMessage rebuilds data and session members with
// the current time and signs again under a new key.
void TKNetCommand::resign() {
  m_resigned = true;
  m_request.SetObject();
  m_requestBuilt = false;
  m_cmdMessage.clear();
}

// The cached text is reused for every later call, so only resign can change the bytes after the
// first build.
const std::string& TKNetCommand::getCmdMessage() {
  if (m_cmdMessage.empty()) {
    // Without a salt nothing is built: an unsigned body never leaves.
    if (!TKSigningKey::getSalt(nullptr)) return m_cmdMessage;
    asJson(m_cmdMessage);
  }
  return m_cmdMessage;
}

namespace {

// Appends the flattened text of `node` to `out`: children ordered by their
// keys (plain byte order), the first of equal keys kept, each written as key
// then value text; nested objects and arrays recursively.
void appendFlattened(const rapidjson::Value& node, std::string& out) {
  struct Entry {
    std::string_view key;
    unsigned order;
    const rapidjson::Value* value;
  };
  // Entries point into node, and for arrays into indexTexts, so none of them may outlive this
  // call.
  std::vector<Entry> entries;
  std::vector<std::string> indexTexts;  // keys of array elements; never reallocated
  if (node.IsObject()) {
    entries.reserve(node.MemberCount());
    unsigned order = 0;
    for (auto it = node.MemberBegin(); it != node.MemberEnd(); ++it) {
      entries.push_back(Entry{std::string_view(it->name.GetString(), it->name.GetStringLength()),
                              order++, &it->value});
    }
  } else if (node.IsArray()) {
    entries.reserve(node.Size());
    indexTexts.reserve(node.Size());
    unsigned order = 0;
    for (auto it = node.Begin(); it != node.End(); ++it, ++order) {
      indexTexts.push_back(std::to_string(order));
      entries.push_back(Entry{indexTexts.back(), order, &*it});
    }
  } else {
    return;
  }
  // Equal keys keep their order, so the first one leads.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    int c = a.key.compare(b.key);
    return c < 0 || (c == 0 && a.order < b.order);
  });
  // Sorting puts duplicate keys next to each other, first-added first, so skipping equal
  // neighbours keeps the first. For example, {"b":2,"a":"x","a":"y"} flattens to "axb2".
  const Entry* previous = nullptr;
  for (const Entry& entry : entries) {
    if (previous && previous->key == entry.key) continue;
    previous = &entry;
    out.append(entry.key.data(), entry.key.size());
    if (entry.value->IsObject() || entry.value->IsArray()) {
      appendFlattened(*entry.value, out);
    } else {
      out += valueText(*entry.value);
    }
  }
}

}  // namespace

// Array positions are sorted as text, so element "10" comes before "2". {"params":[{"x":1}]} gives
// "params0x1".
std::string TKNetCommand::getKVString(const rapidjson::Value& node) {
  std::string text;
  appendFlattened(node, text);
  return text;
}

// -- replies ---------------------------------------------------------------------

CCDictionary* TKNetCommand::jsonToCCDict(const rapidjson::Value& node) {
  // Same conversion as jsonToDict; both only pass node to TKJsonReply.
  return TKJsonReply::fromValue(node);
}

CCDictionary* TKNetCommand::jsonToDict(const rapidjson::Value& node) {
  return TKJsonReply::fromValue(node);
}

// Null when the conversion gives nothing or when the wrapped value does not come back as a
// dictionary.
CCDictionary* TKNetCommand::jsonNodeArrayToDict(const rapidjson::Value& node) {
  // An array converts like the value of a member: wrap it and unwrap it.
  rapidjson::Document holder;
  holder.SetObject();
  holder.AddMember("a", rapidjson::Value(node, holder.GetAllocator()), holder.GetAllocator());
  CCDictionary* dict = TKJsonReply::fromValue(holder);
  return dict ? dynamic_cast<CCDictionary*>(dict->objectForKey("a")) : nullptr;
}

bool TKNetCommand::handlerResponceMetadata(CCDictionary* reply) {
  CCDictionary* md = reply ? dynamic_cast<CCDictionary*>(reply->objectForKey("metadata")) : nullptr;
  if (!md) return false;
  TKGameController* controller = TKGameController::shared();
  // Metadata without a server time leaves the first-reply and foreground
  // flags for the next reply that has one.
  if (md->objectForKey("server_time")) {
    // Only the first reply, or the first after a return to the foreground, resets the clock
    // offset, and each flag is cleared when used. With deviceTime 1005 and server_time 1000 the
    // delta is 5.
    bool recompute = false;
    if (controller->isFirstReply()) {
      controller->setFirstReply(false);
      recompute = true;
    } else if (controller->getIsInForeGround()) {
      controller->setIsInForeGround(false);
      recompute = true;
    }
    if (recompute) {
      TKGlobalDefine::shared()->setDeltaTime(TKGlobalDefine::deviceTime() -
                                             md->valueForKey("server_time")->intValue());
    }
  }
  // A value of zero or less leaves the current maxBatchCommands as it is.
  int batchSize = md->valueForKey("max_batch_size")->intValue();
  if (batchSize > 0) TKGlobalData::shared()->maxBatchCommands = batchSize;
  return true;
}

// Metadata is applied before any item is handled. Items are looked up as "0", "1", … up to the
// count of response, and a key that is missing gives a null item, which handlerResponse skips.
// Both failure paths also return true.
bool TKNetCommand::doHandleRecieve(CCDictionary* reply) {
  if (!reply) return false;
  CCDictionary* response = dynamic_cast<CCDictionary*>(reply->objectForKey("response"));
  if (response) {
    handlerResponceMetadata(reply);
    unsigned int count = response->count();
    for (unsigned int i = 0; i < count; ++i) {
      handlerResponse(dynamic_cast<CCDictionary*>(response->objectForKey(std::to_string(i))));
    }
  } else if (reply->objectForKey("errorCode")) {
    callFail(TKNetResult::create<CCDictionary>(reply));
  } else {
    callFail(TKNetResult::create(-1, CCString::create("Server Error")));
  }
  return true;
}

bool TKNetCommand::handlerResponse(CCDictionary* item) {
  if (!item) return true;
  // A status of 0 is a refusal of this command; the item itself becomes the result.
  if (item->valueForKey("status")->intValue() == 0) {
    callRefused(TKNetResult::create<CCDictionary>(item));
    return true;
  }
  CCDictionary* data = dynamic_cast<CCDictionary*>(item->objectForKey("data"));
  if (!data) {
    // A success without data still answers the caller, with empty data.
    engine2d::CCLog("reply to %s: success item without data", m_command.c_str());
    data = CCDictionary::create();
  }
  // The caller gets {"data", and "updateAchievement" when present}.
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  if (CCDictionary* achievements =
          dynamic_cast<CCDictionary*>(item->objectForKey("updateAchievement"))) {
    result->setObject(achievements, "updateAchievement");
  }
  callSuccess(TKNetResult::create(0, result));
  // shopItemLimit is added to the same dictionary after the callback has run, so only the session
  // update below sees it.
  if (CCDictionary* limits = dynamic_cast<CCDictionary*>(item->objectForKey("shopItemLimit"))) {
    result->setObject(limits, "shopItemLimit");
  }
  applyToSession(TKGameObjectManager::shared()->getSession(), result);
  return true;
}

// -- callbacks -------------------------------------------------------------------

void TKNetCommand::callSuccess(TKNetResult* result) {
  // The retain keeps the callback alive after the safe holder lets it go. Clearing the holder
  // before execute makes a second or reentrant callSuccess find nothing.
  CCCallFuncO* callback = m_successCallback.getObject();
  if (!callback) return;
  callback->retain();
  m_successCallback.setObject(nullptr);
  callback->setObject(result);
  callback->execute();
  callback->release();
}

void TKNetCommand::callFail(TKNetResult* result) {
  // The popup and the request to clear the queue come before the callback, so the callback already
  // runs with the popup shown.
  showSeverErrPopup(result);
  TKNetController::shared()->setClearSendQueue(true);
  callFailQuietly(result);
}

void TKNetCommand::callRefused(TKNetResult* result) {
  // Falls back to the full failure path when the command is not marked or has no fail callback to
  // undo its effects.
  if (!m_undoesRefusal || !m_failCallback.getObject()) {
    callFail(result);
    return;
  }
  engine2d::CCLog("%s refused (%d): undone", m_command.c_str(),
                  result != nullptr ? static_cast<int>(result->getErrorCode()) : 0);
  callFailQuietly(result);
  const char* notice = TKLocalization::sharedLocalization()->getRawText("actionRefused");
  TKShowScrollingText::create(notice != nullptr ? notice : "", engine2d::CCPoint(0, 0), 3.0f,
                              engine2d::ccc3(0, 0, 0), 32.0f);
}

// Here the holder is cleared only after execute, so a reentrant call during the callback would
// find the callback still set.
void TKNetCommand::callFailQuietly(TKNetResult* result) {
  CCCallFuncO* callback = m_failCallback.getObject();
  if (!callback) return;
  retain();  // the callback may drop the last other reference to this command
  callback->retain();
  callback->setObject(result);
  callback->execute();
  m_failCallback.setObject(nullptr);
  callback->release();
  release();
}

void TKNetCommand::doSend() {
  // Taken at every doSend, but it reaches the body only when the body is not yet built; a cached
  // body keeps its first value.
  m_enqueueTime = TKGlobalDefine::deviceTime();
  TKNetController::shared()->send(this);
}

int TKNetCommand::incrementSendCount(int n) {
  m_sendCount += n;
  return m_sendCount;
}

// With m_maxResendCount 3, a send count of 3 still allows a resend and 4 does not.
bool TKNetCommand::isNeedResend(bool allowed) {
  return allowed && m_canResend && m_sendCount <= m_maxResendCount;
}

void TKNetCommand::showSeverErrPopup(TKNetResult* result) {
  std::string name = getCommand();
  if (name == "LoginNew") return;
  if (name == "LoadGame" && TKGameController::shared()->getIsFirstLoading()) return;
  // A null result counts as code -1. Codes -3 and -4 select server_error2, -1 and -2 select
  // server_error3, and all other codes select server_error.
  int code = result ? result->getErrorCode() : -1;
  const char* key = "server_error";
  if (code == -3 || code == -4) {
    key = "server_error2";
  } else if (code == -1 || code == -2) {
    key = "server_error3";
  }
  TKLocalization* texts = TKLocalization::sharedLocalization();
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(texts->getRawText(key));
  confirm->setOkTextStr(texts->getRawText("ok"));
  confirm->setCancelTextStr(texts->getRawText("cancel"));
  confirm->setType("SERVER_ERROR");
  // Only OK has an action, and it ties the popup to this command as the callback target.
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKNetCommand::severCallBack)));
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void TKNetCommand::severCallBack() { TKGameController::shared()->relogin(true); }

}  // namespace TillKeep
