#pragma once
// The newbie tutorial's action registry: one action object per name
// ("showArrow", "setTwink", ...). A script row's action text "name:args" is
// run by handing "args" to the action named; an action already showing what
// is asked (checkAction) is left alone, so the step machine may perform the
// waited-for row on every frame.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKTAction;

class TKTANewManager : public engine2d::CCNode {
 public:
  /// The registry, made (with its actions) on first use.
  static TKTANewManager* shared();
  /// Deletes the registry and its actions; the next shared() makes new ones
  /// that remember nothing.
  static void stop();
  ~TKTANewManager() override;

  virtual bool getneedShowLevelUp() { return needShowLevelUp; }
  virtual void setneedShowLevelUp(bool value) { needShowLevelUp = value; }
  virtual std::string getAniName() { return aniName; }
  virtual void setAniName(std::string value) { aniName = value; }

  /// Runs "name:args": the argument is the text between the first and the
  /// second ":". Unknown names, an empty text or a name without ":" do
  /// nothing ("justWait:null", "waitTime:none" and "finishPreview:All" are
  /// pure waits of the script).
  void performAction(std::string text);
  /// Takes the pointing arrow away; the arrow action forgets what it showed.
  void removeArrow();
  /// Applies the click-permission value "ShopUI" again through the blink
  /// action (the shop opened or changed tab).
  void shopUISetTwink();
  /// Changes the guide character's speech tip; an empty key hides it.
  void showNpcTip(std::string tipKey);
  /// Taps the first map object of the item id for the player.
  void clickEntity(int itemId);

  /// Registers (or replaces) the action of a name; the registry keeps it.
  void registerAction(const std::string& name, TKTAction* action);
  /// The action of a name, or null.
  TKTAction* actionNamed(const std::string& name);

 private:
  TKTANewManager();

  bool needShowLevelUp = false;
  std::string aniName;
  engine2d::CCDictionary* actionDict = nullptr;
};

}  // namespace TillKeep
