/*
 * Adapter for the "wq" iOS store, with Chinese labels and the "rmb" icon. The only native requests
 * are purchase "3502" and, after a failed login, login "3501". Add-friend opens the game's own
 * dialog, and LOGIN messages are handled here instead of by the base.
 */
#include "Support/Channel/SNSIosWQChannel.h"

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"

namespace TillKeep {

SNSIosWQChannel* SNSIosWQChannel::shared() {
  static SNSIosWQChannel* s_adapter = new SNSIosWQChannel();
  return s_adapter;
}

bool SNSIosWQChannel::init() {
  resetLogin({{"addWanYou", "添加好友"}, {"switchAccount", "用户中心"}});
  return true;
}

// Empty: the store's login starts from its own side, and this adapter asks again only after a
// "FAIL".
void SNSIosWQChannel::login() {}

void SNSIosWQChannel::buy(std::string orderId, std::string price, std::string,
                          std::string productName) {
  // The store takes a decimal price, so "1999" hundredths goes out as "19.99".
  channel::send("3502", orderId, channel::priceText(price), productName);
}

void SNSIosWQChannel::inviteFriend() {}
void SNSIosWQChannel::addWanyouFriend() { channel::showAddFriendDialog(); }
void SNSIosWQChannel::uploadScore(int) {}
void SNSIosWQChannel::getChannalGameFriend() {}
void SNSIosWQChannel::switchChannalAccount() {}
std::string SNSIosWQChannel::getPayIcon() { return "rmb"; }
bool SNSIosWQChannel::isGoogleOrIosChannal() { return false; }
bool SNSIosWQChannel::isChannelLogout() { return true; }
bool SNSIosWQChannel::hasOrtherAddFriendMothed() { return false; }

void SNSIosWQChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    // A failed login requests a new one and posts nothing, so "FAIL" never reaches
    // "channelLoginSucc".
    if (data == "FAIL") {
      channel::send("3501");
      return;
    }
    postText("channelLoginSucc", data);
  } else {
    SNSIChannel::handle(message);
  }
}

}  // namespace TillKeep
