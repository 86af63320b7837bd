#pragma once
// The message boards' one link to the server ("user/Message"): polls every
// 60 seconds for new messages on the own board while the own farm is shown,
// fetches a whole board into the session's message list, sends and deletes
// messages. "MNewMsg" announces new messages, "MLeaveMsgLoaded" a fetched
// board.
//
// A send or delete shows at once in the session's list; a refused one is
// taken back (the record sent goes, the record deleted returns to its
// place), and a send's reply gives the record its id.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;

class TKMsgManager : public engine2d::CCObject {
 public:
  static TKMsgManager* shared();

  virtual int getNewMsgCnt() const { return m_newMsgCnt; }
  virtual void setNewMsgCnt(int count) { m_newMsgCnt = count; }

  /// Polls every 60 s from now on (again: only the interval is set again).
  void start();
  /// Ends the poll and clears the new-message count.
  void stop();
  /// True between start() and stop().
  bool isPolling() const { return m_polling; }

  /// The poll: asks for the messages written since the stored start time.
  void onGameTick(float dt);

  void getNewMsg(int starttime);
  void getMsg(int gameuid);
  /// Sends `msg` to the board of `gameuid` and appends it to the session's
  /// list; with `openBoard` the reply's id is kept and the profile dialog
  /// opens on its board tab.
  void sendMsg(const std::string& msg, bool isPrivate, int gameuid, bool openBoard);
  void delMsg(int id);

  /// A "user/Message" command of `type` for the board of `gameuid` (-1: the
  /// owner of the farm on screen).
  TKNetCommand* createMsgCommand(const std::string& type, int gameuid);

  void onGetNewMsgSuc(engine2d::CCObject* result);
  void onGetMsgSuc(engine2d::CCObject* result);
  void onSendMsgSuc(engine2d::CCObject* result);
  void onDelMsgSuc(engine2d::CCObject* result);

 private:
  TKMsgManager() = default;

  int m_newMsgCnt = 0;
  bool m_polling = false;
};

}  // namespace TillKeep
