#include "Support/Channel/SNSAndroidStoreChannel.h"

#include "Controller/TKGameController.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

std::string SNSAndroidStoreChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

void SNSAndroidStoreChannel::resetValues() {
  m_logined = false;
  m_values.clear();
  m_values["switchAccount"] = "切换账号";
}

void SNSAndroidStoreChannel::sendPayment(const char* store, const char* code,
                                         const std::string& orderId, const std::string& price,
                                         const std::string& amount,
                                         const std::string& productName, bool signedOrder,
                                         const char* payTag) {
  engine2d::CCLog("SNSAndroid%sChannel::::%s,%s,%s,%s", store, orderId.c_str(), price.c_str(),
                  amount.c_str(), productName.c_str());
  std::string priceText = channel::priceText(price);
  std::string extraInfo;
  if (!channel::extraInfo(orderId, amount, signedOrder, &extraInfo)) return;
  // The extraInfo names the order: it stays out of the log.
  engine2d::CCLog("%sPay productName:%s, point:%s", payTag != nullptr ? payTag : store,
                  productName.c_str(), priceText.c_str());
  channel::send(code, productName, priceText, extraInfo);
}

bool SNSAndroidStoreChannel::sessionUid(engine2d::CCObject* result, const char* key,
                                        std::string* uid) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) {
    engine2d::CCLog("onSessionCmd::::result null");
    return false;
  }
  if (!channel::replyText(result, key, uid)) {
    engine2d::CCLog("onSessionCmd::::data null");
    return false;
  }
  engine2d::CCLog("onSessionCmd::::uid%s", uid->c_str());
  return true;
}

void SNSAndroidStoreChannel::reloginAs(const std::string& uid) {
  std::string channelUid = TKUtilies::getMetaDataValue("SNS_CHANNEL") + uid;
  TKGlobalData::shared()->userId = channelUid;
  TKNetDefault::setStringValueForKey("uid", channelUid);
  TKGameController::shared()->relogin(true);
}

}  // namespace TillKeep
