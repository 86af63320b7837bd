/*
 * Drives the tutorial registry for tests: stopping it, setting values it carries, and showing its
 * arrow in a node the test owns.
 */
#include "gamekit/GuideKit.h"

#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/TKTAManager.h"
#include "Util/UIUtil.h"
#include "gamekit/GameSceneKit.h"

namespace gamekit {

void resetTAManager() { TillKeep::TKTAManager::stop(); }

void setGuideAniName(const std::string& name) {
  TillKeep::TKTAManager::shared()->setAniName(name);
}

void setGuideNeedsLevelUp(bool need) { TillKeep::TKTAManager::shared()->setneedShowLevelUp(need); }

TillKeep::TKTAShowArrow* showGuideArrow(engine2d::CCNode* container) {
  if (container == nullptr) return nullptr;
  // The arrow goes into container 1400, so the test's node is registered as that container unless
  // it already is.
  if (TillKeep::UIUtil::getContainerByTag(1400) != container) setContainer(1400, container);
  auto* arrow = dynamic_cast<TillKeep::TKTAShowArrow*>(
      TillKeep::TKTAManager::shared()->actionNamed("showArrow"));
  if (arrow == nullptr) return nullptr;
  arrow->initData("train,none");
  arrow->showArrow();
  // An arrow action that produced no arrow node counts as not shown.
  return arrow->getArrow() != nullptr ? arrow : nullptr;
}

}  // namespace gamekit
