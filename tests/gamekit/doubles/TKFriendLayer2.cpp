/*
 * Keeps a refresh count, a call record and a shown flag in file statics that the bar's members
 * write and the gamekit accessors read or reset.
 */
#include "gamekit/doubles/TKFriendLayer2.h"

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"

namespace {
int g_refreshes = 0;
std::vector<std::string> g_calls;
bool g_showing = false;
}  // namespace

namespace gamekit {
int friendBarRefreshes() { return g_refreshes; }
const std::vector<std::string>& friendBarCalls() { return g_calls; }
void resetFriendLayer() {
  g_refreshes = 0;
  g_calls.clear();
  g_showing = false;
}
void setFriendBarShowing(bool showing) { g_showing = showing; }
}  // namespace gamekit

namespace TillKeep {

TKFriendLayer2* TKFriendLayer2::shared() {
  static TKFriendLayer2* s_instance = new TKFriendLayer2();
  return s_instance;
}
void TKFriendLayer2::refresh() { ++g_refreshes; }
bool TKFriendLayer2::getIsFriendShow() { return g_showing; }
void TKFriendLayer2::hidloadLayer() { g_calls.emplace_back("hidloadLayer"); }
// Clears the shown flag, so getIsFriendShow answers false afterwards until the test sets it again.
void TKFriendLayer2::hide() {
  g_calls.emplace_back("hide");
  g_showing = false;
}
void TKFriendLayer2::showTabelView(int tab) {
  g_calls.push_back("showTabelView(" + std::to_string(tab) + ")");
  // The tab also lands in the session held by TKGameObjectManager, so code that reads
  // friendListTab sees it as it would after the bar.
  TKGameObjectManager::shared()->getSession()->friendListTab = tab;
}
void TKFriendLayer2::unFindNearPeopleLB(bool show, std::string textKey) {
  g_calls.push_back("unFindNearPeopleLB(" + std::string(show ? "1" : "0") + "," + textKey + ")");
}

}  // namespace TillKeep
