#include "NewTutorial/TKNewbieNpc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const CCSize kTipSize(280, 170);

TKIsoPasture* firstChickPasture() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  CCArray* found = stage->getEntitiesByItemId(220007);
  if (found == nullptr || found->count() == 0) return nullptr;
  return dynamic_cast<TKIsoPasture*>(found->objectAtIndex(0));
}
}  // namespace

TKNewbieNpc* TKNewbieNpc::create() {
  auto* npc = new TKNewbieNpc();
  if (!npc->init()) {
    delete npc;
    return nullptr;
  }
  npc->autorelease();
  return npc;
}

TKNewbieNpc* TKNewbieNpc::onMap() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  CCArray* found = stage->getEntitiesByItemId(kItemId);
  if (found == nullptr || found->count() == 0) return nullptr;
  return dynamic_cast<TKNewbieNpc*>(found->objectAtIndex(0));
}

TKNewbieNpc::~TKNewbieNpc() {
  CC_SAFE_RELEASE(npcNode);
  CC_SAFE_RELEASE(tipNode);
}

bool TKNewbieNpc::init() {
  if (!TKIsoEntity::init()) return false;
  setClassName("TKNewbieNpc");
  npcName = "Girl";
  return true;
}

void TKNewbieNpc::initSkin() {
  if (npcNode != nullptr) {
    if (npcNode->getParent() != nullptr) npcNode->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(npcNode);
  }
  npcNode = TKNpcSpinNode::create();
  npcNode->retain();
  npcNode->init(npcName, 1, true, nullptr);
  npcNode->setPosition(CCPoint(0, -32));
  setSkin(npcNode);
  addChild(npcNode);
  setPositionByModel();
  const float w = npcNode->getWidth();
  const float h = npcNode->getHeight();
  setDisplayContentSize(w, h);
  setContentPosition(getPosition());
  setContentPositionOffset(-w / 2, h - 25, true);
  initTip();
  TKIsoEntity::initSkin();
}

void TKNewbieNpc::initTip() {
  if (tipNode != nullptr) {
    if (tipNode->getParent() != nullptr) tipNode->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(tipNode);
  }
  CCScale9Sprite* tip = TKTextureController::shared()->createScale9Sprite("DlgTipHorizontal.png");
  if (tip == nullptr) return;
  // The stretchable centre sits far right of the tail; a smaller picture
  // keeps its own centre pixel instead.
  const CCSize original = tip->getOriginalSize();
  CCRect insets(110, 30, 1, 1);
  if (insets.getMaxX() > original.width || insets.getMaxY() > original.height) {
    insets = CCRect(original.width / 2, original.height / 2, 1, 1);
  }
  tip->setCapInsets(insets);
  tip->setPreferredSize(kTipSize);
  const float nodeW = npcNode != nullptr ? npcNode->getWidth() : 70;
  const float nodeH = npcNode != nullptr ? npcNode->getHeight() : 120;
  tip->setPosition(CCPoint(nodeW - 52, nodeH - 72));
  CCLabelTTF* label = CCLabelTTF::create("", "CCBackBeatRegular.ttf", 18,
                                         CCSize(kTipSize.width - 10, kTipSize.height - 10),
                                         kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter);
  label->setColor(ccc3(92, 64, 23));
  label->setPosition(CCPoint(kTipSize.width / 2, (kTipSize.height + 24) / 2));
  label->setTag(kTipLabelTag);
  tip->addChild(label);
  tip->setVisible(false);
  tip->retain();
  tipNode = tip;
  addChild(tipNode, 1);
}

void TKNewbieNpc::dispose() {
  TKIsoEntity::dispose();
  CC_SAFE_RELEASE_NULL(npcNode);
  CC_SAFE_RELEASE_NULL(tipNode);
}

bool TKNewbieNpc::checkOver(int x, int y) {
  if (m_model == nullptr) return false;
  return m_model->isoX <= x && x <= m_model->isoX + m_model->gridWidth && m_model->isoY <= y &&
         y <= m_model->isoY + m_model->gridHeight;
}

void TKNewbieNpc::onClick() {
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("npcClicked"));
}

void TKNewbieNpc::setNPCState(int state) {
  if (state != 3) {
    npcState.clear();
    return;
  }
  npcState = "idle";
  if (npcNode != nullptr) npcNode->init(npcName, 3, true, nullptr);
}

