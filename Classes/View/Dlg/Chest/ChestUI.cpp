/*
 * Shows the reward of an opened chest and hands collection to the TKChestOpening it holds. show()
 * sets the chest, the expected reward and the callback, and clears any opening, so setOpening must
 * come after it. onActive draws the reward only when the item id, a positive count and the chest
 * are all present. showReward swaps in the server's reward while the reveal is on screen, and
 * abandon empties it after a refusal. onClose gives any uncollected reward to the opening, runs
 * the callback once with a null object and drops the chest.
 */
#include "View/Dlg/Chest/ChestUI.h"

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Chest/TKChestOpening.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Set by shared(), cleared by purgePopup and the destructor.
ChestUI* ChestUI::m_pObjManager = nullptr;

namespace {

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Missing, out-of-range or non-string entries give an empty string.
std::string textAt(CCArray* list, unsigned int index) {
  if (list == nullptr || index >= list->count()) return "";
  auto* value = dynamic_cast<CCString*>(list->objectAtIndex(index));
  return value != nullptr ? value->m_sString : "";
}

}  // namespace

// Built with new and not autoreleased; that first reference is the one purgePopup releases.
ChestUI* ChestUI::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new ChestUI();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

ChestUI::ChestUI() {
  setCCBFileName("chestUI.ccbi");
  // This tag opens with the chest's own sound.
  setPopupTag(2424);
  setClassName("ChestUI");
}

// Releases the chest, the callback, the opening and the bound layout nodes.
ChestUI::~ChestUI() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_chest);
  CC_SAFE_RELEASE(m_callback);
  CC_SAFE_RELEASE(m_opening);
  CC_SAFE_RELEASE(m_clickBtn);
  CC_SAFE_RELEASE(_rainbow);
  CC_SAFE_RELEASE(m_tipTTF);
  CC_SAFE_RELEASE(herdingDog);
  CC_SAFE_RELEASE(dogLayer);
}

bool ChestUI::init() { return true; }

// Only the shared instance purges itself; the pointer is cleared before release, so a later
// shared() builds anew.
void ChestUI::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Unknown names give null.
CCNode* ChestUI::member(const std::string& name) {
  if (name == "m_clickBtn") return m_clickBtn;
  if (name == "_rainbow") return _rainbow;
  if (name == "m_tipTTF") return m_tipTTF;
  if (name == "herdingDog") return herdingDog;
  if (name == "dogLayer") return dogLayer;
  return nullptr;
}

// Returns true only for the five names it binds; the destructor releases them.
bool ChestUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_clickBtn") {
    bindRetainedMember(m_clickBtn, node);
  } else if (name == "_rainbow") {
    bindRetainedMember(_rainbow, node);
  } else if (name == "m_tipTTF") {
    bindRetainedMember(m_tipTTF, node);
  } else if (name == "herdingDog") {
    bindRetainedMember(herdingDog, node);
  } else if (name == "dogLayer") {
    bindRetainedMember(dogLayer, node);
  } else {
    return false;
  }
  return true;
}

SEL_MenuHandler ChestUI::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler ChestUI::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClickBtn") return cccontrol_selector(ChestUI::onClickBtn);
  return nullptr;
}

// Entries 0 and 1 are the item id and count, so ["12","3"] gives "12" and 3. A null or short array
// leaves the id empty, so hasReward is false and nothing is drawn.
void ChestUI::show(TKIsoEntity* chest, CCArray* reward, CCCallFuncO* done) {
  m_itemId = textAt(reward, 0);
  m_count = CommUtil::toInt(textAt(reward, 1));
  CC_SAFE_RETAIN(chest);
  CC_SAFE_RELEASE(m_chest);
  m_chest = chest;
  CC_SAFE_RETAIN(done);
  CC_SAFE_RELEASE(m_callback);
  m_callback = done;
  setOpening(nullptr);
}

void ChestUI::setOpening(TKChestOpening* opening) {
  CC_SAFE_RETAIN(opening);
  CC_SAFE_RELEASE(m_opening);
  m_opening = opening;
}

// The rainbow's layout scale is saved so that each animation can start from it.
void ChestUI::initialize() {
  if (_rainbow != nullptr) m_rainbowScale = _rainbow->getScale();
  if (m_tipTTF != nullptr) UIUtil::fitLabelText(m_tipTTF, text("ShepherdDogMsg1"), false);
}

void ChestUI::onActive() {
  if (herdingDog != nullptr) herdingDog->setVisible(false);
  if (hasReward()) drawReward();
}

