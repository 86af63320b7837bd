/*
 * Fills one page of the animal book: either the tab's statue page or one or two animal slots, by
 * switching among three layers. setAnimalBookCell keeps the tab, page number and both animals,
 * then picks which of initLayer1Data, initLayer2Data and initLayer3Data run; initAnimalInfo draws
 * a single slot, asking TKAnimalBookLayer::shared() whether the animal is lit and whether it is
 * the newly obtained one. The layout members are bound by name while animalBookCell2.ccbi is read,
 * and released with the two held animals in the destructor.
 */
#include "View/Dlg/AnimalBook/TKAnimalBookCell2.h"

#include <utility>

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;

namespace {

// One row per tab index 0 to 3; the first frame of a row goes to m_rewardbg1, the second to
// m_rewardbg2.
const char* const kStatues[4][2] = {{"230072.png", "230073.png"},
                                    {"230089.png", "230090.png"},
                                    {"230074.png", "230075.png"},
                                    {"230091.png", "230092.png"}};

const char* rawText(const std::string& key) {
  return TKLocalization::sharedLocalization()->getRawText(key.c_str());
}

void setFrame(CCSprite* sprite, const std::string& frame) {
  if (sprite == nullptr) return;
  // When no frame by that name can be made, the sprite keeps whatever frame it had.
  if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    sprite->setDisplayFrame(f);
  }
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

}  // namespace

TKAnimalBookCell2* TKAnimalBookCell2::newAnimalBookCell(CCLayer* container) {
  auto* page = new TKAnimalBookCell2();
  page->init();
  page->autorelease();
  page->readCcbiFile("animalBookCell2.ccbi", "TKAnimalBookCell2", container,
                     TKAnimalBookLayer::kPopupTag, 0, false);
  // The loaded page's display object is reset to scale 1 whatever the layout file set.
  if (page->getDisplyObject() != nullptr) page->getDisplyObject()->setScale(1.0f);
  return page;
}

TKAnimalBookCell2::~TKAnimalBookCell2() {
  CC_SAFE_RELEASE(m_animal1);
  CC_SAFE_RELEASE(m_animal2);
  // Local copies of all twenty layout pointers, each released once below.
  CCNode* members[] = {m_layer1,      m_layer2,      m_layer3,      m_levelLayer1, m_levelLayer2,
                       m_bookcellbg1, m_bookcellbg2, m_light1,      m_light2,      m_picItemSp1,
                       m_picItemSp2,  m_rewardbg1,   m_rewardbg2,   m_animalInfo1, m_animalInfo2,
                       m_animalName1, m_animalName2, m_name1,       m_name2,       m_pageTTF};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
}

bool TKAnimalBookCell2::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// Each line returns the result of binding the member whose name matches exactly; a name matching
// none falls through to false.
#define BOOK_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  BOOK_BIND(m_layer1)
  BOOK_BIND(m_layer2)
  BOOK_BIND(m_layer3)
  BOOK_BIND(m_levelLayer1)
  BOOK_BIND(m_levelLayer2)
  BOOK_BIND(m_bookcellbg1)
  BOOK_BIND(m_bookcellbg2)
  BOOK_BIND(m_light1)
  BOOK_BIND(m_light2)
  BOOK_BIND(m_picItemSp1)
  BOOK_BIND(m_picItemSp2)
  BOOK_BIND(m_rewardbg1)
  BOOK_BIND(m_rewardbg2)
  BOOK_BIND(m_animalInfo1)
  BOOK_BIND(m_animalInfo2)
  BOOK_BIND(m_animalName1)
  BOOK_BIND(m_animalName2)
  BOOK_BIND(m_name1)
  BOOK_BIND(m_name2)
  BOOK_BIND(m_pageTTF)
#undef BOOK_BIND
  return false;
}

