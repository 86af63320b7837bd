#include "Support/Channel/SNSQuellanChannel.h"

#include <curl/curl.h>

#include "Support/Channel/SNSChannelUtil.h"
#include "Support/SysUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::extension::CCHttpClient;
using engine2d::extension::CCHttpRequest;
using engine2d::extension::CCHttpResponse;

namespace TillKeep {

namespace {

// Form encoding of the token: letters, digits and "-._~" stay, every other
// byte is %XX, so no token can add a field to the form.
std::string formEncode(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (escaped == nullptr) return "";
  std::string out = escaped;
  curl_free(escaped);
  return out;
}

}  // namespace

SNSQuellanChannel* SNSQuellanChannel::shared() {
  static SNSQuellanChannel* s_adapter = new SNSQuellanChannel();
  return s_adapter;
}

bool SNSQuellanChannel::init() {
  resetLogin({{"addWanYou", "添加好友"}, {"switchAccount", "个人中心"}});
  // The platform's start: the next login found is the first one again.
  m_firstLogin = true;
  return true;
}

void SNSQuellanChannel::login() { SysUtilies::LoginQuellan(); }

void SNSQuellanChannel::buy(std::string orderId, std::string price, std::string,
                            std::string productName) {
  channel::send("3502", orderId, channel::priceText(price), productName);
}

void SNSQuellanChannel::inviteFriend() {}
void SNSQuellanChannel::uploadScore(int) {}
void SNSQuellanChannel::getChannalGameFriend() {}
void SNSQuellanChannel::addWanyouFriend() { channel::showAddFriendDialog(); }
void SNSQuellanChannel::switchChannalAccount() { SysUtilies::switchCount(); }
std::string SNSQuellanChannel::getPayIcon() { return "rmb"; }
bool SNSQuellanChannel::isGoogleOrIosChannal() { return false; }
bool SNSQuellanChannel::isChannelLogout() { return true; }
bool SNSQuellanChannel::hasOrtherAddFriendMothed() { return false; }

void SNSQuellanChannel::handle(CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    if (data == "FAIL") {
      channel::send("3501");
      return;
    }
    postText("channelLoginSucc", data);
  } else {
    SNSIChannel::handle(message);
  }
}

void SNSQuellanChannel::getUid(const std::string& token) {
  std::string base = TKStaticData::shared()->stringFromKey("quellan_login_url");
  if (base.empty()) {
    engine2d::CCLog("SNSQuellanChannel: no login service in the settings");
    return;
  }
  std::string url = base + "/latest/sns/quellan/login.php";
  std::string body = "tokenKey=" + formEncode(token);
  CCHttpRequest* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpPost);
  request->setUrl(url.c_str());
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  request->setTag("login1");
  request->setResponseCallback(this, httpresponse_selector(SNSQuellanChannel::getUidCallBack));
  CCHttpClient::getInstance()->send(request);
  request->release();
}

void SNSQuellanChannel::getUidCallBack(CCHttpClient*, CCHttpResponse* response) {
  if (response == nullptr || !response->isSucceed()) return;
  CCDictionary* reply = TKNetController::shared()->parseResponseData(response->getResponseData());
  auto* data = reply ? dynamic_cast<CCDictionary*>(reply->objectForKey("data")) : nullptr;
  auto* guid = data ? dynamic_cast<CCString*>(data->objectForKey("guid")) : nullptr;
  std::string id = guid ? guid->getCString() : "";
  CC_SAFE_RELEASE(reply);
  if (guid == nullptr) return;
  if (m_firstLogin) {
    m_firstLogin = false;
    postText("channelLoginSucc", id);
  } else {
    postText("switchAccountSucc", id);
  }
}

}  // namespace TillKeep
