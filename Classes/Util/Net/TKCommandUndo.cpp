/*
 * Binds undo and reply steps to a network command's callbacks, and keeps the objects they use
 * alive until the record is destroyed. m_settled lets the first of reply or refuse win and makes
 * every later call do nothing.
 */
#include "Util/Net/TKCommandUndo.h"

#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

using engine2d::CCCallFuncO;
using engine2d::CCObject;

TKCommandUndo* TKCommandUndo::create() {
  auto* undo = new TKCommandUndo();
  undo->autorelease();
  return undo;
}

TKCommandUndo::~TKCommandUndo() {
  if (onGone) onGone();
  for (CCObject* object : m_kept) object->release();
}

void TKCommandUndo::keep(CCObject* object) {
  if (object == nullptr) return;
  object->retain();
  m_kept.push_back(object);
}

void TKCommandUndo::attachTo(TKNetCommand* command) {
  if (command == nullptr) return;
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKCommandUndo::reply), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKCommandUndo::refuse), nullptr));
}

void TKCommandUndo::reply(CCObject* result) {
  // A second answer, such as a fail after a success, returns here without running any step.
  if (m_settled) return;
  m_settled = true;
  retain();  // a step may drop the command holding this record
  if (onReply) onReply(dynamic_cast<TKNetResult*>(result));
  release();
}

void TKCommandUndo::refuse(CCObject* result) {
  if (m_settled) return;
  m_settled = true;
  // Same guard as in reply: the record must outlive onRefused even if that step drops the command
  // holding it.
  retain();
  if (onRefused) onRefused(dynamic_cast<TKNetResult*>(result));
  release();
}

}  // namespace TillKeep