void TKNewbieNpc::showTip(std::string key) {
  if (tipNode == nullptr) return;
  if (key.empty() || key == "hide") {
    tipAction(false);
    tipNode->setVisible(false);
    unschedule(schedule_selector(TKNewbieNpc::placeTipClearOfHud));
    return;
  }
  if (key == "dragChick") {
    if (TKIsoPasture* pasture = firstChickPasture()) {
      const int n = pasture->getAnimalCount();
      if (n == 1) key = "npcTip_buyChick2";
      if (n == 2) key = "npcTip_buyChick3";
    }
  } else if (key == "npcTip_speedChick1") {
    const int n = atoi(TKTAConfig::shared()->getActionState("Speed10002").c_str());
    if (n >= 3) {
      tipAction(false);
      tipNode->setVisible(false);
      return;
    }
    if (n == 1) key = "npcTip_speedChick2";
    if (n == 2) key = "npcTip_speedChick3";
  }
  tipNode->setVisible(true);
  if (auto* label = dynamic_cast<CCLabelTTF*>(tipNode->getChildByTag(kTipLabelTag))) {
    UIUtil::fitlabelForHeight(label,
                              TKLocalization::sharedLocalization()->getRawText(key.c_str()));
  }
  tipAction(true);
  placeTipClearOfHud();
  schedule(schedule_selector(TKNewbieNpc::placeTipClearOfHud), 0.1f);
}

void TKNewbieNpc::placeTipClearOfHud(float) {
  if (tipNode == nullptr || !tipNode->isVisible() || getParent() == nullptr) return;
  Gui* hud = Gui::peek();
  const std::vector<CCRect> covered = hud != nullptr ? hud->drawnRects() : std::vector<CCRect>();
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const float nodeW = npcNode != nullptr ? npcNode->getWidth() : 70;
  const float nodeH = npcNode != nullptr ? npcNode->getHeight() : 120;
  const CCPoint places[] = {
      CCPoint(nodeW - 52, nodeH - 72), CCPoint(-kTipSize.width + 52 - nodeW / 2, nodeH - 72),
      CCPoint(nodeW - 52, -kTipSize.height), CCPoint(-kTipSize.width + 52 - nodeW / 2, -kTipSize.height)};
  // How much of the tip at `place` (at its full size: it may be growing in)
  // the HUD or the window's edge hides.
  auto hiddenAt = [&](const CCPoint& place) {
    const CCPoint a = convertToWorldSpace(place);
    const CCPoint b = convertToWorldSpace(place + CCPoint(kTipSize.width, kTipSize.height));
    const CCRect tip(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                     std::fabs(b.y - a.y));
    float hidden = 0;
    for (const CCRect& r : covered) {
      const float w = std::min(tip.getMaxX(), r.getMaxX()) - std::max(tip.getMinX(), r.getMinX());
      const float h = std::min(tip.getMaxY(), r.getMaxY()) - std::max(tip.getMinY(), r.getMinY());
      if (w > 0 && h > 0) hidden += w * h;
    }
    const float inW = std::min(tip.getMaxX(), window.width) - std::max(tip.getMinX(), 0.0f);
    const float inH = std::min(tip.getMaxY(), window.height) - std::max(tip.getMinY(), 0.0f);
    return hidden + tip.size.width * tip.size.height - std::max(0.0f, inW) * std::max(0.0f, inH);
  };
  float best = -1;
  CCPoint bestPlace = places[0];
  // The four places beside her first; when the HUD covers part of each (she
  // stands near a corner of the window), the same places moved away from
  // it step by step.
  const CCPoint away[] = {CCPoint(0, -1), CCPoint(-1, 0), CCPoint(-1, -1), CCPoint(1, 0),
                          CCPoint(0, 1), CCPoint(1, -1)};
  bool clear = false;
  for (int step = 0; step <= 6 && !clear; ++step) {
    for (const CCPoint& dir : away) {
      for (const CCPoint& base : places) {
        const CCPoint place = base + CCPoint(dir.x * kTipSize.width, dir.y * kTipSize.height) *
                                         (static_cast<float>(step) / 6.0f);
        const float hidden = hiddenAt(place);
        if (best < 0 || hidden < best) {
          best = hidden;
          bestPlace = place;
        }
        if (hidden <= 0) {
          clear = true;
          break;
        }
      }
      if (step == 0 || clear) break;
    }
  }
  if (!tipNode->getPosition().equals(bestPlace)) tipNode->setPosition(bestPlace);
}

void TKNewbieNpc::tipAction(bool show) {
  if (tipNode == nullptr) return;
  tipNode->stopAllActions();
  if (!show) {
    tipNode->setScale(1.0f);
    return;
  }
  tipNode->setScale(0.2f);
  tipNode->setAnchorPoint(CCPoint(0, 0));
  tipNode->runAction(CCRepeatForever::create(CCScaleTo::create(0.5f, 1.0f)));
}

void TKNewbieNpc::removeNpc() {
  retain();
  stopAllActions();
  dispose();
  if (getParent() != nullptr) removeFromParentAndCleanup(true);
  release();
}

}  // namespace TillKeep
