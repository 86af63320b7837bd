#include "Support/Channel/SNSRNXChannel.h"

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"

namespace TillKeep {

SNSRNXChannel* SNSRNXChannel::shared() {
  static SNSRNXChannel* s_adapter = new SNSRNXChannel();
  return s_adapter;
}

bool SNSRNXChannel::init() {
  resetLogin({{"switchAccount", "注销账号"}});
  return true;
}

void SNSRNXChannel::login() { channel::send("3501"); }

void SNSRNXChannel::buy(std::string orderId, std::string price, std::string,
                        std::string productName) {
  channel::send("3502", orderId, channel::priceText(price), productName);
}

void SNSRNXChannel::inviteFriend() {}
void SNSRNXChannel::addWanyouFriend() {}
void SNSRNXChannel::uploadScore(int) {}
void SNSRNXChannel::getChannalGameFriend() {}
void SNSRNXChannel::switchChannalAccount() { channel::send("3503"); }
std::string SNSRNXChannel::getPayIcon() { return "rmb"; }
bool SNSRNXChannel::isGoogleOrIosChannal() { return false; }
bool SNSRNXChannel::isChannelLogout() { return false; }
bool SNSRNXChannel::hasOrtherAddFriendMothed() { return false; }

void SNSRNXChannel::handle(engine2d::CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      login();
      return;
    }
    postText("channelLoginSucc", data);
  } else if (kind == "LOGOUT") {
    if (data != "FAIL") channel::send("3504");
  } else {
    SNSIChannel::handle(message);
  }
}

}  // namespace TillKeep
