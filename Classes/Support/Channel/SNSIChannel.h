#pragma once
// The distribution-channel interface: every operation the game asks of a
// store (login, purchases, friends, account switch, display values) with a
// harmless default, and the handling of the channel messages the store's
// native side answers with: an array of two texts, kind and data.
//
//   "LOGIN"         user id or "FAIL"   -> "channelLoginSucc" with the text
//   "SWITCHACCOUNT" user id or "FAIL"   -> "switchAccountSucc" with the text
//   "PAY"           product id or "FAIL": a finished store purchase
//   "UPAY"          "kind:amount:trade id" or "FAIL": a card payment, reported
//                   to the game server with "UpayCmd"
//
// Nothing is credited from a message: a store message is outside input.
// Currency reaches the player only from the game server's answer to the
// payment report ("UpayCmd"), which checks the order before it credits; the
// player's cash and coins become the balances of that answer.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "Support/Channel/SNSBase.h"
#include "engine2d.h"

namespace TillKeep {

class SNSIChannel : public SNSBase {
 public:
  SNSIChannel() = default;
  ~SNSIChannel() override = default;

  /// Default: logged in.
  virtual bool init();
  virtual void getProductInfo(engine2d::CCObject* target, engine2d::SEL_CallFuncO callback);
  virtual void checkAppUpdate(engine2d::CCObject* target, engine2d::SEL_CallFuncO callback);
  /// Default: logged in.
  virtual void login();
  /// Order id ("coin_..." or "cash_..."), price in hundredths, amount,
  /// product name.
  virtual void buy(std::string orderId, std::string price, std::string amount,
                   std::string productName);
  virtual void buySMS(std::string a, std::string b, std::string c);
  virtual void buyVip(int kind, engine2d::CCObject* target, engine2d::SEL_CallFuncO callback);
  virtual void inviteFriend();
  virtual void addWanyouFriend();
  virtual void uploadScore(int score);
  virtual std::string getNickName(std::string uid);
  virtual void getChannalGameFriend();
  virtual void switchChannalAccount();
  /// The currency icon shown on prices ("dollar").
  virtual std::string getPayIcon();
  virtual bool isGoogleOrIosChannal();
  virtual bool isChannelLogout();
  /// The channel's label under `key` ("addWanYou", "switchAccount"); ""
  /// for a key it has no label for (the base has none).
  virtual std::string getValueForKey(std::string key);
  /// Handles one channel message (see the file comment).
  virtual void handle(engine2d::CCObject* message);
  virtual bool hasOrtherAddFriendMothed();

  bool isLogined() const { return m_logined; }

  /// Takes the player's cash ("points") and coins ("coin") from a payment
  /// reply of the game server as they come. False (nothing changed) for a
  /// reply without them.
  static bool applyServerBalances(engine2d::CCObject* result);

  /// The player's game user id for sign strings: the player model's, else
  /// the session value.
  static std::string signingGameuid();

  /// Reports a card payment of `amount` (decimal text, as the store sent
  /// it) under `tradeId` (SNSPaymentReport); the server's answer credits.
  /// Returns false (nothing sent) without a key.
  static bool reportCardPayment(const std::string& tradeId, const std::string& amount);

 protected:
  /// Splits a message into kind and data: false for anything but an array
  /// of exactly two texts.
  static bool readMessage(engine2d::CCObject* message, std::string* kind, std::string* data);
  /// Logs the message kind; the data is shown only where it cannot hold a
  /// token or an order key.
  static void logMessage(const std::string& kind, const std::string& data);
  /// Posts `name` on the engine centre with a new text of `data`.
  static void postText(const char* name, const std::string& data);

  void setLogined(bool logined) { m_logined = logined; }
  /// Forgets the login and makes `labels` the channel's labels.
  void resetLogin(std::initializer_list<std::pair<const std::string, std::string>> labels = {});

  bool m_logined = false;
  std::map<std::string, std::string> m_values;
};

/// The record of payment reports: applies a paying answer and keeps the
/// last outcome for whoever wants to show it. One process-wide object.
class SNSPaymentReceiver : public engine2d::CCObject {
 public:
  static SNSPaymentReceiver* shared();
  /// A paying answer: the player takes its balances.
  void onPaid(engine2d::CCObject* result);
  /// A report that did not (or not knowingly) credit, and why.
  void onRefused(const std::string& why);
  /// The last refusal's message ("" after a credit).
  const std::string& lastRefusal() const { return m_refusal; }
  /// The number of outcomes so far (paid or not).
  int replies() const { return m_replies; }
  /// The player's cash and coins as the last paying answer reported them
  /// (-1 before one).
  int serverCash() const { return m_serverCash; }
  int serverCoins() const { return m_serverCoins; }

 private:
  int m_replies = 0;
  int m_serverCash = -1;
  int m_serverCoins = -1;
  std::string m_refusal;
};

}  // namespace TillKeep
