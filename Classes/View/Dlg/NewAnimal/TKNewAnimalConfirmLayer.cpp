/*
 * Runs the mating confirmation popup as one process-wide instance. shared() builds it once.
 * initData2 stores the breeding dialog's choices and draws the pair. The OK handler then checks
 * dirtiness, cash and whether a mating is already running before passing everything to
 * PetManger::breed2. Costs are applied only when PetManger reports a mating in progress after
 * breed2 returns. close() drops both held animals, so initData2 must run again before the next OK
 * can start anything.
 */
#include "View/Dlg/NewAnimal/TKNewAnimalConfirmLayer.h"

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// The single instance handed out by shared(); the destructor clears it only when that same
// instance is destroyed.
TKNewAnimalConfirmLayer* s_layer = nullptr;

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// A null model or a model without its row still yields a bare TKPetNode, so callers add whatever
// create() returned.
TKPetNode* figure(TKNewAnimal* model) {
  TKPetNode* node = TKPetNode::create();
  if (node != nullptr && model != nullptr && model->animalRow != nullptr) {
    node->setState("Big_", model->animalRow->name, 12, true, nullptr);
  }
  return node;
}

}  // namespace

// Creation and init happen once. Later calls return the same layer, whose state from the previous
// showing stays until initData2 overwrites it.
TKNewAnimalConfirmLayer* TKNewAnimalConfirmLayer::shared() {
  if (s_layer == nullptr) {
    s_layer = new TKNewAnimalConfirmLayer();
    s_layer->init();
  }
  return s_layer;
}

TKNewAnimalConfirmLayer::TKNewAnimalConfirmLayer() {
  setCCBFileName("TKNewAnimalConfirmLayer.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKNewAnimalConfirmLayer");
  // It lives for the whole process.
  setAllowCleanOnClose(false);
}

TKNewAnimalConfirmLayer::~TKNewAnimalConfirmLayer() {
  CC_SAFE_RELEASE(m_animal);
  CC_SAFE_RELEASE(m_partner);
  CCNode* members[] = {titleTF, infoTF, leftLayer, rightLayer, okBtn, cancelBtn, gumLayer, gumTF};
  // Releases the two held models and every bound layout member.
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
  if (s_layer == this) s_layer = nullptr;
}

bool TKNewAnimalConfirmLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// Each line compares the layout's member name with the field's own spelling, so renaming a field
// here stops it from binding.
#define CONFIRM_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  CONFIRM_BIND(titleTF)
  CONFIRM_BIND(infoTF)
  CONFIRM_BIND(leftLayer)
  CONFIRM_BIND(rightLayer)
  CONFIRM_BIND(okBtn)
  CONFIRM_BIND(cancelBtn)
  CONFIRM_BIND(gumLayer)
  CONFIRM_BIND(gumTF)
#undef CONFIRM_BIND
  return false;
}

SEL_CCControlHandler TKNewAnimalConfirmLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                            const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onOkClick") return cccontrol_selector(TKNewAnimalConfirmLayer::onConfirmButtonClick);
  if (n == "onCancelClick") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

void TKNewAnimalConfirmLayer::initialize() {
  if (titleTF != nullptr) titleTF->setString(rawText("mate"));
  if (okBtn != nullptr) {
    okBtn->setTitleForState(CCString::create(rawText("mate")), CCControlStateNormal);
  }
  if (cancelBtn != nullptr) {
    cancelBtn->setTitleForState(CCString::create(rawText("cancel")), CCControlStateNormal);
  }
  // The bath price label is filled once from kBathCash. Whether it is visible is decided per
  // showing in initData2.
  if (gumTF != nullptr) gumTF->setString(std::to_string(kBathCash).c_str());
}

