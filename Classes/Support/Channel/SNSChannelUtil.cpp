/*
 * Gathers the free helpers the adapters share: sending codes to the native SDK, formatting prices,
 * building the extraInfo text, sending server commands with callbacks and reading server replies.
 * The reply readers accept any object and treat only a TKNetResult with data as a reply, so a
 * callback can pass its argument straight through.
 */
#include "Support/Channel/SNSChannelUtil.h"

#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"

using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {
namespace channel {

void send(const std::string& code, const std::string& a, const std::string& b,
          const std::string& c) {
  TKUtilies::sendMessage0(code, a, b, c);
}

std::string priceText(const std::string& hundredths) {
  // atof gives 0 for text that is not a number, so such a price becomes 0.
  float value = static_cast<float>(std::atof(hundredths.c_str()));
  return CommUtil::float2String(value / 100.0f);
}

std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> parts;
  CommUtil::splitStr(text, separator, parts);
  return parts;
}

bool extraInfo(const std::string& orderId, const std::string& amount, bool withOrderId,
               std::string* out) {
  // The order id must be "kind_rest"; e.g. "coin_12" with amount "5" gives
  // "<uid>:<gameuid>:coin:5", followed by ":coin_12" when withOrderId is true.
  std::vector<std::string> parts = split(orderId, "_");
  if (parts.size() < 2) return false;
  engine2d::CCLog("strOrderId::::%s,%s", parts[0].c_str(), parts[1].c_str());
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  std::string text = TKNetDefault::getStringValueForKey("uid") + ":" +
                     CommUtil::int2String(player ? player->gameuid : 0);
  if (parts[0] == "coin") {
    text += ":coin:";
  } else if (parts[0] == "cash") {
    text += ":points:";
  }
  text += amount;
  if (withOrderId) text += ":" + orderId;
  *out = text;
  return true;
}

void showAddFriendDialog() {
  TKPopupManager::shared()->showPopup(TKAddFriendLayer::shared(), true, nullptr, nullptr, true);
}

void sendCommand(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& params, CCObject* target,
                 engine2d::SEL_CallFuncO selector, engine2d::SEL_CallFuncO failSelector) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand(name);
  for (const auto& p : params) command->add(p.first, p.second);
  // The success callback is always set; a fail callback is set only when a fail selector is given.
  command->setSuccessCallback(CCCallFuncO::create(target, selector, nullptr));
  if (failSelector != nullptr) {
    command->setFailCallback(CCCallFuncO::create(target, failSelector, nullptr));
  }
  command->doSend();
}

void storePaid(const std::string& data) {
  // Payment data is only logged here; nothing is credited, whatever the data holds.
  if (data == "FAIL") return;
  std::vector<std::string> parts = split(data, ":");
  if (parts.size() < 2) return;
  engine2d::CCLog("receiveMsg::::%s,%s (credited by the server's reply only)", parts[0].c_str(),
                  parts[1].c_str());
}

bool hasReplyData(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  return reply != nullptr && reply->getResultData() != nullptr;
}

bool replyText(CCObject* result, const char* key, std::string* out) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply ? reply->getResultData() : nullptr;
  // A key whose value is not a string counts as missing, and out is left untouched on every
  // failure.
  auto* text = data ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  if (text == nullptr) return false;
  *out = text->getCString();
  return true;
}

}  // namespace channel
}  // namespace TillKeep
