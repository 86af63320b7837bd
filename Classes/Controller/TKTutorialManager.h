#pragma once
// The feature guides' step machine: the pest guide (opened at level 6), the
// train guide (level 18) and the train-station guide (the station built)
// over one fixed 23-row script. Each guide begins at a marker row; start
// picks the guide whose session flag is set and finishes every row up to its
// marker. Once per frame the first unfinished row is performed through the
// feature-guide action registry ("auto" rows and map pans count themselves
// on); the rest of the game reports what the player did on
// "TUTORIALNOTIFY", which counts one arrival for the row whose trigger it
// names. A guide's ending message clears its flag and stops the machine.
//
// Step states: "step<i>" untouched, "step<i>_<count>" once counted.

#include <functional>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

/// Rows and columns of the feature guides' script.
constexpr int kGuideScriptRows = 23;
constexpr int kGuideScriptColumns = 7;
/// The script: action, trigger, count, back count, forward count, related
/// steps, "auto".
extern const char* const totuMapArr[kGuideScriptRows][kGuideScriptColumns];

class TKTutorialManager : public engine2d::CCNode {
 public:
  static TKTutorialManager* shared();
  ~TKTutorialManager() override;

  /// Observes "TUTORIALNOTIFY" and starts the guide whose flag is set.
  void start();
  /// Stops observing, forgets every row's state and ends the registry's
  /// actions.
  void stop();
  /// Runs the step machine one frame on (nothing while stopped).
  void onGameTick();
  /// The notification's callback: the object is the message text.
  void receiveMsg(engine2d::CCObject* object);

  /// The first row whose trigger is `name`, -1 when none.
  int getToturialIndexByName(std::string name);

  /// Developer and test hook: told "start", "stop" or "onGameTick" as each
  /// is called (an empty function removes it).
  using CallObserver = std::function<void(const char* call)>;
  static void setCallObserver(CallObserver observer);

  bool isPaused() const { return paused; }
  int getCurStep() const { return curStep; }
  int getWaitStep() const { return waitStep; }
  int getStepCount() const { return stepCount; }
  const std::vector<std::string>& getStateArr() const { return stateArr; }

 private:
  TKTutorialManager();

  void initStateArr();
  void updateStateArr();
  void finishStep(int index);
  void finishRelateSteps1(int index, std::string related);
  void doStep(int index);
  void msgHandler(int index);
  void doNextAction(std::string action);
  void stateCheckHandler();
  void reportStep(int index);

  bool paused = false;
  std::vector<std::string> stateArr;
  int curStep = -1;
  int waitStep = 0;
  int lastStatStep = -1;
  int stepCount = -1;
};

}  // namespace TillKeep