// Copies the scalar choices and holds both animals until close() releases them. The asking
// animal's dirtiness is sampled here, not when OK is pressed.
void TKNewAnimalConfirmLayer::initData2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                                        const std::string& addRate, int endTime, int sPoints,
                                        int usedItemCount, bool friendPartner, int takeBathe) {
  m_getTwin = getTwin;
  m_addRate = addRate;
  m_endTime = endTime;
  m_sPoints = sPoints;
  m_usedItemCount = usedItemCount;
  m_friendPartner = friendPartner;
  m_takeBathe = takeBathe;
  holdRetained(m_animal, animal);
  holdRetained(m_partner, partner);
  TKNewAnimal* asking = animal != nullptr ? animal->getNewAnimal() : nullptr;
  if (leftLayer != nullptr) {
    leftLayer->removeAllChildrenWithCleanup(true);
    if (TKPetNode* node = figure(asking)) leftLayer->addChild(node);
  }
  if (rightLayer != nullptr) {
    rightLayer->removeAllChildrenWithCleanup(true);
    if (TKPetNode* node = figure(partner)) {
      // Mirrors the partner horizontally so the two figures face each other.
      node->setScaleX(-1);
      rightLayer->addChild(node);
    }
  }
  m_askingDirty = asking != nullptr && asking->getIsDirty();
  // The bath's price shows whenever the bath is paid for.
  if (gumLayer != nullptr) gumLayer->setVisible(m_takeBathe == 1);
  if (infoTF != nullptr) UIUtil::fitlabelForHeight(infoTF, rawText("Animal_mating_confirm1"));
}

void TKNewAnimalConfirmLayer::onConfirmButtonClick(CCObject*, unsigned int) {
  // While visiting, the partner's current state decides. On the own farm, the flag sampled in
  // initData2 decides.
  const bool ownDirty = visiting() ? (m_partner != nullptr && m_partner->getIsDirty())
                                   : m_askingDirty;
  if (ownDirty) {
    TKShowScrollingText::create(rawText("Animal_mating_confirm2"), CCPoint(0, 0), 3.0f,
                                ccc3(0, 0, 0), 32.0f);
    return;
  }
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Worked case: sPoints 20 with the bath gives 20 + 5 = 25, so a player holding 24 points gets
  // the recharge dialog and pays nothing.
  const int total = m_sPoints + (m_takeBathe == 1 ? kBathCash : 0);
  if (me == nullptr || me->points < total) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  // One mating at a time: nothing is paid for one that cannot start.
  if (m_animal == nullptr || m_partner == nullptr || PetManger::shared()->getIsMating()) return;
  // This extra reference keeps the layer alive through breed2 and close(); the release at the end
  // of the handler drops it.
  retain();
  // The dirty flag must reach PetManger before breed2 runs.
  PetManger::shared()->setMateIsDirty(m_askingDirty);
  PetManger::shared()->breed2(m_animal, m_partner, m_getTwin, m_addRate, m_endTime, total,
                              m_friendPartner, m_takeBathe);
  // Paid only for a mating that started (its partner may have left the
  // farm); a refused mating returns the cash and the rate items.
  if (PetManger::shared()->getIsMating()) {
    if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) {
      // Removes the rate items used in the breeding dialog from the package only now, once the
      // mating has started.
      s->updatePackageItemCountById(TKPetChoosePanel::kRateItem, -m_usedItemCount);
    }
    me->updateCashAndCoin(total, 0);
    // The paid bath: the cash flies from the HUD onto the asking animal.
    if (m_takeBathe == 1 && m_animal->getParent() != nullptr) {
      CCArray* paid = CCArray::create();
      // The list holds one "id:count" text carrying the total paid. buildingInput animates it onto
      // the animal, and aniBack removes the icon when the flight ends.
      paid->addObject(CCString::create("100020:" + std::to_string(total)));
      BuildingUtil::buildingInput(
          m_animal, paid,
          CCCallFuncND::create(this, callfuncND_selector(TKNewAnimalConfirmLayer::aniBack), nullptr));
    }
  }
  // Logged on every path that gets past the early returns, whether or not the mating started.
  TKDevice::onUMEvent("act3", "bathbyfriend");
  close();
  release();
}

void TKNewAnimalConfirmLayer::aniBack(CCNode* icon, void*) {
  if (icon != nullptr) icon->removeFromParentAndCleanup(true);
}

// Releasing and nulling both animals makes a later OK without a new initData2 stop at its null
// check.
void TKNewAnimalConfirmLayer::close() {
  GameUIFactory::close();
  CC_SAFE_RELEASE_NULL(m_animal);
  CC_SAFE_RELEASE_NULL(m_partner);
}

}  // namespace TillKeep
