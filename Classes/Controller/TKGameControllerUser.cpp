// The push token, the user data of the own farm and the pet messages of the
// animal house.

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKLocalNotification.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// The fields of a pet message entry: time, sender, three animal values, then
// optionally a name and a level.
const size_t kPetMessageFields = 5;

// Empty parts are kept. For example, "a,,b" gives {"a", "", "b"}, and an empty text gives {""}, so
// the result always has at least one element.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

// `tokenSent` makes this run once per controller, whether it is reached directly from login or
// from the IOSTOKENGET notification. The observer is removed each time so the notification does
// not call it again.
void TKGameController::onSendToken(CCObject*) {
  if (tokenSent) return;
  tokenSent = true;
  TKGlobalData* global = TKGlobalData::shared();
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand("UpdateToken");
    command->add("token", TKLocalNotification::shared()->getPushServiceNotifyToken());
    command->add("os", TKGlobalData::getPlatform());
    command->add("snsname", "");
    command->add("ChannelId", global->channelId);
    command->add("GameVersion", global->versionName);
    command->add("local", global->locale);
    command->add("language", TKStaticData::shared()->getLanguage());
    command->add("OS_VERSION", global->osVersion);
    command->add("PRODUCT_BRAND", global->manufacturer);
    command->add("PRODUCT_NAME", global->model);
    command->add("payIcon", SNSPlatform::shared()->getPayIcon());
    command->doSend();
  }
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(
      this, "IOSTOKENGET");
}

// Asked only for the own farm: nothing is sent while m_neighbor is set. Only a success callback is
// set.
void TKGameController::_doLoadUserData() {
  if (m_neighbor != nullptr) return;
  // A farm shown before any login (tools, tests) has no user data to ask for.
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr || player->gameuid == 0) return;
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand("LoadUserData");
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        this, callfuncO_selector(TKGameController::_doLoadUserDataSucc), nullptr));
    command->doSend();
  }
}

// A thief message updates the controller and then posts UPDATEPLAYERACOUNT so listeners refresh.
// Album players are added to the session like those from the load-game answer.
void TKGameController::_doLoadUserDataSucc(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult == nullptr ? nullptr : netResult->getResultData();
  if (data == nullptr) return;
  if (auto* thief = dynamic_cast<CCDictionary*>(data->objectForKey("thiefMessage"))) {
    setthiefmessage(thief);
    NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  }
  if (auto* album = dynamic_cast<CCDictionary*>(data->objectForKey("albumPlayers"))) {
    TKGameObjectManager::shared()->getSession()->addAlbumPlayer(album);
  }
}

// Replaces every stored message with this one key, or leaves none when `message` is null, then
// rebuilds the message array from it. getPetMessage returns the array retained, so the release
// here balances that retain.
void TKGameController::setPetMessage(int key, CCString* message) {
  petMessageDic->removeAllObjects();
  if (message != nullptr) petMessageDic->setObject(message, key);
  if (m_petMessageArr != nullptr) m_petMessageArr->removeAllObjects();
  CCArray* messages = getPetMessage();
  setPetMessageArr(messages);
  messages->release();
}

// Entries are ':'-separated fields inside ','-separated lists. Entries from the same sender (field
// 1) merge into one record whose count grows, keeping the first entry's time and animals. For
// example, "t1:42:a:b:c,t2:42:d:e:f" gives one record for 42 with time t1 and count 2. The caller
// must release the returned array.
CCArray* TKGameController::getPetMessage() {
  CCArray* records = CCArray::create();
  records->retain();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(petMessageDic, element) {
    auto* text = dynamic_cast<CCString*>(element->getObject());
    if (text == nullptr) continue;
    for (const std::string& entry : split(text->getCString(), ',')) {
      std::vector<std::string> fields = split(entry, ':');
      // An entry too short to name its sender and animals is skipped.
      if (fields.size() < kPetMessageFields) continue;
      CCDictionary* found = nullptr;
      for (unsigned int i = 0; i < records->count() && found == nullptr; ++i) {
        auto* record = static_cast<CCDictionary*>(records->objectAtIndex(i));
        if (fields[1] == record->valueForKey("gameuid")->getCString()) found = record;
      }
      if (found != nullptr) {
        const int count = found->valueForKey("count")->intValue() + 1;
        found->setObject(CCString::createWithFormat("%d", count), "count");
        continue;
      }
      CCDictionary* record = CCDictionary::create();
      record->setObject(CCString::create(fields[0]), "time");
      record->setObject(CCString::create(fields[1]), "gameuid");
      record->setObject(CCString::create(fields[2]), "fyanimal");
      record->setObject(CCString::create(fields[3]), "manimal");
      record->setObject(CCString::create(fields[4]), "fbanimal");
      // Name and level are set only when the entry has them, so readers must allow for their
      // absence.
      if (fields.size() >= 6) record->setObject(CCString::create(fields[5]), "name");
      if (fields.size() >= 7) record->setObject(CCString::create(fields[6]), "level");
      record->setObject(CCString::create("animalmessage"), "type");
      record->setObject(CCString::create("1"), "count");
      records->addObject(record);
    }
  }
  return records;
}

}  // namespace TillKeep
