/*
 * Talks to the social service over HTTP and turns its answers into game notifications. Each public
 * request goes through send, which builds a JSON body from the stored gameuid and authcode plus
 * per-request fields, tags the POST with its Kind's text and counts it in m_pending. onResponse
 * maps the tag back to a Kind and checks the body with TKSocialReply::parse. It then hands the
 * result to deliver, which updates the cached login state, id and name and posts the matching
 * notification. isLoggedIn also refreshes that cache when the session key changes.
 */
#include "Support/TKSocialClient.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>

#include "Ext/CCNotificationQueueTS.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetDefault.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

USING_NS_CC;
using engine2d::extension::CCHttpClient;
using engine2d::extension::CCHttpRequest;
using engine2d::extension::CCHttpResponse;

namespace TillKeep {

namespace {

// Created by shared; purgeShared releases it and sets it back to null, so the next shared() call
// builds a new client.
TKSocialClient* s_client = nullptr;

constexpr std::size_t kMaxIdBytes = 20;
constexpr std::size_t kMaxNameBytes = 256;

// Accepts only 1 to kMaxIdBytes ASCII digits: "0042" passes, while "", "-1" and "1e5" fail.
// pictureUrl puts an id into a URL only after this check.
bool plainId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdBytes) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A member that is absent is fine; one of another type is not.
bool readText(const rapidjson::Value& object, const char* key, std::size_t limit,
              std::string* out) {
  // An absent member leaves out untouched; a string longer than limit fails just as a wrong type
  // does.
  auto it = object.FindMember(key);
  if (it == object.MemberEnd()) return true;
  if (!it->value.IsString() || it->value.GetStringLength() > limit) return false;
  out->assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

// kindOfTag reverses this mapping, so each Kind's text must stay distinct.
const char* kindTag(TKSocialClient::Kind kind) {
  switch (kind) {
    case TKSocialClient::Kind::State: return "sns:state";
    case TKSocialClient::Kind::Login: return "sns:login";
    case TKSocialClient::Kind::Logout: return "sns:logout";
    case TKSocialClient::Kind::UserId: return "sns:userid";
    case TKSocialClient::Kind::MeAndFriends: return "sns:me";
    case TKSocialClient::Kind::AppFriends: return "sns:app";
    case TKSocialClient::Kind::NoAppFriends: return "sns:noapp";
    case TKSocialClient::Kind::AppRequest: return "sns:request";
    case TKSocialClient::Kind::Story: return "sns:story";
  }
  return "sns:state";
}

bool kindOfTag(const std::string& tag, TKSocialClient::Kind* kind) {
  // Walks every Kind from 0 to Story, which relies on Story being the last enumerator and on the
  // default consecutive values.
  for (int k = 0; k <= static_cast<int>(TKSocialClient::Kind::Story); ++k) {
    auto candidate = static_cast<TKSocialClient::Kind>(k);
    if (tag == kindTag(candidate)) {
      *kind = candidate;
      return true;
    }
  }
  return false;
}

// The friend list is always copied; withOwner also copies the reply's own id and name.
TKFacebookRequestResult* resultOf(const TKSocialReply& reply, bool withOwner) {
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  if (withOwner) {
    result->setUserID(reply.id);
    result->setUserName(reply.name);
  }
  result->setFriendList(reply.friends);
  return result;
}

}  // namespace

// Fills a local reply and assigns it to out only after every check passes. The iterative flag
// parses without recursion, so deeply nested input does not deepen the stack.
bool TKSocialReply::parse(const char* data, std::size_t size, TKSocialReply* out) {
  if (data == nullptr || out == nullptr || size == 0 || size > kMaxBytes) return false;
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(data, size);
  if (doc.HasParseError() || !doc.IsObject()) return false;
  TKSocialReply reply;
  auto logged = doc.FindMember("loggedIn");
  if (logged != doc.MemberEnd()) {
    if (!logged->value.IsBool()) return false;
    reply.loggedIn = logged->value.GetBool();
  }
  if (!readText(doc, "id", kMaxIdBytes, &reply.id)) return false;
  // The top-level id may be absent or empty, but a non-empty one must be all digits.
  if (!reply.id.empty() && !plainId(reply.id)) return false;
  if (!readText(doc, "name", kMaxNameBytes, &reply.name)) return false;
  auto sent = doc.FindMember("sent");
  if (sent != doc.MemberEnd()) {
    // Negative counts are rejected, so a parsed sent of -1 always means the member was absent.
    if (!sent->value.IsInt() || sent->value.GetInt() < 0) return false;
    reply.sent = sent->value.GetInt();
  }
  auto friends = doc.FindMember("friends");
  if (friends != doc.MemberEnd()) {
    if (!friends->value.IsArray() || friends->value.Size() > kMaxFriends) return false;
    for (const auto& entry : friends->value.GetArray()) {
      if (!entry.IsObject()) return false;
      _TKFriendInfoEntity info;
      // Each friend must carry an id: an absent one leaves uid empty, plainId rejects it, and
      // {"friends":[{"name":"A"}]} fails the whole reply.
      if (!readText(entry, "id", kMaxIdBytes, &info.uid) || !plainId(info.uid)) return false;
      if (!readText(entry, "name", kMaxNameBytes, &info.userName)) return false;
      reply.friends.push_back(info);
    }
  }
  *out = std::move(reply);
  return true;
}

TKSocialClient* TKSocialClient::shared() {
  if (s_client == nullptr) s_client = new TKSocialClient();
  return s_client;
}

void TKSocialClient::purgeShared() {
  // Requests on their way keep the client alive until answered.
  CC_SAFE_RELEASE_NULL(s_client);
}

std::string TKSocialClient::baseUrl() {
  std::string url = TKStaticData::shared()->stringFromKey("sns_url");
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string TKSocialClient::pictureUrl(const std::string& id) {
  const std::string base = baseUrl();
  if (base.empty() || !plainId(id)) return "";
  return base + "/picture/" + id + "?type=square";
}

// For example, "12:345"; isLoggedIn and a successful login compare against or store this value in
// m_checkedSession.
std::string TKSocialClient::sessionKey() const {
  return TKNetDefault::getStringValueForKey("gameuid") + ":" +
         std::to_string(TKNetDefault::getIntValueForKey("authcode"));
}

// When the key differs and authcode is non-zero, the cache is reset to logged out, so this call
// returns false until the /state answer arrives. With authcode 0 the old state is kept.
bool TKSocialClient::isLoggedIn() {
  const std::string session = sessionKey();
  if (session != m_checkedSession && TKNetDefault::getIntValueForKey("authcode") != 0) {
    // Another game session: the service may have it logged in already.
    m_checkedSession = session;
    m_loggedIn = false;
    send("/state", Kind::State, {});
  }
  return m_loggedIn;
}

void TKSocialClient::login() { send("/login", Kind::Login, {}); }

// Local state is cleared first, and deliver ignores the Logout answer, so the player counts as
// logged out even if the service fails.
void TKSocialClient::logout() {
  m_loggedIn = false;
  m_id.clear();
  m_name.clear();
  send("/logout", Kind::Logout, {});
}

// Same endpoint as the isLoggedIn check, but the UserId kind makes deliver post "MFBGetUserId".
void TKSocialClient::requestUserId() { send("/state", Kind::UserId, {}); }

void TKSocialClient::requestMeAndFriends() {
  send("/friends", Kind::MeAndFriends, {{"kind", "app"}});
}

void TKSocialClient::requestFriends(bool playing) {
  send("/friends", playing ? Kind::AppFriends : Kind::NoAppFriends,
       {{"kind", playing ? "app" : "noapp"}});
}

// Entries that are not CCString are skipped; an array with none still sends an empty "ids" list.
void TKSocialClient::sendAppRequest(CCArray* ids, const std::string& message) {
  if (ids == nullptr || message.empty()) return;
  std::vector<std::string> list;
  for (unsigned int i = 0; i < ids->count(); ++i) {
    auto* text = dynamic_cast<CCString*>(ids->objectAtIndex(i));
    if (text != nullptr) list.push_back(text->getCString());
  }
  send("/apprequest", Kind::AppRequest, {{"message", message}}, &list);
}

void TKSocialClient::publishStory(const std::string& name, const std::string& caption,
                                  const std::string& description, const std::string& link,
                                  const std::string& picture, const std::string& tag) {
  send("/story", Kind::Story,
       {{"name", name}, {"caption", caption}, {"description", description}, {"link", link},
        {"picture", picture}, {"tag", tag}});
}

// Without an address nothing is sent: deliver runs at once with ok false, so a login still posts
// false and an app request posts 2. Fields from texts follow gameuid and authcode in order.
void TKSocialClient::send(const std::string& path, Kind kind,
                          const std::vector<std::pair<std::string, std::string>>& texts,
                          const std::vector<std::string>* ids) {
  const std::string base = baseUrl();
  if (base.empty()) {
    CCLog("social network: no service address in the settings list");
    TKSocialReply none;
    deliver(kind, false, none);
    return;
  }
  rapidjson::Document body(rapidjson::kObjectType);
  auto& a = body.GetAllocator();
  body.AddMember("gameuid", rapidjson::Value(TKNetDefault::getStringValueForKey("gameuid").c_str(), a),
                 a);
  body.AddMember("authcode",
                 rapidjson::Value(std::to_string(TKNetDefault::getIntValueForKey("authcode")).c_str(),
                                  a),
                 a);
  for (const auto& entry : texts) {
    body.AddMember(rapidjson::Value(entry.first.c_str(), a),
                   rapidjson::Value(entry.second.c_str(), a), a);
  }
  if (ids != nullptr) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const std::string& id : *ids) list.PushBack(rapidjson::Value(id.c_str(), a), a);
    body.AddMember("ids", list, a);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  body.Accept(writer);

  auto* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl((base + path).c_str());
  request->setHeaders({"Content-Type: application/json", "Expect:"});
  request->setRequestData(buffer.GetString(), static_cast<unsigned int>(buffer.GetSize()));
  request->setTag(kindTag(kind));
  request->setResponseCallback(this, httpresponse_selector(TKSocialClient::onResponse));
  // Counted before sending, so pending() includes this request until onResponse decrements the
  // count.
  ++m_pending;
  CCHttpClient::getInstance()->send(request);
  request->release();
}

// m_pending drops for every response, including one with no request or an unknown tag, which is
// then discarded. A transport failure, an empty body and a rejected body all give ok false with an
// empty reply.
void TKSocialClient::onResponse(CCHttpClient*, CCHttpResponse* response) {
  --m_pending;
  if (response == nullptr || response->getHttpRequest() == nullptr) return;
  Kind kind;
  if (!kindOfTag(response->getHttpRequest()->getTag(), &kind)) return;
  TKSocialReply reply;
  const std::vector<char>* body = response->getResponseData();
  const bool ok = response->isSucceed() && body != nullptr && !body->empty() &&
                  TKSocialReply::parse(body->data(), body->size(), &reply);
  if (!ok) {
    CCLog("social network: %s failed (HTTP %d)", response->getHttpRequest()->getTag(),
          static_cast<int>(response->getResponseCode()));
  }
  deliver(kind, ok, reply);
}

void TKSocialClient::post(const char* name, CCObject* object) {
  CCNotificationQueueTS::shared()->postNotification(name, object);
}

// On failure, State and UserId keep the cached fields; UserId replaces id and name only when the
// service reports logged in.
void TKSocialClient::deliver(Kind kind, bool ok, const TKSocialReply& reply) {
  switch (kind) {
    case Kind::State:
      if (ok) {
        m_loggedIn = reply.loggedIn;
        m_id = reply.id;
        m_name = reply.name;
      }
      break;
    case Kind::Login:
      if (ok && reply.loggedIn) {
        m_loggedIn = true;
        m_id = reply.id;
        m_name = reply.name;
        // Storing the key stops the next isLoggedIn from resetting this login with a /state
        // request.
        m_checkedSession = sessionKey();
      }
      post("MFBLoginSucess", CCBool::create(ok && reply.loggedIn));
      // An open session asks for the player and the playing friends.
      if (ok && reply.loggedIn) requestMeAndFriends();
      break;
    case Kind::Logout:
      break;
    case Kind::UserId:
      if (ok) {
        m_loggedIn = reply.loggedIn;
        if (reply.loggedIn) {
          m_id = reply.id;
          m_name = reply.name;
        }
      }
      post("MFBGetUserId", ok && reply.loggedIn && !reply.id.empty()
                               ? CCString::create(reply.id)
                               : nullptr);
      break;
    case Kind::MeAndFriends:
      if (ok) post("MFBFBConnectResult", resultOf(reply, true));
      break;
    case Kind::AppFriends:
    case Kind::NoAppFriends:
      if (ok) post("MFBFriendsList", resultOf(reply, false));
      break;
    case Kind::AppRequest:
      // 1 needs ok and a "sent" member, so a successful body without "sent" still posts 2.
      post("MFBRequestResult", CCInteger::create(ok && reply.sent >= 0 ? 1 : 2));
      break;
    case Kind::Story:
      break;
  }
}

}  // namespace TillKeep
