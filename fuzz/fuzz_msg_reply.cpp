// The message board's readers of the game server's answers: a fetched
// board ("msgs" and "albumPlayers") into the session's message list, the
// poll's count of new messages and a send's confirmation; then the board's
// cells drawn over whatever records came. Any reply text, turned into
// dictionaries by the reply converter, is handed to them as a command's
// result: the count never falls, the start time moves, and a record of any
// shape (not a dictionary, numbers for texts, a lone "Present:") draws
// without harm.

#include <cstddef>
#include <cstdint>

#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Model/TKGameSession.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/LeaveMsg/TKMsgCell.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using TillKeep::TKMsgManager;

namespace {

void read(CCDictionary* data) {
  TKMsgManager* msgs = TKMsgManager::shared();
  // As the sender hands a command's result over: {"data": <the reply's data>}.
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  TillKeep::TKNetResult* reply = TillKeep::TKNetResult::create(0, result);

  const int before = msgs->getNewMsgCnt();
  TillKeep::TKStaticData::shared()->setNewMsgStartTime(0);
  msgs->onGetNewMsgSuc(reply);
  if (msgs->getNewMsgCnt() < before) __builtin_trap();
  if (TillKeep::TKStaticData::shared()->getNewMsgStartTime() == 0) __builtin_trap();

  msgs->onGetMsgSuc(reply);
  msgs->onSendMsgSuc(reply);
  TillKeep::TKSettingLayer* board = TillKeep::TKSettingLayer::shared();
  if (board == nullptr) return;
  board->refreshMsg();
  engine2d::CCArray* list = board->getMsgArray();
  const unsigned int rows = list != nullptr ? list->count() : 0;
  for (unsigned int i = 0; i < rows && i < 6; ++i) {
    TillKeep::TKMsgCell* cell = TillKeep::TKMsgCell::create();
    if (cell != nullptr) cell->drawCell(static_cast<int>(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  fuzzkit::useHeadlessGL();
  fuzzkit::useScratchWritablePath();
  int answer = fuzzkit::readReply(data, size, read);
  TKMsgManager::shared()->setNewMsgCnt(0);
  if (TillKeep::TKGameSession* s = TillKeep::TKGameObjectManager::shared()->getSession()) {
    s->clearMsg();
  }
  if (TillKeep::TKSettingLayer* board = TillKeep::TKSettingLayer::shared()) board->refreshMsg();
  return answer;
}
