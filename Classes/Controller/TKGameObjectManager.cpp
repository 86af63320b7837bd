/*
 * Keeps one player and one session for the whole process, made with the manager on first use and
 * retained here. reset releases both and retains new ones. The setters swap the pointers without
 * touching reference counts.
 */
#include "Controller/TKGameObjectManager.h"

#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"

namespace TillKeep {

TKGameObjectManager* TKGameObjectManager::shared() {
  // Allocated on the first call and not deleted in the code here, so later calls return the same
  // manager.
  static TKGameObjectManager* s_manager = new TKGameObjectManager();
  return s_manager;
}

TKGameObjectManager::TKGameObjectManager() {
  m_player = TKPlayer::create();
  m_player->retain();
  m_session = TKGameSession::create();
  m_session->retain();
}

TKPlayer* TKGameObjectManager::getActivePlayer() { return m_player; }
void TKGameObjectManager::setActivePlayer(TKPlayer* player) { m_player = player; }
TKGameSession* TKGameObjectManager::getSession() { return m_session; }
void TKGameObjectManager::setSession(TKGameSession* session) { m_session = session; }

void TKGameObjectManager::reset() {
  CC_SAFE_RELEASE_NULL(m_player);
  CC_SAFE_RELEASE_NULL(m_session);
  m_player = TKPlayer::create();
  m_player->retain();
  m_session = TKGameSession::create();
  m_session->retain();
}

}  // namespace TillKeep
