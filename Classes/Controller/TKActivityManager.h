#pragma once
// The queue of greeting popups after login, one at a time in a fixed order:
// the update prompt, the ten-day offer, the seven-day reward, the rating
// prompt, the newspaper, the add-friend points envelope, the windmill repair
// hint and the gear envelope. Each step opens its popup or finishes at once;
// a popup tells the queue when it closes (finish), which runs the next step.
// It also parses the login's "openparams" text ("key:value" joined by ",").

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKActivityManager : public engine2d::CCObject {
 public:
  /// The manager; the first call builds it from the session's "openparams".
  static TKActivityManager* shared();
  /// Drops the manager: the next shared() builds a fresh queue, as a new
  /// start of the application does.
  static void purgeShared();

  ~TKActivityManager() override;

  /// The ten-day offer record ("hasaward", "isbuy", "buyday"), null without
  /// one. The setter stores the pointer without taking a reference.
  virtual engine2d::CCDictionary* getFarmSpecialTenData() const;
  virtual void setFarmSpecialTenData(engine2d::CCDictionary* data);

  /// Applies the standing login values (limited sale, first recharge) and
  /// runs the first step of the queue it recognises: one step per call.
  void start();
  /// The popup of step `key` has closed: the step leaves the queue and the
  /// next one runs. A key not in the queue changes nothing.
  void finish(std::string key);

  /// Ends the first-recharge offer (the HUD stopped its button's pulse).
  void closeFirstRecharge();
  /// The wishing-well hint of level 19: shows where the well goes.
  void firstClickWishWell();
  /// Social-network binding hints are off: no effect.
  void showFBbindPopup(int kind);
  /// Social-network offers are off: false.
  bool isCanShowFbRelated();

  // -- the steps, run by start() --
  void showVersionLayer();
  void tenDaySpecial();
  void doSevenDaysAct();
  void doEvaluateAct();
  void showNewspaper();
  void getAddFriendPoint();
  void showWinnower();
  void showGetGear();

  // -- callbacks --
  void getTenDaySpecialSuc(engine2d::CCObject* result);
  void evaluateActOK();
  void evaluateActCancel();
  void evaluateActClose();
  void onFriendListLoadedNotified(engine2d::CCObject* object);

  /// The step keys still waiting, front first.
  engine2d::CCArray* getActivityQueue() const { return m_queue; }
  /// The parsed "openparams" (key -> CCString value).
  engine2d::CCDictionary* getLoginParams() const { return m_params; }
  bool isFirstRecharge() const { return m_firstRecharge; }

  /// The integer a login parameter starts with (0 when missing or none).
  int loginParamInt(const char* key) const;
  /// Whether the app version `current` is older than `newest` (numeric per
  /// dot-separated part; "1.9" is older than "1.10").
  static bool isOlderVersion(const std::string& current, const std::string& newest);

  /// The texts of the queue's steps, in order.
  static const char* const kSteps[9];

 private:
  TKActivityManager();
  /// Parses `text` into the login parameters and remembers it.
  void readLoginParams(const std::string& text);
  void runStep(const std::string& key);
  /// Stores the rating record "time,state".
  static void storeEvaluate(int time, int state);
  /// The add-friend check once the friend list is there.
  void checkAddFriendPoint();

  engine2d::CCDictionary* m_tenDayData = nullptr;
  bool m_firstRecharge = false;
  engine2d::CCArray* m_queue = nullptr;
  engine2d::CCDictionary* m_params = nullptr;
  std::string m_paramsText;
  bool m_friendListObserved = false;
};

}  // namespace TillKeep
