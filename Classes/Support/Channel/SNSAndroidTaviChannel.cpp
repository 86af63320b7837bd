/*
 * Implements the tavi adapter directly on SNSIChannel, without the shared store base. It offers
 * friends and an account switch through the SDK, reports a pay icon of its own and counts as
 * having a channel logout. handle() posts login and account switch data directly. For a purchase
 * it lets the base class handle the message first and then closes every popup.
 */
#include "Support/Channel/SNSAndroidTaviChannel.h"

#include "Ext/TKPopupManager.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"

namespace TillKeep {

SNSAndroidTaviChannel* SNSAndroidTaviChannel::shared() {
  static SNSAndroidTaviChannel* s_adapter = new SNSAndroidTaviChannel();
  return s_adapter;
}

bool SNSAndroidTaviChannel::init() {
  resetLogin({{"addWanYou", "添加Tavi好友"}, {"switchAccount", "切换账号"}});
  return true;
}

void SNSAndroidTaviChannel::login() {}

void SNSAndroidTaviChannel::buy(std::string orderId, std::string price, std::string,
                                std::string productName) {
  // The amount is not used; the order id goes as it is, with the price divided by 100, e.g. "600"
  // as 6.
  channel::send("3502", orderId, channel::priceText(price), productName);
}

void SNSAndroidTaviChannel::inviteFriend() { channel::send("3503"); }
void SNSAndroidTaviChannel::addWanyouFriend() { channel::send("3503"); }
void SNSAndroidTaviChannel::uploadScore(int) {}
void SNSAndroidTaviChannel::getChannalGameFriend() { channel::send("3506"); }
void SNSAndroidTaviChannel::switchChannalAccount() { channel::send("3507"); }
std::string SNSAndroidTaviChannel::getPayIcon() { return "taviad"; }
bool SNSAndroidTaviChannel::isGoogleOrIosChannal() { return false; }
bool SNSAndroidTaviChannel::isChannelLogout() { return true; }
bool SNSAndroidTaviChannel::hasOrtherAddFriendMothed() { return true; }

void SNSAndroidTaviChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3501");
      return;
    }
    postText("channelLoginSucc", data);
  } else if (kind == "PAY") {
    // A failed purchase is dropped before the base handler sees it.
    if (data == "FAIL") return;
    SNSIChannel::handle(message);
    // Popups close only when the data has at least one "_", e.g. "coin_5", and only after the base
    // handler has run.
    if (channel::split(data, "_").size() >= 2) TKPopupManager::shared()->closeAll();
  } else if (kind == "SWITCHACCOUNT") {
    if (data == "FAIL") {
      channel::send("3507");
      return;
    }
    postText("switchAccountSucc", data);
  } else {
    SNSIChannel::handle(message);
  }
}

}  // namespace TillKeep
