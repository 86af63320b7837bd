/*
 * Answers the game controller's queries from file statics the test sets (the shown neighbour, the
 * wishing-well record, the network flags). Its calls go into lists that the gamekit accessors
 * read: pet messages, relogins, stat texts and log lines. getIsoStage forwards to the iso-stage
 * double. Each group has its own reset, so resetGameController leaves the network flags and the
 * stat lists as they are.
 */
#include "gamekit/doubles/TKGameController.h"

#include <cstdarg>
#include <cstdio>

#include "gamekit/doubles/TKGameIsoStageLayer.h"

namespace {
TillKeep::TKPlayer* g_neighbor = nullptr;
engine2d::CCDictionary* g_wishWell = nullptr;
std::vector<std::pair<int, std::string>> g_petMessages;
}  // namespace

namespace gamekit {
void setNeighbor(TillKeep::TKPlayer* neighbor) { g_neighbor = neighbor; }
// Retains the new record before releasing the old one, so passing the held record again keeps it
// alive; null just releases it.
void setWishWellDic(engine2d::CCDictionary* dict) {
  CC_SAFE_RETAIN(dict);
  CC_SAFE_RELEASE(g_wishWell);
  g_wishWell = dict;
}
const std::vector<std::pair<int, std::string>>& petMessages() { return g_petMessages; }
void resetGameController() {
  g_neighbor = nullptr;
  setWishWellDic(nullptr);
  g_petMessages.clear();
}
}  // namespace gamekit

namespace TillKeep {

TKGameController* TKGameController::shared() {
  static TKGameController* s_instance = new TKGameController();
  return s_instance;
}

TKPlayer* TKGameController::getNeighbor() { return g_neighbor; }
// A visit is any non-null neighbour, so setNeighbor(nullptr) goes back to the own farm.
bool TKGameController::isVisitFriendHome() { return g_neighbor != nullptr; }
engine2d::CCDictionary* TKGameController::getWishWellDic() { return g_wishWell; }
TKGameIsoStageLayer* TKGameController::getIsoStage() { return gamekit::isoStage(); }
void TKGameController::setPetMessage(int dataId, engine2d::CCString* text) {
  // A null text is kept as an empty string, so the call still leaves an entry.
  g_petMessages.emplace_back(dataId, text != nullptr ? text->getCString() : "");
}

}  // namespace TillKeep

// Protocol-facing members: relogin record and the network flags.
namespace {
std::vector<bool> g_relogins;
// All flags start true, the values resetNetFlags restores.
bool g_firstLoading = true;
bool g_inForeground = true;
bool g_firstReply = true;
}  // namespace

namespace gamekit {
const std::vector<bool>& reloginCalls() { return g_relogins; }
void setFirstLoading(bool firstLoading) { g_firstLoading = firstLoading; }
void resetNetFlags() {
  g_relogins.clear();
  g_firstLoading = true;
  g_inForeground = true;
  g_firstReply = true;
}
}  // namespace gamekit

namespace TillKeep {
void TKGameController::relogin(bool showLoading) { g_relogins.push_back(showLoading); }
bool TKGameController::getIsFirstLoading() { return g_firstLoading; }
bool TKGameController::getIsInForeGround() { return g_inForeground; }
void TKGameController::setIsInForeGround(bool inForeground) { g_inForeground = inForeground; }
bool TKGameController::isFirstReply() { return g_firstReply; }
void TKGameController::setFirstReply(bool first) { g_firstReply = first; }
}  // namespace TillKeep

// Statistics: the formatted action texts.
namespace {
std::vector<std::string> g_statActions;
}  // namespace

namespace gamekit {
const std::vector<std::string>& statActions() { return g_statActions; }
void clearStatActions() { g_statActions.clear(); }
}  // namespace gamekit

namespace TillKeep {
void TKGameController::statAction(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  // Texts longer than 2047 characters are cut, since vsnprintf writes at most the buffer size
  // including the terminator.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_statActions.emplace_back(text);
}
}  // namespace TillKeep

// Statistics log lines.
namespace {
std::vector<std::string> g_statLogs;
}  // namespace

namespace gamekit {
const std::vector<std::string>& statLogs() { return g_statLogs; }
void clearStatLogs() { g_statLogs.clear(); }
}  // namespace gamekit

namespace TillKeep {
void TKGameController::statLog(const char* message) {
  // A null message is kept as an empty line.
  g_statLogs.emplace_back(message != nullptr ? message : "");
}
}  // namespace TillKeep
