#pragma once
// Shows the item tip inside a given node at a tapped point, keeps it on
// screen and hides it. Every parent node keeps its own tip (tag 999),
// created on the first tap inside it and reused afterwards.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKItemTipNode;

class TKItemTipController : public engine2d::CCObject {
 public:
  static TKItemTipController* shared();

  /// Shows the tip of the item (`itemIdText`, decimal) inside `parent` at
  /// `worldPoint`; nothing for a null parent.
  void addItemTip(engine2d::CCNode* parent, engine2d::CCPoint worldPoint, std::string itemIdText,
                  bool go);
  /// Moves the tip below the point when it would leave the top of the
  /// screen (below-right when below-left would leave it on the left).
  void adjustNodePosition(TKItemTipNode* tip);
  /// Hides the tip of `parent`, when it has one.
  void disableItemTip(engine2d::CCNode* parent);
  /// Hides the tip shown last.
  void disableItemTip();

  TKItemTipNode* getCurrentTip() const { return m_currentTip; }

 private:
  TKItemTipController() = default;
  /// The tip shown or created last; kept by its parent, not by the
  /// controller (a tip goes with the dialog that showed it).
  TKItemTipNode* m_currentTip = nullptr;
  friend class TKItemTipNode;
  /// A tip is going away: forget it when it is the current one.
  static void forget(TKItemTipNode* tip);
  static TKItemTipController* s_shared;
};

}  // namespace TillKeep
