/*
 * Keeps one lazily made registry behind a function-local static pointer. shared() builds it with
 * six named actions in a retained dictionary, and performAction forwards text to
 * TKTAction::performIn. stop() clears the pointer before releasing the registry. removeArrow and
 * removeAni look an action up by name and downcast it, doing nothing when the name is missing or
 * the object has another type.
 */
#include "Tutorial/TKTAManager.h"

#include "Tutorial/Action/TKTAMoveNpc.h"
#include "Tutorial/Action/TKTAPanMap.h"
#include "Tutorial/Action/TKTASetClickCancle.h"
#include "Tutorial/Action/TKTAShowAni.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/Action/TKTATipDlg.h"
#include "Tutorial/TKTAction.h"

namespace TillKeep {

namespace {
// Returned by reference so that shared() and stop() read and reset the same pointer.
TKTAManager*& instance() {
  static TKTAManager* s_instance = nullptr;
  return s_instance;
}
}  // namespace

TKTAManager* TKTAManager::shared() {
  if (instance() == nullptr) instance() = new TKTAManager();
  return instance();
}

void TKTAManager::stop() {
  if (instance() == nullptr) return;
  TKTAManager* registry = instance();
  // Cleared before the release, so a shared() call made while the old registry is being destroyed
  // builds a new one instead of returning the dying one.
  instance() = nullptr;
  registry->release();
}

TKTAManager::TKTAManager() {
  actionDict = engine2d::CCDictionary::create();
  // Retained here and released in the destructor, so the dictionary lives as long as the registry.
  actionDict->retain();
  // Names are matched exactly, so "ShowAni" and "showArrow" must be spelled as registered;
  // registering a name again replaces the earlier action.
  registerAction("showNpcTip", TKTATipDlg::create());
  registerAction("showArrow", TKTAShowArrow::create());
  registerAction("setClickCancle", TKTASetClickCancle::create());
  registerAction("panMap", TKTAPanMap::create());
  registerAction("moveNpc", TKTAMoveNpc::create());
  registerAction("ShowAni", TKTAShowAni::create());
}

TKTAManager::~TKTAManager() { CC_SAFE_RELEASE(actionDict); }

void TKTAManager::registerAction(const std::string& name, TKTAction* action) {
  // When a create() fails, its name is simply left unregistered, and performing it later does
  // nothing.
  if (action == nullptr) return;
  actionDict->setObject(action, name);
}

TKTAction* TKTAManager::actionNamed(const std::string& name) {
  return dynamic_cast<TKTAction*>(actionDict->objectForKey(name));
}

void TKTAManager::performAction(std::string text) {
  TKTAction::performIn(actionDict, text, this);
}

void TKTAManager::removeArrow() {
  if (auto* arrow = dynamic_cast<TKTAShowArrow*>(actionNamed("showArrow"))) arrow->removeArrow();
}

void TKTAManager::removeAni() {
  if (auto* ani = dynamic_cast<TKTAShowAni*>(actionNamed("ShowAni"))) ani->removeAni();
}

}  // namespace TillKeep
