#pragma once
// The game controller: what the farm shows and the values the load-game
// answer hands to the features.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKPlayer;
class TKGameIsoStageLayer;

class TKGameController : public engine2d::CCObject {
 public:
  static TKGameController* shared();

  /// The player of the friend whose farm is shown; null on the own farm.
  virtual TKPlayer* getNeighbor();
  /// True while a friend's farm is shown.
  bool isVisitFriendHome();
  /// The wishing-well settings of the load-game answer ("wishingWellCfg").
  engine2d::CCDictionary* getWishWellDic();
  /// The stage layer of the farm.
  TKGameIsoStageLayer* getIsoStage();
  /// Keeps `text` as the pet message of the animal house `dataId`.
  void setPetMessage(int dataId, engine2d::CCString* text);

  /// Logs in again from scratch (after a server error or a store re-login).
  void relogin(bool showLoading);
  /// True until the first load has finished.
  bool getIsFirstLoading();
  /// True at start and whenever the game returned to the foreground; the
  /// reply metadata handler clears it when it takes the server time again.
  bool getIsInForeGround();
  void setIsInForeGround(bool inForeground);
  /// True until the first reply with metadata has been handled.
  bool isFirstReply();
  void setFirstReply(bool first);

  /// Sends the printf-formatted action name as an action statistic; fire
  /// and forget.
  void statAction(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Sends `message`, with the user and device information, as a statistics
  /// log line; fire and forget.
  void statLog(const char* message);
};

}  // namespace TillKeep
