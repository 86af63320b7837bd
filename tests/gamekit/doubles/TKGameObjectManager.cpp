/*
 * Keeps one retained player and one retained session, made together the first time shared() runs.
 * reset() releases both and makes fresh ones, so the getters answer the new objects afterwards.
 */
#include "gamekit/doubles/TKGameObjectManager.h"

#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"

namespace {
TillKeep::TKPlayer* g_player = nullptr;
TillKeep::TKGameSession* g_session = nullptr;

// The retains keep both objects alive past the autorelease that create applies.
void makeBoth() {
  g_player = TillKeep::TKPlayer::create();
  g_player->retain();
  g_session = TillKeep::TKGameSession::create();
  g_session->retain();
}
}  // namespace

namespace TillKeep {

TKGameObjectManager* TKGameObjectManager::shared() {
  static TKGameObjectManager* s_instance = [] {
    makeBoth();
    return new TKGameObjectManager();
  }();
  return s_instance;
}

TKPlayer* TKGameObjectManager::getActivePlayer() { return g_player; }
TKGameSession* TKGameObjectManager::getSession() { return g_session; }

// It also works before shared() has run: the release macro skips null pointers, and makeBoth then
// creates both objects.
void TKGameObjectManager::reset() {
  CC_SAFE_RELEASE_NULL(g_player);
  CC_SAFE_RELEASE_NULL(g_session);
  makeBoth();
}

}  // namespace TillKeep
