#pragma once
// The feature guides' action registry (the pest guide and the two train
// guides): one action object per name ("ShowAni", "moveNpc", "showNpcTip",
// "panMap", "setClickCancle", "showArrow"), independent of the newbie
// registry's. A script row's action text "name:args" is run by handing
// "args" to the action named; an action already showing what is asked
// (checkAction) is left alone, so the step machine may perform the
// waited-for row on every frame. It also owes the level-up dialog held back
// while a guide speech bubble is open, and names the tap animation shown.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKTAction;

class TKTAManager : public engine2d::CCNode {
 public:
  /// The registry, made (with its actions) on first use.
  static TKTAManager* shared();
  /// Deletes the registry and its actions; the next shared() makes new ones
  /// that remember nothing (no owed level-up, no animation name).
  static void stop();
  ~TKTAManager() override;

  /// Whether a level-up waits for the guide's speech bubble to close.
  virtual bool getneedShowLevelUp() { return needShowLevelUp; }
  virtual void setneedShowLevelUp(bool value) { needShowLevelUp = value; }
  /// The name of the tap animation shown; empty when none.
  virtual std::string getAniName() { return aniName; }
  virtual void setAniName(std::string value) { aniName = value; }

  /// Runs "name:args": the argument is the text between the first and the
  /// second ":". Unknown names ("closeNpcTip", "justWait", "waitTime",
  /// "finishPreview", ...), an empty text or a text without ":" do nothing.
  void performAction(std::string text);
  /// Takes the guide's pointing arrow away; the arrow action forgets what it
  /// showed.
  void removeArrow();
  /// Takes the tap animation away, reports "closeAni:<name>" and forgets the
  /// name (nothing when no animation is shown).
  void removeAni();

  /// The action registered under a name, or null.
  TKTAction* actionNamed(const std::string& name);

 private:
  TKTAManager();
  void registerAction(const std::string& name, TKTAction* action);

  bool needShowLevelUp = false;
  std::string aniName;
  engine2d::CCDictionary* actionDict = nullptr;
};

}  // namespace TillKeep
