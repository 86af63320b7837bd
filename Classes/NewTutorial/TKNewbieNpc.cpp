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
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/Action/TKTAShowArrow.h"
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

// The map's top layer over the layer she stands in (above every building
// and animal), or null off the stage.
CCNode* topLayerOver(CCNode* girl) {
  CCNode* layer = girl->getParent();
  auto* stage = layer != nullptr ? dynamic_cast<TKGameIsoStageLayer*>(layer->getParent()) : nullptr;
  return stage != nullptr ? stage->getProductLayer() : nullptr;
}

// The overlap of two boxes' areas.
float overlap(const CCRect& a, const CCRect& b) {
  const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
  const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
  return w > 0 && h > 0 ? w * h : 0.0f;
}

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
  detachTip();
  CC_SAFE_RELEASE(tipNode);
}

void TKNewbieNpc::detachTip() {
  if (tipNode != nullptr && tipNode->getParent() != nullptr) {
    tipNode->removeFromParentAndCleanup(true);
  }
}

void TKNewbieNpc::cleanup() {
  detachTip();
  TKIsoEntity::cleanup();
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
    detachTip();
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
  tip->setAnchorPoint(CCPoint(0, 0));
  tip->setVisible(false);
  tip->retain();
  tipNode = tip;
  // Put on the map's top layer when it first shows, so that no building
  // drawn after her covers it.
}

void TKNewbieNpc::dispose() {
  detachTip();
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
  // Every frame: she walks and the map moves under her.
  schedule(schedule_selector(TKNewbieNpc::placeTipClearOfHud));
}

void TKNewbieNpc::placeTipClearOfHud(float) {
  if (tipNode == nullptr || !tipNode->isVisible() || getParent() == nullptr) return;
  // On the map's top layer, beside her wherever she stands.
  CCNode* holder = topLayerOver(this);
  if (holder == nullptr) holder = this;
  if (tipNode->getParent() != holder) {
    // Moved over with its growing-in still running.
    if (tipNode->getParent() != nullptr) tipNode->removeFromParentAndCleanup(false);
    holder->addChild(tipNode, holder == this ? 1 : 0);
  }
  Gui* hud = Gui::peek();
  const std::vector<CCRect> covered = hud != nullptr ? hud->drawnRects() : std::vector<CCRect>();
  // What the arrow points at: the tip keeps off it while it can.
  std::vector<CCRect> pointed;
  if (auto* arrow =
          dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"))) {
    pointed = arrow->pointedWindowRects();
  }
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const float nodeW = npcNode != nullptr ? npcNode->getWidth() : 70;
  const float nodeH = npcNode != nullptr ? npcNode->getHeight() : 120;
  const CCPoint places[] = {
      CCPoint(nodeW - 52, nodeH - 72), CCPoint(-kTipSize.width + 52 - nodeW / 2, nodeH - 72),
      CCPoint(nodeW - 52, -kTipSize.height), CCPoint(-kTipSize.width + 52 - nodeW / 2, -kTipSize.height)};
  // The window box of the tip at `place` beside her (at its full size: it
  // may be growing in).
  auto boxAt = [&](const CCPoint& place) {
    const CCPoint a = convertToWorldSpace(place);
    const CCPoint b = convertToWorldSpace(place + CCPoint(kTipSize.width, kTipSize.height));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                  std::fabs(b.y - a.y));
  };
  // How much of a box the HUD or the window's edge hides, and how much of
  // what the arrow points at it hides: the first counts before the second.
  struct Cost {
    float hidden;
    float onTarget;
    bool operator<(const Cost& o) const {
      return hidden != o.hidden ? hidden < o.hidden : onTarget < o.onTarget;
    }
    bool clear() const { return hidden <= 0 && onTarget <= 0; }
  };
  auto costOf = [&](const CCRect& tip) {
    Cost cost{0, 0};
    for (const CCRect& r : covered) cost.hidden += overlap(tip, r);
    const float inW = std::min(tip.getMaxX(), window.width) - std::max(tip.getMinX(), 0.0f);
    const float inH = std::min(tip.getMaxY(), window.height) - std::max(tip.getMinY(), 0.0f);
    cost.hidden += tip.size.width * tip.size.height - std::max(0.0f, inW) * std::max(0.0f, inH);
    for (const CCRect& r : pointed) cost.onTarget += overlap(tip, r);
    return cost;
  };
  // A box moved the least way into the window.
  auto inside = [&](CCRect tip) {
    tip.origin.x = std::max(0.0f, std::min(tip.origin.x, window.width - tip.size.width));
    tip.origin.y = std::max(0.0f, std::min(tip.origin.y, window.height - tip.size.height));
    return tip;
  };
  bool found = false;
  Cost best{0, 0};
  CCRect bestBox = boxAt(places[0]);
  auto consider = [&](const CCRect& box) {
    const Cost cost = costOf(box);
    if (!found || cost < best) {
      found = true;
      best = cost;
      bestBox = box;
    }
    return cost.clear();
  };
  // The four places beside her first; when something is in the way of each
  // (she stands near a corner of the window, or beside the arrow's target),
  // the same places moved away from it step by step; last, each of those
  // moved into the window (she stands beyond its edge).
  const CCPoint away[] = {CCPoint(0, -1), CCPoint(-1, 0), CCPoint(-1, -1), CCPoint(1, 0),
                          CCPoint(0, 1),  CCPoint(1, -1), CCPoint(0, 1.5f), CCPoint(1.5f, 0),
                          CCPoint(-1.5f, 0), CCPoint(0, -1.5f)};
  bool clear = false;
  for (int pass = 0; pass < 2 && !clear; ++pass) {
    for (int step = 0; step <= 6 && !clear; ++step) {
      for (const CCPoint& dir : away) {
        for (const CCPoint& base : places) {
          const CCPoint place = base + CCPoint(dir.x * kTipSize.width, dir.y * kTipSize.height) *
                                           (static_cast<float>(step) / 6.0f);
          const CCRect box = pass == 0 ? boxAt(place) : inside(boxAt(place));
          if (consider(box)) {
            clear = true;
            break;
          }
        }
        if (step == 0 || clear) break;
      }
    }
  }
  // The box's lower left corner (the tip grows from it) in the holder's
  // points.
  const CCPoint at = holder->convertToNodeSpace(bestBox.origin);
  if (!tipNode->getPosition().equals(at)) tipNode->setPosition(at);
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
