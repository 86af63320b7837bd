/*
 * Builds the connecting sign: a board centred in the window, holding an icon, a flag drawn behind
 * the icon and a localized caption. The flag turns on the node's scheduler between
 * startLoadingAnimation and stopLoadingAnimation.
 */
#include "View/Layer/UI/LoadingWindow.h"

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"

using engine2d::CCPoint;

namespace TillKeep {

namespace {
// Falls back to an empty sprite when the texture controller finds no frame, so a missing image
// leaves a blank space instead of failing init.
engine2d::CCSprite* frameSprite(const char* name) {
  engine2d::CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(name);
  return frame != nullptr ? engine2d::CCSprite::createWithSpriteFrame(frame)
                          : engine2d::CCSprite::create();
}
}  // namespace

LoadingWindow* LoadingWindow::create() {
  auto* window = new LoadingWindow();
  if (!window->init()) {
    delete window;
    return nullptr;
  }
  window->autorelease();
  return window;
}

bool LoadingWindow::init() {
  if (!engine2d::CCNode::init()) return false;
  engine2d::CCSprite* board = frameSprite("connecting_board.png");
  if (board == nullptr) return false;
  // Aliased sampling keeps the board's edges sharp when it is scaled.
  if (board->getTexture() != nullptr) board->getTexture()->setAliasTexParameters();
  board->setAnchorPoint(CCPoint(0.5f, 0.5f));
  const engine2d::CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  board->setPosition(CCPoint(win.width / 2, win.height / 2));
  addChild(board);
  const float h = board->getContentSize().height;

  engine2d::CCSprite* icon = frameSprite("connecting_icon.png");
  m_flag = frameSprite("connecting_flag.png");
  if (icon == nullptr || m_flag == nullptr) return false;
  // Positions are in board points, so the layout moves with the board. The flag takes the icon's
  // position with z order 0, under the icon's 100, so it turns behind the icon.
  icon->setPosition(CCPoint(38, h / 2 + 2));
  board->addChild(icon, 100);
  m_flag->setPosition(icon->getPosition());
  board->addChild(m_flag, 0);

  const char* text = TKLocalization::sharedLocalization()->getRawText("Data_Loading_Desc");
  engine2d::CCLabelTTF* label =
      engine2d::CCLabelTTF::create(text != nullptr ? text : "", "Arial", 15);
  if (label == nullptr) return false;
  label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  label->setPosition(CCPoint(182, h / 2));
  label->setColor(engine2d::ccc3(92, 64, 23));
  board->addChild(label);
  return true;
}

void LoadingWindow::startLoadingAnimation() {
  schedule(schedule_selector(LoadingWindow::updateAngle), kStepSeconds);
}

void LoadingWindow::stopLoadingAnimation() {
  unschedule(schedule_selector(LoadingWindow::updateAngle));
}

// The rotation grows without wrapping: 45 degrees every 0.075 s makes one full turn every eight
// steps.
void LoadingWindow::updateAngle(float) { m_flag->setRotation(m_flag->getRotation() + kStepDegrees); }

}  // namespace TillKeep
