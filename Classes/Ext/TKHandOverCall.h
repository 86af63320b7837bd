#pragma once
// A CCCallFuncND whose data is an object the caller retained for the
// callback. The call hands that reference over to the callback, which lets it
// go; an action that never makes its call (a flight cut short when its layer
// goes, a flight that never starts) lets go of it itself, so the data is not
// kept for ever. Each copy holds a reference of its own: a reward's callback
// is copied for each of its flights.

#include "engine2d.h"

namespace TillKeep {

class TKHandOverCall : public engine2d::CCCallFuncND {
 public:
  /// Adopts one reference to `data` (null: the callback gets null).
  static TKHandOverCall* create(engine2d::CCObject* target, engine2d::SEL_CallFuncND selector,
                                engine2d::CCObject* data);
  ~TKHandOverCall() override;

  engine2d::CCObject* copyWithZone(engine2d::CCZone* zone) override;
  /// Calls the callback with the data and hands its reference over; a
  /// second call passes null.
  void execute() override;

  /// True while the action still holds its reference.
  bool isHoldingData() const { return m_pData != nullptr; }
};

}  // namespace TillKeep
