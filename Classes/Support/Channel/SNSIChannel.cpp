/*
 * Gives every store operation a default and turns native channel messages into engine
 * notifications or card-payment reports. Subclasses call resetLogin from init to clear the login
 * flag and set their labels. handle parses a two-text array with readMessage and dispatches on its
 * kind. A UPAY message reaches the server through SNSPaymentReport, whose answer reaches
 * SNSPaymentReceiver. That receiver copies the server's balances onto the active player with
 * applyServerBalances and keeps the last outcome.
 */
#include "Support/Channel/SNSIChannel.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Support/Channel/SNSPaymentReport.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::SEL_CallFuncO;

namespace TillKeep {

// Subclasses that override init and call resetLogin start logged out instead.
bool SNSIChannel::init() {
  m_logined = true;
  return true;
}

void SNSIChannel::getProductInfo(CCObject*, SEL_CallFuncO) {}
void SNSIChannel::checkAppUpdate(CCObject*, SEL_CallFuncO) {}
void SNSIChannel::login() { m_logined = true; }
void SNSIChannel::buy(std::string, std::string, std::string, std::string) {}
void SNSIChannel::buySMS(std::string, std::string, std::string) {}
void SNSIChannel::buyVip(int, CCObject*, SEL_CallFuncO) {}
void SNSIChannel::inviteFriend() {}
void SNSIChannel::addWanyouFriend() {}
void SNSIChannel::uploadScore(int) {}
std::string SNSIChannel::getNickName(std::string) { return ""; }
void SNSIChannel::getChannalGameFriend() {}
void SNSIChannel::switchChannalAccount() {}
std::string SNSIChannel::getPayIcon() { return "dollar"; }
bool SNSIChannel::isGoogleOrIosChannal() { return true; }
bool SNSIChannel::isChannelLogout() { return false; }
std::string SNSIChannel::getValueForKey(std::string key) {
  auto it = m_values.find(key);
  return it != m_values.end() ? it->second : "";
}

// The whole label map is replaced, so labels from an earlier call are dropped; the default empty
// list leaves no labels at all.
void SNSIChannel::resetLogin(
    std::initializer_list<std::pair<const std::string, std::string>> labels) {
  m_logined = false;
  m_values = labels;
}
bool SNSIChannel::hasOrtherAddFriendMothed() { return true; }

// On failure `kind` and `data` are left as they were, so callers must not read them.
bool SNSIChannel::readMessage(CCObject* message, std::string* kind, std::string* data) {
  auto* array = dynamic_cast<CCArray*>(message);
  if (array == nullptr || array->count() != 2) return false;
  auto* k = dynamic_cast<CCString*>(array->objectAtIndex(0));
  auto* d = dynamic_cast<CCString*>(array->objectAtIndex(1));
  if (k == nullptr || d == nullptr) return false;
  *kind = k->getCString();
  *data = d->getCString();
  return true;
}

void SNSIChannel::logMessage(const std::string& kind, const std::string& data) {
  // Login data may be a store token and payment data holds order keys: the
  // log shows the kind and the size only.
  engine2d::CCLog("receiveMsg::::%s:::::(%zu bytes)", kind.c_str(), data.size());
}

void SNSIChannel::postText(const char* name, const std::string& data) {
  NotifyUtil::shared()->postNotification(name, CCString::create(data));
}

// Any message readMessage rejects is dropped before logging; unknown kinds are logged and then
// ignored.
void SNSIChannel::handle(CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    // The text is posted as it came, including "FAIL".
    postText("channelLoginSucc", data);
  } else if (kind == "PAY") {
    if (data == "FAIL") return;
    std::vector<std::string> parts;
    // Splitting on "_" must give at least two parts: "coin_123" passes with parts[0] "coin", while
    // "coin" alone is dropped without a log.
    CommUtil::splitStr(data, "_", parts);
    if (parts.size() < 2) return;
    // The store's word is not a payment: what the purchase gave the player
    // came with the game server's reply to the payment report.
    engine2d::CCLog("receiveMsg::::PAY %s package %s: credited by the server's reply only",
                    parts[0].c_str(), data.c_str());
  } else if (kind == "SWITCHACCOUNT") {
    postText("switchAccountSucc", data);
  } else if (kind == "UPAY") {
    if (data == "FAIL") return;
    std::vector<std::string> parts;
    // "coin:600:T1" gives kind "coin", amount "600" and trade id "T1", reported as
    // reportCardPayment("T1", "600"); parts after the third are ignored, and fewer than three drop
    // the message.
    CommUtil::splitStr(data, ":", parts);
    if (parts.size() < 3) return;
    engine2d::CCLog("receiveMsg::::%s,%s", parts[0].c_str(), parts[1].c_str());
    reportCardPayment(parts[2], parts[1]);
  }
}

// A gameuid of 0 counts as not yet known, so the stored session value is used instead.
std::string SNSIChannel::signingGameuid() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player != nullptr && player->gameuid != 0) return CommUtil::int2String(player->gameuid);
  return TKNetDefault::getStringValueForKey("gameuid");
}

// True means only that the report went out; the credit, if any, comes later through
// SNSPaymentReceiver.
bool SNSIChannel::reportCardPayment(const std::string& tradeId, const std::string& amount) {
  return SNSPaymentReport::send(tradeId, amount, nullptr, nullptr) != nullptr;
}

bool SNSIChannel::applyServerBalances(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply ? reply->getResultData() : nullptr;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (data == nullptr || player == nullptr) return false;
  auto* cash = dynamic_cast<CCString*>(data->objectForKey("points"));
  auto* coins = dynamic_cast<CCString*>(data->objectForKey("coin"));
  if (cash == nullptr && coins == nullptr) return false;
  // The server's figures replace what the player had on screen.
  if (cash != nullptr) player->updatePlayerData("points", cash->intValue() - player->points);
  if (coins != nullptr) player->updatePlayerData("coin", coins->intValue() - player->coin);
  return true;
}

// Created on first use and never deleted.
SNSPaymentReceiver* SNSPaymentReceiver::shared() {
  static SNSPaymentReceiver* s_receiver = new SNSPaymentReceiver();
  return s_receiver;
}

// Every answer counts as a reply, even one without balances or with no active player.
void SNSPaymentReceiver::onPaid(CCObject* result) {
  ++m_replies;
  SNSIChannel::applyServerBalances(result);
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply ? reply->getResultData() : nullptr;
  auto* cash = data ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
  auto* coins = data ? dynamic_cast<CCString*>(data->objectForKey("coin")) : nullptr;
  // Only keys present in the reply overwrite the recorded figures, so a reply with coins alone
  // keeps the earlier cash (or -1).
  if (cash != nullptr) m_serverCash = cash->intValue();
  if (coins != nullptr) m_serverCoins = coins->intValue();
  // A store-priced VIP card: the server's new VIP record.
  if (data != nullptr && data->objectForKey("vip_card") != nullptr) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    if (session != nullptr && session->vip != nullptr) session->vip->updateDataBase(result);
  }
  m_refusal.clear();
  engine2d::CCLog("UpayCmd: the server credited the order: cash %d, coins %d now", m_serverCash,
                  m_serverCoins);
}

// An empty reason is stored as "refused", so lastRefusal is never empty after a refusal.
void SNSPaymentReceiver::onRefused(const std::string& why) {
  ++m_replies;
  m_refusal = why.empty() ? "refused" : why;
  engine2d::CCLog("UpayCmd: not credited: %s", m_refusal.c_str());
}

}  // namespace TillKeep
