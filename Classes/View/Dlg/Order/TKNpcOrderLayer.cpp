/*
 * A single shared dialog shows the visitor's buy request. show() stores the visitor and queues the
 * popup, and each activation runs loading(), which fills the labels from the first order in the
 * session's visitor order list and from the package counts. The yes button completes the order
 * through the visitor, waits on the last-seed warning, or opens the warning dialog listing the
 * shortage. The no button deletes the order through the visitor. Layout members are bound through
 * bindRetainedMember by name and released in the destructor.
 */
#include "View/Dlg/Order/TKNpcOrderLayer.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/OrderUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Widget/TKIntroGirlNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The one instance. shared() creates it, and purgePopup or the destructor of that same instance
// clear it.
TKNpcOrderLayer* TKNpcOrderLayer::m_pObjManager = nullptr;

namespace {

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void setTitle(CCControlButton* button, const char* key) {
  if (button != nullptr) button->setTitleForState(CCString::create(text(key)), CCControlStateNormal);
}

// The item id and the asked count of an order input ("100003:2").
void askedOf(const std::string& input, std::string& id, std::string& count) {
  std::vector<std::string> parts;
  // Without a colon, only the id is filled. For example, "100003" gives count "", which atoi later
  // reads as 0.
  if (!input.empty()) CommUtil::splitStr(input, ":", parts);
  id = parts.size() > 0 ? parts[0] : std::string();
  count = parts.size() > 1 ? parts[1] : std::string();
}

// True when `world` falls on a visible node under `node` (its own box not
// counted: the layout's root covers the screen).
bool onPanel(CCNode* node, const CCPoint& world) {
  if (node == nullptr || node->getChildren() == nullptr) return false;
  for (unsigned int i = 0; i < node->getChildrenCount(); ++i) {
    auto* child = dynamic_cast<CCNode*>(node->getChildren()->objectAtIndex(i));
    if (child == nullptr || !child->isVisible()) continue;
    // Child boxes are in this node's space, so the world point is converted here. The recursion
    // passes the world point again, so each level converts for itself.
    const CCPoint local = node->convertToNodeSpace(world);
    // A visible child or any visible descendant counts as a hit. An invisible child hides its
    // whole subtree.
    if (child->boundingBox().containsPoint(local) || onPanel(child, world)) return true;
  }
  return false;
}

}  // namespace

