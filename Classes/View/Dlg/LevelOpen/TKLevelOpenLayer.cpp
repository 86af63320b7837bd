/*
 * Runs the level-open hint as one lazily created, non-modal popup. The caller sets the level and
 * intro texts. initialize() pins the band near the top of the screen, and onActive() fills the two
 * labels and marks the hint shown. hide() clears that mark and closes. purgePopup() and the
 * destructor both reset the shared pointer only when it is this instance.
 */
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"

#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;

namespace TillKeep {

TKLevelOpenLayer* TKLevelOpenLayer::m_pObjManager = nullptr;

TKLevelOpenLayer* TKLevelOpenLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKLevelOpenLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKLevelOpenLayer::TKLevelOpenLayer() {
  setCCBFileName("levelOpenLayer.ccbi");
  setPopupTag(2464);
  setClassName("TKLevelOpenLayer");
  setModal(false);
  setWindowType(0);
}

TKLevelOpenLayer::~TKLevelOpenLayer() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_levelLb);
  CC_SAFE_RELEASE(m_levelInfoLb);
  CC_SAFE_RELEASE(m_mainLayer);
}

// Overrides the base init with a step that only reports success; shared() still calls it.
bool TKLevelOpenLayer::init() { return true; }

void TKLevelOpenLayer::purgePopup() {
  // Purging an instance that is not the current one does nothing, so the current one is never
  // released twice.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

std::string TKLevelOpenLayer::getLevelInfo() { return m_levelInfo; }
void TKLevelOpenLayer::setLevelInfo(std::string text) { m_levelInfo = std::move(text); }
std::string TKLevelOpenLayer::getIntroInfo() { return m_introInfo; }
void TKLevelOpenLayer::setIntroInfo(std::string text) { m_introInfo = std::move(text); }
bool TKLevelOpenLayer::getIsShow() { return m_isShow; }
void TKLevelOpenLayer::setIsShow(bool shown) { m_isShow = shown; }

bool TKLevelOpenLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_levelLb")
    bindRetainedMember(m_levelLb, node);
  else if (name == "m_levelInfoLb")
    bindRetainedMember(m_levelInfoLb, node);
  else if (name == "m_mainLayer")
    bindRetainedMember(m_mainLayer, node);
  else
    return false;
  return true;
}

void TKLevelOpenLayer::initialize() {
  if (m_mainLayer == nullptr) return;
  CCNode* display = getDisplyObject();
  // A missing display object or a zero scale falls back to 1, so the division below never divides
  // by zero.
  float scale = display != nullptr ? display->getScaleY() : 1.0f;
  if (scale == 0.0f) scale = 1.0f;
  const float designHeight =
      CCDirector::sharedDirector()->getOpenGLView() != nullptr
          ? CCDirector::sharedDirector()->getOpenGLView()->getDesignResolutionSize().height
          : CCDirector::sharedDirector()->getWinSize().height;
  // Puts the band 76 units below the top, in the display's unscaled space. For example, a design
  // height of 640 at scale 0.5 gives 1280 - 76 = 1204.
  m_mainLayer->setPositionY(designHeight / scale - 76);
}

void TKLevelOpenLayer::onActive() {
  // The texts must be set before the hint is shown; unset ones leave the labels empty.
  UIUtil::fitTextForHeight(m_levelLb, m_levelInfo);
  UIUtil::fitTextForHeight(m_levelInfoLb, m_introInfo);
  m_isShow = true;
}

void TKLevelOpenLayer::hide() {
  m_isShow = false;
  close();
}

}  // namespace TillKeep
