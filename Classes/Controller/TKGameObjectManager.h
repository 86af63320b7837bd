#pragma once
// The process-wide holder of the own player and the game session.

#include "engine2d.h"

namespace TillKeep {

class TKPlayer;
class TKGameSession;

class TKGameObjectManager : public engine2d::CCObject {
 public:
  /// Made on first use with one new player and one new session.
  static TKGameObjectManager* shared();

  /// The player of the running game (never a visited friend).
  virtual TKPlayer* getActivePlayer();
  virtual TKGameSession* getSession();
  /// Replaces the player and the session with new empty ones (relogin).
  void reset();
};

}  // namespace TillKeep