TKNpcOrderLayer* TKNpcOrderLayer::shared() {
  // Created lazily on first use. init() always returns true, so no failure is checked.
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKNpcOrderLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKNpcOrderLayer::TKNpcOrderLayer() {
  setCCBFileName("orderNpc.ccbi");
  setPopupTag(2430);
  setClassName("TKNpcOrderLayer");
}

TKNpcOrderLayer::~TKNpcOrderLayer() {
  // Only the shared instance clears the pointer, so destroying another instance leaves it set.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  // The visitor figure is removed before npcLayer itself is released below.
  if (npcLayer != nullptr) npcLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE(controlbtn1);
  CC_SAFE_RELEASE(controlbtn2);
  CC_SAFE_RELEASE(controlbtn3);
  CC_SAFE_RELEASE(buylable);
  CC_SAFE_RELEASE(myownlabel);
  CC_SAFE_RELEASE(goodsnumlabel);
  CC_SAFE_RELEASE(goldnumlabel);
  CC_SAFE_RELEASE(mygoodsnumlabel);
  CC_SAFE_RELEASE(goodsSpr);
  CC_SAFE_RELEASE(mygoodsSpr);
  CC_SAFE_RELEASE(npcLayer);
}

bool TKNpcOrderLayer::init() { return true; }

void TKNpcOrderLayer::purgePopup() {
  // Only the shared instance releases itself here. For any other instance this does nothing.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

void TKNpcOrderLayer::show(TKIsoPlayerNpc* npc) {
  setbuilding(npc);
  TKPopupManager::shared()->showPopup(this, true, nullptr, nullptr, true);
}

CCNode* TKNpcOrderLayer::member(const std::string& name) {
  // Name lookup of the bound layout members. An unknown name, or a member not yet bound, gives
  // null.
  const std::pair<const char*, CCNode*> members[] = {
      {"controlbtn1", controlbtn1},     {"controlbtn2", controlbtn2},
      {"controlbtn3", controlbtn3},     {"buylable", buylable},
      {"myownlabel", myownlabel},       {"goodsnumlabel", goodsnumlabel},
      {"goldnumlabel", goldnumlabel},   {"mygoodsnumlabel", mygoodsnumlabel},
      {"goodsSpr", goodsSpr},           {"mygoodsSpr", mygoodsSpr},
      {"npcLayer", npcLayer}};
  for (const auto& m : members) {
    if (name == m.first) return m.second;
  }
  return nullptr;
}

bool TKNpcOrderLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The comma operator binds the member and then reports the name as handled.
  if (name == "controlbtn1") return bindRetainedMember(controlbtn1, node), true;
  if (name == "controlbtn2") return bindRetainedMember(controlbtn2, node), true;
  if (name == "controlbtn3") return bindRetainedMember(controlbtn3, node), true;
  if (name == "buylable") return bindRetainedMember(buylable, node), true;
  if (name == "myownlabel") return bindRetainedMember(myownlabel, node), true;
  if (name == "goodsnumlabel") return bindRetainedMember(goodsnumlabel, node), true;
  if (name == "goldnumlabel") return bindRetainedMember(goldnumlabel, node), true;
  if (name == "mygoodsnumlabel") return bindRetainedMember(mygoodsnumlabel, node), true;
  if (name == "goodsSpr") return bindRetainedMember(goodsSpr, node), true;
  if (name == "mygoodsSpr") return bindRetainedMember(mygoodsSpr, node), true;
  if (name == "npcLayer") return bindRetainedMember(npcLayer, node), true;
  return false;
}

// The layout uses only control buttons, so no menu selector is resolved.
SEL_MenuHandler TKNpcOrderLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKNpcOrderLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onYesClick") return cccontrol_selector(TKNpcOrderLayer::onYesClick);
  if (n == "onNoClick") return cccontrol_selector(TKNpcOrderLayer::onNoClick);
  if (n == "onWaitClick") return cccontrol_selector(TKNpcOrderLayer::onWaitClick);
  return nullptr;
}

void TKNpcOrderLayer::initialize() {
  setTitle(controlbtn1, "g_order_yes");
  setTitle(controlbtn2, "g_order_no");
  setTitle(controlbtn3, "g_order_wait");
  if (buylable != nullptr) buylable->setString(text("g_order_title"));
  if (myownlabel != nullptr) myownlabel->setString(text("g_order_info"));
}

// Runs on every activation, so the counts match the package at the moment the dialog shows.
void TKNpcOrderLayer::onActive() { loading(); }

TKUserOrder* TKNpcOrderLayer::order() {
  TKGameSession* s = session();
  // Only index 0 of the visitor order list is ever shown or acted on.
  if (s == nullptr || s->npcOrderList == nullptr || s->npcOrderList->count() == 0) return nullptr;
  return dynamic_cast<TKUserOrder*>(s->npcOrderList->objectAtIndex(0));
}