CCNode* TKAnimalBookCell2::member(const std::string& name) const {
  // Only the fifteen names in this table resolve; any other name, bound or not, gives null.
  const std::pair<const char*, CCNode*> members[] = {
      {"m_layer1", m_layer1},       {"m_layer2", m_layer2},       {"m_layer3", m_layer3},
      {"m_levelLayer1", m_levelLayer1}, {"m_levelLayer2", m_levelLayer2},
      {"m_light1", m_light1},       {"m_light2", m_light2},       {"m_picItemSp1", m_picItemSp1},
      {"m_picItemSp2", m_picItemSp2}, {"m_rewardbg1", m_rewardbg1}, {"m_rewardbg2", m_rewardbg2},
      {"m_name1", m_name1},         {"m_name2", m_name2},         {"m_pageTTF", m_pageTTF},
      {"m_animalName1", m_animalName1}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void TKAnimalBookCell2::setAnimalBookCell(TKAnimalDefault* a, TKAnimalDefault* b, int pageNumber,
                                          int, int tab) {
  // Set before any initLayer method runs, because initLayer1Data picks its statue frames by m_tab.
  m_tab = tab;
  if (m_pageTTF != nullptr) m_pageTTF->setString(std::to_string(pageNumber).c_str());
  // Both animals are held before drawing, since initLayer2Data and initLayer3Data read m_animal1
  // and m_animal2 rather than the arguments.
  holdRetained(m_animal1, a);
  holdRetained(m_animal2, b);
  // With a and b, initLayer2Data runs first and hides layer 3, then initLayer3Data shows it again;
  // in the other order the second slot would end up hidden. With a alone only layer 2 shows.
  if (a != nullptr) {
    initLayer2Data();
    if (b != nullptr) initLayer3Data();
  } else if (b == nullptr) {
    initLayer1Data();
  } else {
    initLayer3Data();
  }
}

void TKAnimalBookCell2::initLayer1Data() {
  // A tab outside 0 to 3 uses row 0 of the statue table instead of reading past it.
  const int tab = m_tab >= 0 && m_tab < 4 ? m_tab : 0;
  setFrame(m_rewardbg1, kStatues[tab][0]);
  setFrame(m_rewardbg2, kStatues[tab][1]);
  if (m_animalName1 != nullptr) UIUtil::fitLabelText(m_animalName1, rawText("The_statue_info1"), false);
  if (m_animalName2 != nullptr) UIUtil::fitLabelText(m_animalName2, rawText("The_statue_info2"), false);
  setShown(m_layer1, true);
  setShown(m_layer2, false);
  setShown(m_layer3, false);
}

void TKAnimalBookCell2::initLayer2Data() {
  initAnimalInfo(m_animal1, m_picItemSp1, m_animalInfo1, m_levelLayer1, m_name1, m_light1);
  setShown(m_layer1, false);
  setShown(m_layer2, true);
  setShown(m_layer3, false);
}

void TKAnimalBookCell2::initLayer3Data() {
  initAnimalInfo(m_animal2, m_picItemSp2, m_animalInfo2, m_levelLayer2, m_name2, m_light2);
  setShown(m_layer1, false);
  setShown(m_layer2, true);
  setShown(m_layer3, true);
}

void TKAnimalBookCell2::initAnimalInfo(TKAnimalDefault* animal, CCSprite* picture,
                                       CCLabelTTF* info, CCLayer* stars, CCLabelTTF* name,
                                       CCSprite* light) {
  if (animal == nullptr) return;
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  const bool lit = book->isAnimalLit(animal->id);
  if (picture != nullptr) {
    // A lit animal shows "<id>.png", an unlit one "<breed>_empty1.png"; e.g. id 105 of breed
    // rabbit gives "105.png" or "rabbit_empty1.png".
    setFrame(picture, lit ? std::to_string(animal->id) + ".png" : animal->breed + "_empty1.png");
    // Animals not yet owned stay in shadow.
    picture->setColor(lit ? ccc3(255, 255, 255) : ccc3(70, 70, 70));
    const CCSize size = picture->getContentSize();
    // Pictures up to 90 in both width and height are enlarged by 1.2; a larger side in either
    // direction keeps scale 1.
    picture->setScale(size.width > 90 || size.height > 90 ? 1.0f : 1.2f);
  }
  if (name != nullptr) UIUtil::fitLabelText(name, rawText(animal->name), false);
  // The description text is looked up under the animal's name key with "_info" appended, and
  // fitted to the label's height.
  if (info != nullptr) UIUtil::fitlabelForHeight(info, rawText(animal->name + "_info"));
  if (stars != nullptr) {
    // Old stars are removed first so redrawing a page does not pile stars up.
    stars->removeAllChildrenWithCleanup(true);
    for (int i = 0; i < animal->mate_level; ++i) {
      if (CCSprite* star = TKTextureController::shared()->createSpriteTryFromSheet(
              "upgradeStar_full.png")) {
        star->setScale(0.4f);
        // One star per breeding grade, 30 apart from x 16: three grades put stars at x 16, 46 and
        // 76.
        star->setPosition(CCPoint(16 + 30 * i, 16));
        stars->addChild(star);
      }
    }
  }
  if (light != nullptr) {
    // Earlier pulses are stopped first so redrawing never stacks a second repeating action on the
    // light.
    light->stopAllActions();
    if (CommUtil::toInt(book->getNewAnimalid()) == animal->id) {
      light->setVisible(true);
      CCFiniteTimeAction* pulse =
          CCSpawn::create(CCScaleBy::create(1.0f, 1.2f), CCRotateBy::create(3.0f, 360), nullptr);
      light->runAction(CCRepeatForever::create(
          CCSequence::create(pulse, pulse->reverse(), nullptr)));
    } else {
      light->setVisible(false);
    }
  }
}

}  // namespace TillKeep
