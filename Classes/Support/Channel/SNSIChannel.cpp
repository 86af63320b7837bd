#include "Support/Channel/SNSIChannel.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/TKChannelKeys.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"

using engine2d::CCArray;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::SEL_CallFuncO;

namespace TillKeep {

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

void SNSIChannel::resetLogin(
    std::initializer_list<std::pair<const std::string, std::string>> labels) {
  m_logined = false;
  m_values = labels;
}
bool SNSIChannel::hasOrtherAddFriendMothed() { return true; }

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

int SNSIChannel::packageAmount(CCArray* packages, const std::string& productId) {
  if (packages == nullptr) return 0;
  for (unsigned int i = 0; i < packages->count(); ++i) {
    CCObject* element = packages->objectAtIndex(i);
    if (element == nullptr) break;
    auto* row = dynamic_cast<CCArray*>(element);
    if (row == nullptr || row->count() < 4) continue;
    auto* id = dynamic_cast<CCString*>(row->objectAtIndex(3));
    if (id == nullptr || productId != id->getCString()) continue;
    auto* amount = dynamic_cast<CCString*>(row->objectAtIndex(1));
    return amount ? amount->intValue() : 0;
  }
  return 0;
}

void SNSIChannel::handle(CCObject* message) {
  std::string kind, data;
  if (!readMessage(message, &kind, &data)) return;
  logMessage(kind, data);
  if (kind == "LOGIN") {
    postText("channelLoginSucc", data);
  } else if (kind == "PAY") {
    if (data == "FAIL") return;
    std::vector<std::string> parts;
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
    CommUtil::splitStr(data, ":", parts);
    if (parts.size() < 3) return;
    engine2d::CCLog("receiveMsg::::%s,%s", parts[0].c_str(), parts[1].c_str());
    reportCardPayment(parts[2], parts[1]);
  }
}

std::string SNSIChannel::signingGameuid() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player != nullptr && player->gameuid != 0) return CommUtil::int2String(player->gameuid);
  return TKNetDefault::getStringValueForKey("gameuid");
}

bool SNSIChannel::reportCardPayment(const std::string& tradeId, const std::string& amount) {
  std::string sign = TKChannelKeys::upaySign(signingGameuid(), tradeId, amount);
  if (sign.empty()) {
    engine2d::CCLog("UpayCmd: no key file, the payment is not reported");
    return false;
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("UpayCmd");
  command->add("tradeId", tradeId);
  command->add("points", amount);
  command->add("sign", sign);
  SNSPaymentReceiver* receiver = SNSPaymentReceiver::shared();
  command->setSuccessCallback(
      CCCallFuncO::create(receiver, callfuncO_selector(SNSPaymentReceiver::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(receiver, callfuncO_selector(SNSPaymentReceiver::onRefused), nullptr));
  command->doSend();
  return true;
}

int SNSIChannel::creditFromServerReply(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply ? reply->getResultData() : nullptr;
  if (data == nullptr) return 0;
  auto* kind = dynamic_cast<CCString*>(data->objectForKey("kind"));
  auto* credited = dynamic_cast<CCString*>(data->objectForKey("credited"));
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (kind == nullptr || credited == nullptr || player == nullptr) return 0;
  int amount = credited->intValue();
  if (amount <= 0) return 0;
  // updateCashAndCoin takes what is spent: a negative spend adds, without
  // the spending sound.
  if (kind->compare("coin") == 0) {
    player->updateCashAndCoin(0, -amount);
  } else if (kind->compare("points") == 0) {
    player->updateCashAndCoin(-amount, 0);
  } else {
    return 0;
  }
  return amount;
}

SNSPaymentReceiver* SNSPaymentReceiver::shared() {
  static SNSPaymentReceiver* s_receiver = new SNSPaymentReceiver();
  return s_receiver;
}

void SNSPaymentReceiver::onPaid(CCObject* result) {
  ++m_replies;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply ? reply->getResultData() : nullptr;
  auto* kind = data ? dynamic_cast<CCString*>(data->objectForKey("kind")) : nullptr;
  int amount = SNSIChannel::creditFromServerReply(result);
  auto* cash = data ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
  auto* coins = data ? dynamic_cast<CCString*>(data->objectForKey("coin")) : nullptr;
  if (cash != nullptr) m_serverCash = cash->intValue();
  if (coins != nullptr) m_serverCoins = coins->intValue();
  if (kind != nullptr && kind->compare("coin") == 0) {
    m_coins += amount;
  } else {
    m_cash += amount;
  }
  m_refusal.clear();
  auto* credited = data ? dynamic_cast<CCString*>(data->objectForKey("credited")) : nullptr;
  engine2d::CCLog("UpayCmd: the server credited %s %s (%d added to the player)",
                  credited ? credited->getCString() : "0", kind ? kind->getCString() : "", amount);
}

void SNSPaymentReceiver::onRefused(CCObject* result) {
  ++m_replies;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  m_refusal = reply ? reply->getMessage() : "no reply";
  if (m_refusal.empty()) m_refusal = "refused";
  engine2d::CCLog("UpayCmd: refused: %s", m_refusal.c_str());
}

}  // namespace TillKeep
