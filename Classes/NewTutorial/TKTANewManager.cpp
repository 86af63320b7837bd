/*
 * Keeps one process-wide registry of tutorial actions, keyed by name in a retained CCDictionary
 * that the constructor fills. performAction hands the whole "name:args" text, with the dictionary,
 * to TKTAction::performIn. The helper methods look an action up by name, build its argument, call
 * initData and then enterAction directly, without checkAction. stop releases the registry, so the
 * next shared() builds a fresh one with fresh actions.
 */
#include "NewTutorial/TKTANewManager.h"

#include <vector>

#include "Controller/TKTAConfig.h"
#include "NewTutorial/Action2/TKTAClickEntity.h"
#include "NewTutorial/Action2/TKTAClosePopup.h"
#include "NewTutorial/Action2/TKTASetTwink.h"
#include "NewTutorial/Action2/TKTAShowAniDlg.h"
#include "NewTutorial/Action2/TKTAShowBush.h"
#include "NewTutorial/Action2/TKTAShowIntroTip.h"
#include "NewTutorial/Action2/TKTAShowNpc.h"
#include "NewTutorial/Action2/TKTAShowNpcTip.h"
#include "NewTutorial/Action2/TKTAShowTwink.h"
#include "Tutorial/Action/TKTAPanMap.h"
#include "Tutorial/Action/TKTASetClickCancle.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/TKTAction.h"
#include "Util/CommUtil.h"

namespace TillKeep {

namespace {
// A function-local static shared by shared() and stop().
TKTANewManager*& instance() {
  static TKTANewManager* s_instance = nullptr;
  return s_instance;
}
}  // namespace

// Created with new and never autoreleased; stop drops its one reference.
TKTANewManager* TKTANewManager::shared() {
  if (instance() == nullptr) instance() = new TKTANewManager();
  return instance();
}

void TKTANewManager::stop() {
  if (instance() == nullptr) return;
  TKTANewManager* registry = instance();
  // Cleared before release, so shared() never hands out the registry being released.
  instance() = nullptr;
  registry->release();
}

// The dictionary is autoreleased by create, so it is retained here and released in the destructor.
TKTANewManager::TKTANewManager() {
  actionDict = engine2d::CCDictionary::create();
  actionDict->retain();
  // The twelve newbie actions, in this order, each made by its class's
  // create(): "showIntroTip", "showAniDlg", "closePopup", "panMap",
  // "showNpc", "showArrow", "setTwink", "showNpcTip", "setClickCancle",
  // "showTwink", "clickIsoEntity", "showBush".
  registerAction("showIntroTip", TKTAShowIntroTip::create());
  registerAction("showAniDlg", TKTAShowAniDlg::create());
  registerAction("closePopup", TKTAClosePopup::create());
  registerAction("panMap", TKTAPanMap::create());
  registerAction("showNpc", TKTAShowNpc::create());
  registerAction("showArrow", TKTAShowArrow::create());
  registerAction("setTwink", TKTASetTwink::create());
  registerAction("showNpcTip", TKTAShowNpcTip::create());
  registerAction("setClickCancle", TKTASetClickCancle::create());
  registerAction("showTwink", TKTAShowTwink::create());
  registerAction("clickIsoEntity", TKTAClickEntity::create());
  registerAction("showBush", TKTAShowBush::create());
}

TKTANewManager::~TKTANewManager() { CC_SAFE_RELEASE(actionDict); }

// A null action, such as a failed create, is skipped, and actionNamed then returns null for that
// name. A name already present is replaced by setObject.
void TKTANewManager::registerAction(const std::string& name, TKTAction* action) {
  if (action == nullptr) return;
  actionDict->setObject(action, name);
}

// Returns null for an unknown name or for an object that is not a TKTAction.
TKTAction* TKTANewManager::actionNamed(const std::string& name) {
  return dynamic_cast<TKTAction*>(actionDict->objectForKey(name));
}

void TKTANewManager::performAction(std::string text) {
  TKTAction::performIn(actionDict, text, this);
}

void TKTANewManager::removeArrow() {
  if (auto* arrow = dynamic_cast<TKTAShowArrow*>(actionNamed("showArrow"))) arrow->removeArrow();
}

void TKTANewManager::shopUISetTwink() {
  TKTAction* twink = actionNamed("setTwink");
  if (twink == nullptr) return;
  // With config state "x", the blink action receives "ShopUI,x" and applies it at once.
  twink->initData("ShopUI," + TKTAConfig::shared()->getActionState("ShopUI"));
  twink->enterAction();
}

// The tip and tap operations go through the actions' own argument forms
// ("hide", "<item id>,none"), so they work with any class registered under
// those names.
void TKTANewManager::showNpcTip(std::string tipKey) {
  TKTAction* tip = actionNamed("showNpcTip");
  if (tip == nullptr) return;
  // An empty key becomes "hide", the form the tip action reads as hiding the tip.
  tip->initData(tipKey.empty() ? std::string("hide") : tipKey);
  tip->enterAction();
}

void TKTANewManager::clickEntity(int itemId) {
  TKTAction* click = actionNamed("clickIsoEntity");
  if (click == nullptr) return;
  // For example, item id 220007 becomes the argument "220007,none".
  click->initData(std::to_string(itemId) + ",none");
  click->enterAction();
}

}  // namespace TillKeep
