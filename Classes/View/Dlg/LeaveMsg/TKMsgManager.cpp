/*
 * Handles message-board traffic through a singleton that builds "user/Message" commands of types
 * getNew, get, send and del for a target uid. While started, it polls getNew every 60 seconds from
 * a stored start time and counts new messages, posting "MNewMsg" when there are any. get loads a
 * board into the session and posts "MLeaveMsgLoaded". send and del change the session's message
 * array before the reply arrives, and each attaches an undo that reverses the change if the server
 * refuses it. The profile board draws from that same array.
 */
#include "View/Dlg/LeaveMsg/TKMsgManager.h"

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Setting/TKSettingLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The interval between polls for new messages, in seconds.
constexpr float kPollSeconds = 60.0f;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void post(const char* name) {
  // The notification carries no object.
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

// The reply's data dictionary, or null when the result is no reply.
CCDictionary* replyData(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  return reply != nullptr ? reply->getResultData() : nullptr;
}

}  // namespace

TKMsgManager* TKMsgManager::shared() {
  // Created on the first call and never deleted.
  static TKMsgManager* s_instance = new TKMsgManager();
  return s_instance;
}

void TKMsgManager::start() {
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKMsgManager::onGameTick), this, kPollSeconds, false);
  // m_polling only records the state; stop clears it.
  m_polling = true;
}

void TKMsgManager::stop() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKMsgManager::onGameTick), this);
  m_polling = false;
  // Stopping also resets the new-message count.
  m_newMsgCnt = 0;
}

// Asks for messages since the stored start time, which each getNew reply moves forward.
void TKMsgManager::onGameTick(float) { getNewMsg(TKStaticData::shared()->getNewMsgStartTime()); }

TKNetCommand* TKMsgManager::createMsgCommand(const std::string& type, int gameuid) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return nullptr;
  command->setCommand("user/Message");
  command->add("type", type);
  // A uid of -1 means the session user, or 0 when there is no session.
  if (gameuid == -1) {
    TKGameSession* game = session();
    gameuid = game != nullptr ? game->getUserGameUid() : 0;
  }
  command->add("gameuid", gameuid);
  return command;
}

void TKMsgManager::getNewMsg(int starttime) {
  TKNetCommand* command = createMsgCommand("getNew", -1);
  if (command == nullptr) return;
  command->add("starttime", starttime);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKMsgManager::onGetNewMsgSuc), nullptr));
  command->doSend();
}

void TKMsgManager::getMsg(int gameuid) {
  TKNetCommand* command = createMsgCommand("get", gameuid);
  if (command == nullptr) return;
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKMsgManager::onGetMsgSuc), nullptr));
  command->doSend();
}

void TKMsgManager::sendMsg(const std::string& msg, bool isPrivate, int gameuid, bool openBoard) {
  TKNetCommand* command = createMsgCommand("send", gameuid);
  if (command == nullptr) return;
  command->add("msg", msg);
  // The private flag is sent as a bool.
  command->add("private", isPrivate);

  // The record this send appends: a refusal takes exactly it away again,
  // the reply gives exactly it the server's id.
  TKGameSession* game = session();
  CCArray* list = game != nullptr ? game->getMsgArray() : nullptr;
  // The count before the local append shows whether addPlayerMessage actually added a record.
  const unsigned int before = list != nullptr ? list->count() : 0;
  if (game != nullptr) game->addPlayerMessage(msg, isPrivate);
  CCDictionary* record = nullptr;
  if (list != nullptr && list->count() > before) {
    // The appended record is the last one; when nothing was added, record stays null and the undo
    // callbacks do nothing to the list.
    record = dynamic_cast<CCDictionary*>(list->lastObject());
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(record);
  undo->keep(list);
  // On a reply, the server's id is copied into the appended record as a string, so a later delete
  // can find it.
  undo->onReply = [record](TKNetResult* result) {
    CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
    CCObject* id = data != nullptr ? data->objectForKey("id") : nullptr;
    if (record != nullptr && id != nullptr) {
      record->setObject(CCString::create(data->valueForKey("id")->getCString()), "id");
    }
  };
  // A refusal removes only the record this send appended.
  undo->onRefused = [record, list](TKNetResult*) {
    if (record != nullptr && list != nullptr) list->removeObject(record, true);
  };
  undo->attachTo(command);
  command->doSend();

  // Optionally opens the board on tab 3 right after sending.
  if (openBoard) {
    if (TKSettingLayer* dialog = TKSettingLayer::shared()) {
      TKPopupManager::shared()->showPopup(dialog->setTabIndex(3), false, nullptr, nullptr, true);
    }
  }
}

void TKMsgManager::delMsg(int id) {
  TKNetCommand* command = createMsgCommand("del", -1);
  if (command == nullptr) return;
  command->add("id", id);

  // The record this delete takes out, and its place, to put it back on a
  // refusal.
  TKGameSession* game = session();
  CCArray* list = game != nullptr ? game->getMsgArray() : nullptr;
  CCDictionary* record = nullptr;
  unsigned int index = 0;
  // Finds the first record whose "id" is equal to id as an integer.
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* message = dynamic_cast<CCDictionary*>(list->objectAtIndex(i));
    if (message != nullptr && message->valueForKey("id")->intValue() == id) {
      record = message;
      index = i;
      break;
    }
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(record);
  undo->keep(list);
  undo->onReply = [this](TKNetResult* result) { onDelMsgSuc(result); };
  undo->onRefused = [record, list, index](TKNetResult*) {
    // Puts the record back at its old index, or at the end if the list is now shorter. Nothing
    // happens if the record was not found or is already back.
    if (record == nullptr || list == nullptr || list->containsObject(record)) return;
    list->insertObject(record, index < list->count() ? index : list->count());
  };
  undo->attachTo(command);
  command->doSend();
  // The record leaves the list only after the command is sent; with no match, only the request
  // goes out.
  if (record != nullptr) list->removeObject(record, true);
}

void TKMsgManager::onGetNewMsgSuc(CCObject* result) {
  // The start time moves to now before the result is checked, so the next poll asks from now even
  // when this reply is unusable.
  TKStaticData::shared()->setNewMsgStartTime(CommUtil::getCurrentTime());
  if (dynamic_cast<TKNetResult*>(result) == nullptr) return;
  CCDictionary* data = replyData(result);
  // The count grows across polls and resets only in stop. Once it reaches 1, every later poll
  // posts "MNewMsg".
  if (data != nullptr && data->count() > 0) m_newMsgCnt += static_cast<int>(data->count());
  if (m_newMsgCnt >= 1) post("MNewMsg");
}

void TKMsgManager::onGetMsgSuc(CCObject* result) {
  if (dynamic_cast<TKNetResult*>(result) == nullptr) return;
  CCDictionary* data = replyData(result);
  TKGameSession* game = session();
  // An empty reply leaves the session's messages as they were.
  if (data != nullptr && data->count() > 0 && game != nullptr) game->onInitPlayerMessage(data);
  // Posted even when nothing was loaded, so listeners can stop waiting.
  post("MLeaveMsgLoaded");
}

void TKMsgManager::onSendMsgSuc(CCObject* result) {
  CCDictionary* data = replyData(result);
  TKGameSession* game = session();
  // The session is updated only when both the reply data and the session exist.
  if (data != nullptr && game != nullptr) game->updatePlayerMessage(data);
}

// The refusal path is handled by the undo attached in delMsg.
void TKMsgManager::onDelMsgSuc(CCObject*) {}

}  // namespace TillKeep
