#pragma once
// The live store's channel ("quellan"): logs in through the store SDK, turns
// the store's login token into the store user id with one request to the
// game's login service, and reports the first id as the channel login and
// every later one as an account switch. Purchases go through TKPay.

#include <string>

#include "Support/Channel/SNSIChannel.h"
#include "engine2d.h"
#include "network/HttpClient.h"

namespace TillKeep {

class SNSQuellanChannel : public SNSIChannel {
 public:
  /// The adapter, made on first use (first login pending) and kept.
  static SNSQuellanChannel* shared();

  bool init() override;
  void login() override;
  void buy(std::string orderId, std::string price, std::string amount,
           std::string productName) override;
  void inviteFriend() override;
  void addWanyouFriend() override;
  void uploadScore(int score) override;
  void getChannalGameFriend() override;
  void switchChannalAccount() override;
  std::string getPayIcon() override;
  bool isGoogleOrIosChannal() override;
  bool isChannelLogout() override;
  void handle(engine2d::CCObject* message) override;
  bool hasOrtherAddFriendMothed() override;

  /// Asks the login service for the store user id of `token` (POST of
  /// "tokenKey=<token>" to "/latest/sns/quellan/login.php" under the
  /// settings' "quellan_login_url").
  void getUid(const std::string& token);
  void getUidCallBack(engine2d::extension::CCHttpClient* client,
                      engine2d::extension::CCHttpResponse* response);

  bool isFirstLogin() const { return m_firstLogin; }

 private:
  SNSQuellanChannel() = default;
  bool m_firstLogin = true;
};

}  // namespace TillKeep
