/*
 * Adapter for the "kestrin" iOS store, where almost every operation does nothing. Purchases, login
 * and all channel messages are ignored. Add-friend opens the game's own dialog. It reports "rmb"
 * prices, a channel logout, and its own labels.
 */
#include "Support/Channel/SNSKestrinIosChannel.h"

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"

namespace TillKeep {

SNSKestrinIosChannel* SNSKestrinIosChannel::shared() {
  static SNSKestrinIosChannel* s_adapter = new SNSKestrinIosChannel();
  return s_adapter;
}

// The login flag stays false afterwards, since no shown path here sets it.
bool SNSKestrinIosChannel::init() {
  resetLogin({{"addWanYou", "添加好友"}, {"switchAccount", "切换账号"}});
  return true;
}

void SNSKestrinIosChannel::login() {}
void SNSKestrinIosChannel::buy(std::string, std::string, std::string, std::string) {}
void SNSKestrinIosChannel::inviteFriend() {}
void SNSKestrinIosChannel::addWanyouFriend() { channel::showAddFriendDialog(); }
void SNSKestrinIosChannel::uploadScore(int) {}
void SNSKestrinIosChannel::getChannalGameFriend() {}
void SNSKestrinIosChannel::switchChannalAccount() {}
std::string SNSKestrinIosChannel::getPayIcon() { return "rmb"; }
bool SNSKestrinIosChannel::isGoogleOrIosChannal() { return false; }
bool SNSKestrinIosChannel::isChannelLogout() { return true; }
bool SNSKestrinIosChannel::hasOrtherAddFriendMothed() { return false; }
// Every message is dropped, so this channel posts no login or account-switch notification and
// reports no card payment.
void SNSKestrinIosChannel::handle(engine2d::CCObject*) {}

}  // namespace TillKeep
