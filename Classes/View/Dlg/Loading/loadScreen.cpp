/*
 * A lazily created loading popup: shared() builds and initializes the one instance, initialize()
 * scales the layout's picture to cover the window and adds the progress bar, and onActive and
 * onClose drive the bar. The static pointer is cleared both in purgePopup and in the destructor,
 * so shared() builds a fresh popup after either.
 */
#include "View/Dlg/Loading/loadScreen.h"

#include "Ext/TKTextureController.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKProgressBar.h"

using namespace engine2d;

namespace TillKeep {

loadScreen* loadScreen::m_loadScreen = nullptr;

loadScreen* loadScreen::shared() {
  if (m_loadScreen == nullptr) {
    m_loadScreen = new loadScreen();
    m_loadScreen->init();
  }
  return m_loadScreen;
}

loadScreen::loadScreen() {
  setCCBFileName("loadpopup.ccbi");
  setPopupTag(2436);
  setClassName("loadScreen");
  setCloseOnKeyBackPressed(false);
  setOpenEffect(false);
}

loadScreen::~loadScreen() {
  // Clears the static pointer only while it still names this object, so destroying a stale
  // instance does not forget a newer one.
  if (m_loadScreen == this) m_loadScreen = nullptr;
  CC_SAFE_RELEASE(loadText);
  CC_SAFE_RELEASE(m_loadingSp);
  CC_SAFE_RELEASE(m_progressBar);
}

bool loadScreen::init() { return true; }

void loadScreen::purgePopup() {
  if (m_loadScreen != this) return;
  m_loadScreen = nullptr;
  release();
}

TKProgressBar* loadScreen::getProgressBar() { return m_progressBar; }
void loadScreen::setProgressBar(TKProgressBar* bar) { holdRetained(m_progressBar, bar); }

bool loadScreen::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                           CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "loadText") bindRetainedMember(loadText, node);
  else if (name == "m_loadingSp") bindRetainedMember(m_loadingSp, node);
  else return false;
  return true;
}

void loadScreen::initialize() {
  CCNode* display = getDisplyObject();
  if (display == nullptr) return;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCSize picture = m_loadingSp != nullptr ? m_loadingSp->getContentSize() : CCSize(0, 0);
  // Covers rather than fits, so the larger ratio wins: a 960x640 window (1.5) against an 800x600
  // picture (1.33) is wider, giving 960/800 = 1.2 and a 960x720 picture cropped in height. Missing
  // sizes keep 1.0.
  if (picture.width > 0 && picture.height > 0 && window.height > 0) {
    m_fillScale = window.width / window.height > picture.width / picture.height
                      ? window.width / picture.width
                      : window.height / picture.height;
  }
  TKTextureController* images = TKTextureController::shared();
  CCSprite* words = images->createSpriteTryFromSheet("loadingTXT.png");
  const CCPoint textAt = loadText != nullptr ? loadText->getPosition() : CCPoint(0, 0);
  words->setPosition(CCPoint(textAt.x - 10, textAt.y));
  TKProgressBar* bar = TKProgressBar::create(this, images->createSpriteTryFromSheet("progress_bar.png"));
  if (bar != nullptr) {
    bar->setBackground(images->createSpriteTryFromSheet("progress_bg.png"));
    bar->setPosition(words->getPosition());
    bar->setSpeed(kBarSpeed);
    display->addChild(bar);
  }
  display->addChild(words);
  setProgressBar(bar);
  // Children are scaled inside the display node, so dividing by its scale gives the fill scale on
  // screen; a zero scale falls back to 1 to avoid dividing by zero.
  const float displayScale = display->getScale() != 0.0f ? display->getScale() : 1.0f;
  if (bar != nullptr) bar->setScale(m_fillScale / displayScale);
  if (m_loadingSp != nullptr) m_loadingSp->setScale(m_fillScale / displayScale);
}

void loadScreen::onActive() {
  if (m_progressBar == nullptr) return;
  // Jumps straight to 20, then animates towards 98 at kBarSpeed, leaving the last part for
  // onClose.
  m_progressBar->progressDirectTo(20);
  m_progressBar->progressTo(98);
}

void loadScreen::onClose() {
  if (m_progressBar != nullptr) m_progressBar->progressDirectTo(100);
  GameUIFactory::onClose();
}

}  // namespace TillKeep
