#pragma once
// The visitor-order dialog: what the order visitor asks for and pays, with
// the buttons to deliver and to refuse.

#include "engine2d.h"

namespace TillKeep {

class TKIsoPlayerNpc;

class TKNpcOrderLayer : public engine2d::CCObject {
 public:
  static TKNpcOrderLayer* shared();
  /// Opens the dialog for the visitor.
  virtual void show(TKIsoPlayerNpc* npc);
};

}  // namespace TillKeep