void TKNpcOrderLayer::loading() {
  if (npcLayer != nullptr) {
    // The visitor figure is rebuilt from scratch on each loading.
    npcLayer->removeAllChildrenWithCleanup(true);
    if (TKIntroGirlNode* girl = TKIntroGirlNode::create()) {
      girl->setState(0, true);
      npcLayer->addChild(girl);
    }
  }
  TKUserOrder* shown = order();
  TKGameSession* s = session();
  std::string id, asked;
  // With no order, id and the asked count stay empty: the count label is blank, the icons keep
  // their old frames and owned is 0.
  if (shown != nullptr) askedOf(shown->orderInput, id, asked);
  if (goodsnumlabel != nullptr) goodsnumlabel->setString(asked.c_str());
  const std::string picture = id + ".png";
  for (CCSprite* icon : {goodsSpr, mygoodsSpr}) {
    if (icon == nullptr || id.empty()) continue;
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(picture.c_str())) {
      icon->setDisplayFrame(frame);
    }
  }
  const int owned = s != nullptr && !id.empty() ? s->getItemCountInPackageById(id) : 0;
  if (mygoodsnumlabel != nullptr) {
    mygoodsnumlabel->setString(std::to_string(owned).c_str());
    // Red when the package holds fewer than asked. For example, owned 1 and asked "2" gives red.
    // An empty count reads as 0, so it is never red.
    mygoodsnumlabel->setColor(owned < std::atoi(asked.c_str()) ? ccc3(255, 0, 0)
                                                               : ccc3(255, 255, 255));
  }
  m_coinReward.clear();
  if (shown != nullptr) {
    auto* coin =
        dynamic_cast<CCString*>(OrderUtil::getOneOrderOutput(shown->orderOutput)->objectForKey("coin"));
    // An order paying no coins shows "0".
    m_coinReward = coin != nullptr ? coin->m_sString : "0";
  }
  if (goldnumlabel != nullptr) goldnumlabel->setString(m_coinReward.c_str());
  if (controlbtn1 != nullptr) {
    // Cancels any action still running on the yes button and restores its normal size.
    controlbtn1->stopAllActions();
    controlbtn1->setScale(1.0f);
  }
}

void TKNpcOrderLayer::onYesClick(CCObject*, unsigned int) {
  TKUserOrder* shown = order();
  TKGameSession* s = session();
  // With no order or no session there is nothing to buy, so the dialog just closes.
  if (shown == nullptr || s == nullptr) {
    close();
    return;
  }
  CCDictionary* input = OrderUtil::getOneOrderOutput(shown->orderInput);
  std::string id;
  int asked = 0;
  CCDictElement* element = nullptr;
  // Only the first entry the dictionary yields is used. An empty input leaves id empty and asked
  // at 0.
  CCDICT_FOREACH(input, element) {
    id = element->getStrKey();
    auto* count = dynamic_cast<CCString*>(element->getObject());
    asked = count != nullptr ? count->intValue() : 0;
    break;
  }
  // The package covers the asked count, so the order can complete without cash.
  if (s->packageItemIsEnough(id, asked)) {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    // A last seed at stake: the warning is showing; its confirmation
    // completes the order through the visitor.
    if (me != nullptr && me->isLastSeed(building, input)) return;
    buySuccessAction();
    close();
    return;
  }
  // The shortage is the asked count minus the held count. For example, asked 5 and owned 2 gives
  // "3" under the item id. This dialog stays open behind the warning.
  CCDictionary* missing = CCDictionary::create();
  const int owned = s->getItemCountInPackageById(id);
  missing->setObject(CCString::create(std::to_string(asked - owned)), id);
  TKWarnLayer::shared()->show(building, missing, true, false);
}

void TKNpcOrderLayer::onNoClick(CCObject*, unsigned int) {
  // The order is deleted only when the stored entity is a visitor. The dialog closes in every
  // case.
  if (auto* npc = dynamic_cast<TKIsoPlayerNpc*>(building)) npc->deleteOrderAction();
  close();
}

void TKNpcOrderLayer::onWaitClick(CCObject*, unsigned int) { close(); }

void TKNpcOrderLayer::buySuccessAction() {
  // Completes through the visitor with argument 0. Nothing happens when the stored entity is not a
  // visitor.
  if (auto* npc = dynamic_cast<TKIsoPlayerNpc*>(building)) npc->completeOrderAction(0);
}

bool TKNpcOrderLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  CCNode* root = getDisplyObject();
  // Only while the layout root is attached: a point outside every visible part of the panel closes
  // the dialog. Returning true takes every touch, so none reaches the scene below.
  if (touch != nullptr && root != nullptr && root->getParent() != nullptr &&
      !onPanel(root, touch->getLocation())) {
    close();
  }
  return true;
}

}  // namespace TillKeep
