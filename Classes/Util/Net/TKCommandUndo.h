#pragma once
// What one optimistic command changed on screen, carried by that command:
// its fail callback undoes exactly this command's change (a refusal, or a
// command dropped unsent), its success callback takes the reply's figures
// over the screen's guess. Each step runs at most once, and only one of the
// two ever runs.
//
//   TKCommandUndo* undo = TKCommandUndo::create();
//   undo->keep(view);                       // alive until the answer
//   undo->onRefused = [view, cash](TKNetResult*) { view->refund(cash); };
//   undo->onReply = [view, cash](TKNetResult* reply) { ... };
//   undo->attachTo(command);                // before command->doSend()

#include <functional>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;
class TKNetResult;

class TKCommandUndo : public engine2d::CCObject {
 public:
  using Step = std::function<void(TKNetResult*)>;

  static TKCommandUndo* create();
  ~TKCommandUndo() override;

  /// Keeps `object` (retained) until this record goes.
  void keep(engine2d::CCObject* object);
  /// Makes this record the command's success and fail callbacks.
  void attachTo(TKNetCommand* command);

  /// The callbacks' entries (the reply or failure as a TKNetResult).
  void reply(engine2d::CCObject* result);
  void refuse(engine2d::CCObject* result);

  /// True once the command was answered or dropped.
  bool isSettled() const { return m_settled; }

  Step onReply;
  Step onRefused;
  /// Runs when the record goes, answered or not (the command dropped
  /// without an answer), before it lets go of what it keeps.
  std::function<void()> onGone;

 private:
  std::vector<engine2d::CCObject*> m_kept;
  bool m_settled = false;
};

}  // namespace TillKeep