// Earlier reward nodes are removed by tag, so each draw replaces rather than stacks them. The
// picture sits 10 above the button, and the "x3"-style count sits 40 to the right and 20 below.
void ChestUI::drawReward() {
  CCNode* root = getDisplyObject();
  if (root == nullptr || m_clickBtn == nullptr) return;
  root->removeChildByTag(kItemTag, true);
  root->removeChildByTag(kCountTag, true);
  const CCPoint at = m_clickBtn->getPosition();
  const std::string picture = m_itemId + ".png";
  CCSprite* item = TKTextureController::shared()->createSpriteTryFromSheet(picture.c_str());
  if (item != nullptr) {
    item->setScale(1.0f);
    item->setPosition(CCPoint(at.x, at.y + 10));
    root->addChild(item, 1, kItemTag);
    // Pulses to 1.2 times its size over 0.5 s and back, forever.
    CCActionInterval* pulse = CCScaleBy::create(0.5f, 1.2f);
    item->runAction(
        CCRepeatForever::create(CCSequence::create(pulse, pulse->reverse(), nullptr)));
  }
  const std::string count = "x" + std::to_string(m_count);
  CCLabelTTF* label = CCLabelTTF::create(count.c_str(), "SecOrigBB.ttf", 25);
  if (label != nullptr) {
    UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", ccWHITE);
    label->setPosition(CCPoint(at.x + 40, at.y - 20));
    root->addChild(label, 1, kCountTag);
  }
  // The rainbow first returns to its saved scale, because repeating a ScaleBy from a leftover
  // scale would compound. It then doubles over 1 s while turning 360 degrees over 2 s, reverses,
  // and repeats.
  if (_rainbow != nullptr) {
    _rainbow->stopAllActions();
    _rainbow->setScale(m_rainbowScale);
    CCActionInterval* glow =
        CCSpawn::create(CCScaleBy::create(1.0f, 2.0f), CCRotateBy::create(2.0f, 360), nullptr);
    _rainbow->runAction(
        CCRepeatForever::create(CCSequence::create(glow, glow->reverse(), nullptr)));
  }
}

// An unchanged reward does nothing. A changed one is redrawn only while the reveal is attached to
// a parent and the reward is valid.
void ChestUI::showReward(const std::string& itemId, int count) {
  if (itemId == m_itemId && count == m_count) return;
  m_itemId = itemId;
  m_count = count;
  if (getDisplyObject() != nullptr && getDisplyObject()->getParent() != nullptr && hasReward()) {
    drawReward();
  }
}

// With the id and count cleared, hasReward is false. Releasing the opening means onClose has
// nothing to collect. The reveal closes only if it is attached.
void ChestUI::abandon() {
  m_itemId.clear();
  m_count = 0;
  setOpening(nullptr);
  if (CCNode* root = getDisplyObject()) {
    root->removeChildByTag(kItemTag, true);
    root->removeChildByTag(kCountTag, true);
  }
  if (getDisplyObject() != nullptr && getDisplyObject()->getParent() != nullptr) close();
}

// The flight starts at the picture's world position, or at (0,0) when there is no picture; the
// reveal then closes through onCloseBtn.
void ChestUI::onClickBtn(CCObject*, unsigned int) {
  if (hasReward() && m_opening != nullptr) {
    CCPoint start(0, 0);
    if (CCNode* item = getDisplyObject() != nullptr ? getDisplyObject()->getChildByTag(kItemTag)
                                                     : nullptr) {
      start = item->getParent()->convertToWorldSpace(item->getPosition());
    }
    m_opening->collect(true, start);
  }
  onCloseBtn(nullptr, 0);
}

// Stops the rainbow at its saved scale and clears the reward, so a late showReward will not redraw
// it.
void ChestUI::onCloseBtn(CCObject*, unsigned int) {
  if (_rainbow != nullptr) {
    _rainbow->stopAllActions();
    _rainbow->setScale(m_rainbowScale);
  }
  m_itemId.clear();
  m_count = 0;
  close();
}

// After a collect from the button, this collect returns at once because the opening is already
// marked collected.
void ChestUI::onClose() {
  GameUIFactory::onClose();
  // Closed before collecting (the back key): the reward is still the
  // player's, credited without a flight.
  if (m_opening != nullptr) m_opening->collect(false, CCPoint(0, 0));
  setOpening(nullptr);
  // The member is cleared before execute, so a close triggered from inside the callback cannot run
  // it twice; the reference is released afterwards.
  if (m_callback != nullptr) {
    CCCallFuncO* done = m_callback;
    m_callback = nullptr;
    done->setObject(nullptr);
    done->execute();  // the chest disappears
    done->release();
  }
  CC_SAFE_RELEASE_NULL(m_chest);
}

}  // namespace TillKeep
