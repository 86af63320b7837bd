#pragma once
// The game's client of the social network: the local game server's social
// service (settings-list address "sns_url", e.g. http://127.0.0.1:8765/sns).
// Every request is a POST of a JSON object carrying the game session
// (game user id and auth code, never logged); the answers come back on the
// main thread and their notifications reach the game at the next frame,
// through the thread-safe notification queue:
//
//   login()                 "MFBLoginSucess" (CCBool: logged in), then
//                           "MFBFBConnectResult" (own id, name, playing
//                           friends) when the login succeeded
//   logout()                the local state at once; the service is told
//   requestUserId()         "MFBGetUserId" (CCString id; null object when
//                           not logged in)
//   requestMeAndFriends()   "MFBFBConnectResult"
//   requestFriends(playing) "MFBFriendsList" (friends who play / who do not)
//   sendAppRequest()        "MFBRequestResult" (CCInteger 1 sent, 2 error)
//   publishStory()          nothing (the answer is only logged when refused)
//
// A failed request other than the app request posts nothing but the
// login's false. Main thread only.

#include <string>
#include <vector>

#include "Support/TKFacebookRequestResult.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

/// One answer of the social service, as read from its body.
struct TKSocialReply {
  bool loggedIn = false;
  std::string id;
  std::string name;
  std::vector<_TKFriendInfoEntity> friends;
  int sent = -1;  // an app request's count of receivers; -1 when absent

  /// Reads a body; false (and `out` left as it was) when it is not a JSON
  /// object, breaks the size limits or holds mistyped members. Ids must be
  /// decimal digits (at most 20); names are at most 256 bytes; at most
  /// kMaxFriends friends.
  static bool parse(const char* data, std::size_t size, TKSocialReply* out);
  static constexpr std::size_t kMaxBytes = 1024u * 1024u;
  static constexpr std::size_t kMaxFriends = 5000;
};

class TKSocialClient : public engine2d::CCObject {
 public:
  static TKSocialClient* shared();
  /// Forgets the client (tests; a new one starts logged out).
  static void purgeShared();

  /// The service's address from the settings list, without a trailing "/";
  /// "" when not configured.
  static std::string baseUrl();
  /// The square picture of an account: baseUrl + "/picture/" + id +
  /// "?type=square"; "" for an id that is not plain digits or without a
  /// service.
  static std::string pictureUrl(const std::string& id);

  /// The login state as last known. The first call for a new game session
  /// asks the service again in the background.
  bool isLoggedIn();
  const std::string& getAccountId() const { return m_id; }
  const std::string& getAccountName() const { return m_name; }

  void login();
  void logout();
  void requestUserId();
  void requestMeAndFriends();
  void requestFriends(bool playing);
  /// Nothing when `ids` is null or the message empty.
  void sendAppRequest(engine2d::CCArray* ids, const std::string& message);
  void publishStory(const std::string& name, const std::string& caption,
                    const std::string& description, const std::string& link,
                    const std::string& picture, const std::string& tag);

  /// Requests sent and not answered yet.
  int pending() const { return m_pending; }

  enum class Kind { State, Login, Logout, UserId, MeAndFriends, AppFriends, NoAppFriends,
                    AppRequest, Story };

 private:
  TKSocialClient() = default;
  std::string sessionKey() const;
  void send(const std::string& path, Kind kind,
            const std::vector<std::pair<std::string, std::string>>& texts,
            const std::vector<std::string>* ids = nullptr);
  void onResponse(engine2d::extension::CCHttpClient* client,
                  engine2d::extension::CCHttpResponse* response);
  void deliver(Kind kind, bool ok, const TKSocialReply& reply);
  static void post(const char* name, engine2d::CCObject* object);

  bool m_loggedIn = false;
  std::string m_id;
  std::string m_name;
  std::string m_checkedSession;
  int m_pending = 0;
};

}  // namespace TillKeep
