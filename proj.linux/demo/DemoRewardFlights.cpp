// Reward flights: the icons that fly from the farm to the HUD when a reward
// is collected (UIUtil::playRewardAni, the game's own flight), aimed here at
// counters the demo owns at the top: coins, cash and experience. A click on
// the field sends one icon of each from the clicked point; a counter bumps
// and counts up when its icon lands, and the icon goes. A burst starts by
// itself when the demo opens.

#include <string>

#include "DemoRegistry.h"
#include "Ext/TKTextureController.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Scene/TKGameScene.h"

USING_NS_CC;
using TillKeep::Gui;
using TillKeep::TKGameScene;
using TillKeep::TKTextureController;
using TillKeep::UIUtil;

namespace {

constexpr int kLootLayer = 2500;

struct Target {
  const char* kind;  // the HUD's name of the reward
  const char* icon;
  int amount;
};
const Target kTargets[] = {
    {"coin", "100021.png", 25}, {"point", "100020.png", 1}, {"exp", "100022.png", 10}};
constexpr int kTargetCount = sizeof(kTargets) / sizeof(kTargets[0]);

class RewardFlightsDemo : public CCLayer {
 public:
  static RewardFlightsDemo* create() {
    auto* demo = new RewardFlightsDemo();
    if (!demo->init()) {
      delete demo;
      return nullptr;
    }
    demo->autorelease();
    return demo;
  }

  bool init() override {
    if (!CCLayer::init()) return false;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    addChild(CCLayerColor::create(ccc4(96, 148, 64, 255), win.width, win.height), -1);
    CCLabelTTF* hint =
        CCLabelTTF::create("Click the field: rewards fly to the counters", "Helvetica", 18);
    hint->setPosition(CCPoint(win.width / 2, 24));
    addChild(hint);
    for (int i = 0; i < kTargetCount; ++i) {
      CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet(kTargets[i].icon);
      if (icon == nullptr) return false;
      icon->setPosition(CCPoint(win.width * (i + 1) / (kTargetCount + 1) - 40, win.height - 40));
      addChild(icon, 1);
      m_icons[i] = icon;
      m_counters[i] = CCLabelTTF::create("0", "Helvetica", 22);
      m_counters[i]->setAnchorPoint(CCPoint(0, 0.5f));
      m_counters[i]->setPosition(CCPoint(icon->getPositionX() + 40, icon->getPositionY()));
      addChild(m_counters[i], 1);
    }
    // The layers the game's flights look up by number: the interface layer
    // (2000) and in it the loot layer (2500), over the field.
    m_ui = CCNode::create();
    m_ui->addChild(CCNode::create(), 0, kLootLayer);
    addChild(m_ui, 5, TKGameScene::kUiTag);
    setTouchEnabled(true);
    return true;
  }

  void onEnter() override {
    CCLayer::onEnter();
    // The flights find their layers in this scene, and the HUD's targets are
    // the demo's counters.
    TKGameScene::useScene(static_cast<CCScene*>(getParent()));
    for (int i = 0; i < kTargetCount; ++i) {
      Gui::setTargetOverride(kTargets[i].kind, convertToWorldSpace(m_icons[i]->getPosition()));
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    burst(CCPoint(win.width / 2, win.height / 3));
  }

  void onExit() override {
    Gui::clearTargetOverrides();
    TKGameScene::useScene(nullptr);
    CCLayer::onExit();
  }

  void registerWithTouchDispatcher() override {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
  }
  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    burst(touch->getLocation());
    return true;
  }

 private:
  // One icon of each kind from `from` (world space), a little apart.
  void burst(const CCPoint& from) {
    for (int i = 0; i < kTargetCount; ++i) {
      const Target& t = kTargets[i];
      auto* landed = CCCallFuncND::create(this, callfuncND_selector(RewardFlightsDemo::landed),
                                          reinterpret_cast<void*>(static_cast<intptr_t>(i)));
      UIUtil::playRewardAni(CCPoint(from.x + (i - 1) * 30, from.y), 1, 0.5f, t.icon, 0.5f, 0,
                            t.kind, t.amount, ++m_flightTag, landed, kLootLayer);
    }
  }

  // An icon arrived: its counter counts up and bumps; the icon goes.
  void landed(CCNode* icon, void* which) {
    const int i = static_cast<int>(reinterpret_cast<intptr_t>(which));
    if (i < 0 || i >= kTargetCount) return;
    m_totals[i] += kTargets[i].amount;
    m_counters[i]->setString(std::to_string(m_totals[i]).c_str());
    m_icons[i]->stopAllActions();
    m_icons[i]->setScale(1.0f);
    m_icons[i]->runAction(CCSequence::createWithTwoActions(CCScaleTo::create(0.1f, 0.8f),
                                                           CCScaleTo::create(0.1f, 1.0f)));
    if (icon != nullptr) icon->removeFromParentAndCleanup(true);
    CCLog("demo: %s reward landed, %d in all", kTargets[i].kind, m_totals[i]);
  }

  CCNode* m_ui = nullptr;
  CCSprite* m_icons[kTargetCount] = {};
  CCLabelTTF* m_counters[kTargetCount] = {};
  int m_totals[kTargetCount] = {};
  int m_flightTag = 0;
};

CCScene* makeRewardFlightsScene() {
  RewardFlightsDemo* demo = RewardFlightsDemo::create();
  if (demo == nullptr) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(demo, 0, TKGameScene::kRootLayerTag);
  return scene;
}

demo::Registration reg("Reward flights", &makeRewardFlightsScene);

}  // namespace
