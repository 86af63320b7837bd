/*
 * Shows the gear count taken from the session in the shared envelope layout and, on the button,
 * flies those gears to the HUD before closing. onActive reads the count once, so the click works
 * from that stored figure rather than from the session. The click takes the gears out of the
 * package, and rewardBack hands the arrived reward to the session. One instance lives in
 * s_instance: shared creates it lazily, and purgePopup or the destructor clears it.
 */
#include "View/Dlg/EnvelopePopup/TKEnvelopeForGearLayer.h"

#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
constexpr int kGear = 100041;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
}  // namespace

TKEnvelopeForGearLayer* TKEnvelopeForGearLayer::s_instance = nullptr;

// Creates and inits the instance on first use; later calls return that same instance until it is
// purged or destroyed.
TKEnvelopeForGearLayer* TKEnvelopeForGearLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKEnvelopeForGearLayer();
    s_instance->init();
  }
  return s_instance;
}

bool TKEnvelopeForGearLayer::hasShared() { return s_instance != nullptr; }

TKEnvelopeForGearLayer::TKEnvelopeForGearLayer() {
  setCCBFileName("envelopePop.ccbi");
  setClassName("TKEnvelopeForGearLayer");
  setPopupTag(2447);  // not the god-reward envelope's 2437: each closes only itself
}

TKEnvelopeForGearLayer::~TKEnvelopeForGearLayer() {
  if (s_instance == this) s_instance = nullptr;
}

void TKEnvelopeForGearLayer::initialize() { setStandingTexts(); }

void TKEnvelopeForGearLayer::onReloadCCB() { initialize(); }

void TKEnvelopeForGearLayer::purgePopup() {
  // Only the shared instance purges itself, and the pointer is cleared before release so that
  // shared builds a fresh one next time.
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKEnvelopeForGearLayer::onActive() {
  // Without a session the count is zero, so the button then closes without any flight.
  m_gearCount = session() != nullptr ? session()->gearCnt : 0;
  if (gem != nullptr) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("100041.png")) {
      gem->setDisplayFrame(frame);
    }
  }
  if (LabelGemNum != nullptr) LabelGemNum->setString(CommUtil::int2String(m_gearCount).c_str());
  if (LabelBtnTip != nullptr) LabelBtnTip->setString(raw("sell_coin"));
  if (LabelContent != nullptr) LabelContent->setString(raw("workshopGearInfo"));
}

void TKEnvelopeForGearLayer::onGetRewardBtnClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  if (s != nullptr && m_gearCount > 0) {
    // The gears are in the package already: taken out for the flight, which
    // puts them back as they arrive.
    s->updatePackageItemCountById(kGear, -m_gearCount);
    CCDictionary* reward = s->createRewardDict(CommUtil::int2String(kGear), m_gearCount);
    reward->retain();  // held until the flight ends
    BuildingUtil::buildingCollect(
        nullptr, reward,
        TKHandOverCall::create(this, callfuncND_selector(TKEnvelopeForGearLayer::rewardBack),
                               reward),
        true, CCPoint(0, 0));
    // Shown once: a later greeting of this session does not show them again.
    s->gearCnt = 0;
  }
  close();
}

// Without a session nothing takes the reward, so the retain taken on the click is dropped here
// instead.
void TKEnvelopeForGearLayer::rewardBack(CCNode* node, void* reward) {
  if (TKGameSession* s = session()) {
    s->layerAddValueForPlayer(node, reward);  // releases the reward
  } else if (reward != nullptr) {
    static_cast<CCDictionary*>(reward)->release();
  }
}

void TKEnvelopeForGearLayer::onClose() {
  // Marks the showGear activity finished before the base closes the popup.
  TKActivityManager::shared()->finish("showGear");
  TKEnvelopeLayer2Base::onClose();
}

}  // namespace TillKeep
