/*
 * Makes a window-sized root node: the constructor sets a centred anchor that positioning ignores,
 * and init takes the director's window size, failing without a director.
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCScene::CCScene() {
  m_bIgnoreAnchorPointForPosition = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene() {}

bool CCScene::init() {
  CCDirector* director = CCDirector::sharedDirector();
  if (director == nullptr) {
    return false;
  }
  setContentSize(director->getWinSize());
  return true;
}

CCScene* CCScene::create() {
  CCScene* pRet = new CCScene();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

NS_CC_END
