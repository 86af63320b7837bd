/*
 * Routes account and payment calls to the store bridge. The SysUtilies entry points reach the
 * shared QuellanManager, which opens the bridge's user view or account setup, and login tokens
 * pass through SysUtilies::tokenToUID to SNSQuellanChannel::getUid. TKPay::purchase records the
 * pay string on the manager, fetches the payment key and opens the bridge's payment sheet. When
 * "QX_NOTIFICATION" arrives, payResult only logs that recorded string.
 */
#include "Support/Channel/QuellanManager.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Pay/TKPay.h"
#include "Support/Channel/SNSQuellanChannel.h"
#include "Support/Channel/TKChannelKeys.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Support/SysUtilies.h"
#include "Util/Conf/TKStaticData.h"

using engine2d::CCObject;
using TillKeep::QuellanManager;
using TillKeep::TKStoreBridge;

namespace TillKeep {

// The manager is built on the first call, and the observer is added only then, so it is registered
// exactly once and never removed.
QuellanManager* QuellanManager::sharedInstance() {
  static QuellanManager* s_manager = nullptr;
  if (s_manager == nullptr) {
    s_manager = new QuellanManager();
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        s_manager, callfuncO_selector(QuellanManager::payResult), "QX_NOTIFICATION", nullptr);
  }
  return s_manager;
}

void QuellanManager::login() { TKStoreBridge::current()->showUserView(); }

void QuellanManager::switchCount() { TKStoreBridge::current()->setUpUser(); }

void QuellanManager::onQuickLoginFinished(const std::string& token) {
  SysUtilies::tokenToUID(token);
}

void QuellanManager::onLoginFinished(const std::string& token) { SysUtilies::tokenToUID(token); }

void QuellanManager::onLogout() { TKStoreBridge::current()->showUserView(); }

// The notification object is ignored; only the pay string stored by the last purchase is logged.
void QuellanManager::payResult(CCObject*) {
  engine2d::CCLog("QX_NOTIFICATION: the payment sheet of %s returned", m_payString.c_str());
}

}  // namespace TillKeep

void SysUtilies::LoginQuellan() { QuellanManager::sharedInstance()->login(); }

void SysUtilies::switchCount() { QuellanManager::sharedInstance()->switchCount(); }

void SysUtilies::tokenToUID(const std::string& token) {
  TillKeep::SNSQuellanChannel::shared()->getUid(token);
}

// amount is unused. Null order, fee or subject arguments become empty strings, and the pay string
// is stored before the sheet opens so payResult can log it.
void TKPay::purchase(const char* payString, const char* fee, const char* subject, int amount,
                     const char* order) {
  (void)amount;
  QuellanManager::sharedInstance()->setPaystr(payString ? payString : "");
  std::string payKey;
  TillKeep::TKChannelKeys::storePaymentKey(&payKey);
  TKStoreBridge::current()->showPaymentSheet(
      order ? order : "", fee ? fee : "",
      TillKeep::TKStaticData::shared()->stringFromKey("store_game_id"), "", subject ? subject : "",
      payKey, "com.vornlabs.tillkeepquellan");
}
