#pragma once
// The newbie tutorial's step machine over the 214-row script. Once per frame
// the first unfinished step is performed through the newbie action registry
// ("auto" steps and a few action kinds count themselves on); the rest of the
// game reports what the player did with a message on "NEW_TUTORIALNOTIFY",
// which counts one arrival for the row whose trigger it names. Progress comes
// back after a restart from the session's progress text "guideInfo1" (the
// server counts the "guideKey1" of the commands that complete a step).
//
// Step states: "step<i>" untouched, "step<i>_<count>" once counted.

#include <functional>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKNewTutorialManager : public engine2d::CCNode {
 public:
  static TKNewTutorialManager* shared();
  ~TKNewTutorialManager() override;

  /// Every row back to untouched.
  void initStateArr();
  /// Observes the tutorial's messages and restores the progress.
  void start();
  /// Stops observing, forgets every row's state and the registry.
  void stop();
  /// Runs the step machine one frame on (nothing while stopped).
  void onGameTick();
  /// The notification's callback: the object is the message text.
  void receiveMsg(engine2d::CCObject* object);
  /// True while the row of that trigger is the step waited for.
  bool isCurStep(std::string trigger);

  /// The guide character (item 2), the neighbour character (item 3) and the
  /// peddler (item 4) on the map; null when absent.
  TKIsoEntity* getNewbieNpc();
  TKIsoEntity* getBushNpc();
  TKIsoEntity* getPeddler();

  /// The first row whose trigger is `name`, -1 when none.
  int getToturialIndexByName(std::string name);
  /// The analytics milestone (1..69) of a message, -1 when it has none.
  int getUMlogIndex(std::string message);

  /// Developer and test hook: told "start", "stop" or "onGameTick" as each
  /// is called (an empty function removes it).
  using CallObserver = std::function<void(const char* call)>;
  static void setCallObserver(CallObserver observer);

  bool isPaused() const { return paused; }
  int getCurStep() const { return curStep; }
  int getWaitStep() const { return waitStep; }
  const std::vector<std::string>& getStateArr() const { return stateArr; }
  const std::vector<std::string>& getLoggedMsgs() const { return loggedMsgs; }

 private:
  TKNewTutorialManager();

  void updateStateArr();
  void finishStep(int index);
  void finishRelateSteps1(int index, std::string text);
  void finishRelateSteps2(int index, std::string text);
  void doStep(int index);
  void msgHandler(int index);
  void replayAni();
  void doNextAction(std::string action);
  void stateCheckHandler();
  void logMilestones(const std::string& message);
  void finishTutorial();

  bool paused = false;
  std::vector<std::string> stateArr;
  int curStep = -1;
  int waitStep = 0;
  int lastStatStep = -1;
  std::vector<std::string> loggedSteps;
  std::vector<std::string> loggedMsgs;
};

}  // namespace TillKeep
