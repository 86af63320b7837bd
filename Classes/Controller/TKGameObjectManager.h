#pragma once
// The process-wide holder of the own player and the game session. A relogin
// replaces both with new empty ones; a visited friend's player is never the
// active player (the game controller holds it as the neighbour).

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
  /// Stores the pointer as given, without retaining or releasing.
  virtual void setActivePlayer(TKPlayer* player);
  virtual TKGameSession* getSession();
  /// Stores the pointer as given, without retaining or releasing.
  virtual void setSession(TKGameSession* session);
  /// Replaces the player and the session with new empty ones (relogin).
  void reset();

 private:
  TKGameObjectManager();
  TKPlayer* m_player = nullptr;
  TKGameSession* m_session = nullptr;
};

}  // namespace TillKeep
