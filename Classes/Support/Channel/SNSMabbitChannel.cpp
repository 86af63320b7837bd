/*
 * Adapter for the "mabbit" store: login, purchase, text-message purchase, friends, score upload
 * and account switch each send their own native request. Nicknames come from the game's user data
 * under "mabbit". Every channel message goes to the common handling.
 */
#include "Support/Channel/SNSMabbitChannel.h"

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"

namespace TillKeep {

SNSMabbitChannel* SNSMabbitChannel::shared() {
  static SNSMabbitChannel* s_adapter = new SNSMabbitChannel();
  return s_adapter;
}

bool SNSMabbitChannel::init() {
  resetLogin({{"addWanYou", "添加玩友"}, {"switchAccount", "切换账号"}});
  return true;
}

void SNSMabbitChannel::login() { channel::send("3401"); }

// Unlike the "wq" adapter, the price goes out unchanged as hundredths, and the amount is dropped.
void SNSMabbitChannel::buy(std::string orderId, std::string price, std::string,
                           std::string productName) {
  channel::send("3402", orderId, price, productName);
}

// The three texts are passed through in order without being checked.
void SNSMabbitChannel::buySMS(std::string a, std::string b, std::string c) {
  channel::send("8888", a, b, c);
}

void SNSMabbitChannel::inviteFriend() { channel::send("3403"); }
void SNSMabbitChannel::addWanyouFriend() { channel::send("3404"); }
// The score travels as decimal text, for example 1200 as "1200".
void SNSMabbitChannel::uploadScore(int score) {
  channel::send("3405", CommUtil::int2String(score));
}
// The uid is passed through unchanged; what comes back for an unknown uid depends on TKUtilies.
std::string SNSMabbitChannel::getNickName(std::string uid) {
  return TKUtilies::getUserNickName("mabbit", uid);
}
void SNSMabbitChannel::getChannalGameFriend() { channel::send("3406"); }
void SNSMabbitChannel::switchChannalAccount() { channel::send("3407"); }
std::string SNSMabbitChannel::getPayIcon() { return "rmb"; }
bool SNSMabbitChannel::isGoogleOrIosChannal() { return false; }
bool SNSMabbitChannel::isChannelLogout() { return false; }
bool SNSMabbitChannel::hasOrtherAddFriendMothed() { return true; }
// Only declared so the override list stays complete; the behaviour is the base handling.
void SNSMabbitChannel::handle(engine2d::CCObject* message) { SNSIChannel::handle(message); }

}  // namespace TillKeep
