/*
 * Runs the animal book popup: one tab per zoo kind, each tab's animals laid out on two-page
 * spreads the player turns by swiping. refreshAnimalData fills m_animals for the current tab and
 * derives m_spreadCount; initAnimalDataLeft and initAnimalDataRight then fill the two
 * TKAnimalBookCell2 pages made in initialize for spread m_spread. A swipe moves within the tab or
 * wraps to a neighbouring tab, starting a TKPageFlipNode whose callback draws the page still
 * pending and clears m_flipping. Other code may request a page with setCurpage or flipToNeedPage
 * before the popup becomes active; onActive uses that request once.
 */
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"

#include <algorithm>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookCell2.h"
#include "View/Dlg/Circus/TKCircusLayer.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKPageFlipNode.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

const char* const kKinds[] = {"pig", "rabbit", "alpaca", "horse"};
constexpr int kFlipTag = 1;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// A zoo animal of the book: a row of a zoo kind with a book page and a
// breeding grade (the farm's own livestock have none).
bool inBook(TKAnimalDefault* row, const std::string& kind) {
  return row != nullptr && row->picPageNum != 0 && row->breed == kind && row->mate_level > 0;
}

}  // namespace

// The single dialog, built lazily by shared and cleared by purgePopup or the destructor.
TKAnimalBookLayer* TKAnimalBookLayer::s_shared = nullptr;

TKAnimalBookLayer* TKAnimalBookLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKAnimalBookLayer();
    s_shared->init();
  }
  return s_shared;
}

TKAnimalBookLayer::TKAnimalBookLayer() {
  setCCBFileName("animalBookDlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKAnimalBookLayer");
  setAllowCleanOnClose(false);
  // CCArray::create gives an autoreleased array, so it is retained here and released in the
  // destructor.
  m_animals = CCArray::create();
  m_animals->retain();
}

TKAnimalBookLayer::~TKAnimalBookLayer() {
  CC_SAFE_RELEASE(m_animals);
  CC_SAFE_RELEASE(bookCell1);
  CC_SAFE_RELEASE(bookCell2);
  CC_SAFE_RELEASE(pageFlipLayer);
  for (auto*& tab : m_tabBtn) CC_SAFE_RELEASE(tab);
  CC_SAFE_RELEASE(m_left);
  CC_SAFE_RELEASE(m_right);
  // Cleared so a later shared call builds a new dialog instead of returning this destroyed one.
  if (s_shared == this) s_shared = nullptr;
}

void TKAnimalBookLayer::purgePopup() {
  // Only the shared instance drops itself; the release balances the reference taken by new in
  // shared.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

TKPopup* TKAnimalBookLayer::getPopup() { return this; }

CCControlButton* TKAnimalBookLayer::getTab(int index) const {
  return index >= 0 && index < 4 ? m_tabBtn[index] : nullptr;
}

// An unknown breed falls back to tab 0.
int TKAnimalBookLayer::tabOf(const std::string& breed) {
  for (int i = 0; i < 4; ++i) {
    if (breed == kKinds[i]) return i;
  }
  return 0;
}

bool TKAnimalBookLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The four tab buttons are bound under the names m_tabBtn0 to m_tabBtn3.
  for (int i = 0; i < 4; ++i) {
    if (name == "m_tabBtn" + std::to_string(i)) return bindTypedMember(m_tabBtn[i], node);
  }
  if (name == "bookCell1") return bindTypedMember(bookCell1, node);
  if (name == "bookCell2") return bindTypedMember(bookCell2, node);
  if (name == "pageFlipLayer") return bindTypedMember(pageFlipLayer, node);
  return false;
}

SEL_CCControlHandler TKAnimalBookLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKAnimalBookLayer::onBookCloseClick);
  if (n == "onTabBtnClick") return cccontrol_selector(TKAnimalBookLayer::onTabBtnClick);
  return nullptr;
}

void TKAnimalBookLayer::initialize() {
  for (int i = 0; i < 4; ++i) {
    // Tags 1 to 4 let onTabBtnClick recover the tab index as tag minus 1.
    if (m_tabBtn[i] != nullptr) m_tabBtn[i]->setTag(i + 1);
  }
  // A page is only made when its container was bound; a null page makes the matching
  // initAnimalData method return at once.
  holdRetained(m_left, bookCell1 != nullptr ? TKAnimalBookCell2::newAnimalBookCell(bookCell1)
                                            : nullptr);
  holdRetained(m_right, bookCell2 != nullptr ? TKAnimalBookCell2::newAnimalBookCell(bookCell2)
                                             : nullptr);
}

void TKAnimalBookLayer::onActive() {
  m_flipping = false;
  refreshAnimalData();
  // A requested page is used once; one past the tab's last spread opens
  // its last (never an empty spread).
  m_spread = std::min(std::max(m_requestedSpread, 1), m_spreadCount);
  // Cleared so a later opening without a request starts at spread 1; e.g. a request of 4 on a tab
  // of 3 spreads opens spread 3, no request opens spread 1.
  m_requestedSpread = 0;
  // Both pages read m_animals and m_spreadCount, so refreshAnimalData above must run first.
  initAnimalDataLeft();
  initAnimalDataRight();
  initTabState();
}

// Only records the request; nothing is drawn until the next onActive.
void TKAnimalBookLayer::setCurpage(int spread, const std::string& breed) {
  m_requestedSpread = spread;
  m_tab = tabOf(breed);
}

// -- the animals --------------------------------------------------------------------------

void TKAnimalBookLayer::refreshAnimalData() {
  // Rebuilt from the animal table on every call, for the current tab only.
  m_animals->removeAllObjects();
  std::vector<TKAnimalDefault*> rows;
  if (const std::vector<TKDBBaseDefault*>* all =
          TKDatabaseDefault::shared()->rowsOfGroup(TKAnimalDefault::kGroupName)) {
    for (TKDBBaseDefault* base : *all) {
      auto* row = dynamic_cast<TKAnimalDefault*>(base);
      if (inBook(row, kKinds[m_tab])) rows.push_back(row);
    }
  }
  // By grade, within a grade by page, then by id (the table's order).
  std::stable_sort(rows.begin(), rows.end(), [](TKAnimalDefault* a, TKAnimalDefault* b) {
    return a->picPageNum < b->picPageNum;
  });
  std::stable_sort(rows.begin(), rows.end(), [](TKAnimalDefault* a, TKAnimalDefault* b) {
    return a->mate_level < b->mate_level;
  });
  for (TKAnimalDefault* row : rows) m_animals->addObject(row);
  const int count = static_cast<int>(m_animals->count());
  // Spread 1 holds two animals and each later one four, so n animals need ceil((n + 2) / 4)
  // spreads: 2 animals give 1, 3 give 2, 6 give 2, 7 give 3; an empty tab still has its statue
  // spread.
  m_spreadCount = count > 0 ? (count + 2 + 3) / 4 : 1;
}

namespace {
TKAnimalDefault* animalAt(CCArray* list, int index) {
  // Any index outside the list, including the negative ones spread 1 would produce, gives null.
  if (index < 0 || index >= static_cast<int>(list->count())) return nullptr;
  return static_cast<TKAnimalDefault*>(list->objectAtIndex(static_cast<unsigned int>(index)));
}
}  // namespace

void TKAnimalBookLayer::initAnimalDataLeft() {
  if (m_left == nullptr) return;
  const int p = m_spread;
  // The left page of spread 1 is always the tab's statue page, numbered 1.
  if (p == 1) {
    m_left->setAnimalBookCell(nullptr, nullptr, 1, m_spreadCount, m_tab);
    return;
  }
  // Spread p shows animals 4p-6 and 4p-5 on its left page (number 2p-1); e.g. spread 2 shows
  // animals 2 and 3 as page 3. With no first animal the page is left as it was.
  TKAnimalDefault* first = animalAt(m_animals, 4 * p - 6);
  if (first == nullptr) return;
  m_left->setAnimalBookCell(first, animalAt(m_animals, 4 * p - 5), 2 * p - 1, m_spreadCount,
                            m_tab);
}

void TKAnimalBookLayer::initAnimalDataRight() {
  if (m_right == nullptr) return;
  const int p = m_spread;
  // The right page of spread p shows animals 4p-4 and 4p-3 as page 2p; spread 1 shows animals 0
  // and 1 as page 2.
  TKAnimalDefault* first = animalAt(m_animals, 4 * p - 4);
  CCNode* page = m_right->getDisplyObject();
  // The right page is hidden when it has no animal, e.g. spread 2 of a tab with 3 animals, where
  // index 4 is past the end.
  if (first == nullptr) {
    if (page != nullptr) page->setVisible(false);
    return;
  }
  if (page != nullptr) page->setVisible(true);
  m_right->setAnimalBookCell(first, animalAt(m_animals, 4 * p - 3), 2 * p, m_spreadCount, m_tab);
}

void TKAnimalBookLayer::initTabState() {
  for (int i = 0; i < 4; ++i) {
    CCControlButton* tab = m_tabBtn[i];
    if (tab == nullptr) continue;
    const bool selected = i == m_tab;
    const std::string frame =
        "anibookTab" + std::to_string(i) + (selected ? "_selected.png" : "_normal.png");
    // Normal and highlighted states get the same frame, so pressing a tab does not change its
    // look.
    for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted}) {
      if (CCScale9Sprite* back = TKTextureController::shared()->createScale9Sprite(frame.c_str())) {
        tab->setBackgroundSpriteForState(back, state);
      }
    }
    // The selected tab is drawn larger, 173 by 86, against 117 by 74 for the others.
    tab->setPreferredSize(selected ? CCSize(173, 86) : CCSize(117, 74));
  }
}

// True when no album picture marks this animal as collected, false when one does or the id is
// unknown. Pictures whose achievement name is the animal's breed or contains "super" are searched;
// positions count stage 1 items and then stage 2 items, so with 3 stage 1 items an id at stage 2
// position 1 is index 4.
bool TKAnimalBookLayer::hasGetByAnimalId(int animalId) {
  TKAnimalDefault* row = TKModelRows::animal(animalId);
  if (row == nullptr) return false;
  TKGameSession* s = session();
  CCArray* pictures = s != nullptr ? s->getpictureInfo() : nullptr;
  const std::string id = std::to_string(animalId);
  for (unsigned int i = 0; pictures != nullptr && i < pictures->count(); ++i) {
    auto* picture = dynamic_cast<TKUserPicture*>(pictures->objectAtIndex(i));
    TKAchievementDefault* achievement = picture != nullptr ? picture->achievementRow : nullptr;
    if (achievement == nullptr) continue;
    if (achievement->name != row->breed && achievement->name.find("super") == std::string::npos) {
      continue;
    }
    std::vector<std::string> items = achievement->stage1Vec;
    items.insert(items.end(), achievement->stage2Vec.begin(), achievement->stage2Vec.end());
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k] != id) continue;
      // Records the achievement of the latest picture listing the id, even when that index is not
      // yet collected.
      m_achievementId = TKModelRows::idOf(achievement);
      if (picture->hasGetIndex(static_cast<int>(k))) return false;
      // Only the first position of the id in a picture is checked; the search then moves to the
      // next picture.
      break;
    }
  }
  return true;
}

// Lit when the player owns a pet of this animal, or otherwise when an album picture has it
// collected.
bool TKAnimalBookLayer::isAnimalLit(int animalId) {
  if (TKModelRows::animal(animalId) == nullptr) return false;
  CCArray* owned = PetManger::shared()->getMyPetData();
  for (unsigned int i = 0; owned != nullptr && i < owned->count(); ++i) {
    auto* model = dynamic_cast<TKNewAnimal*>(owned->objectAtIndex(i));
    if (model != nullptr && TKModelRows::idOf(model->animalRow) == animalId) return true;
  }
  return !hasGetByAnimalId(animalId);
}

// True only for a known animal not yet collected: it posts ANIMALACHICHANGE with the achievement
// id found (0 when no picture lists it), requests the animal's page and breed tab, and remembers
// it so its light pulses. The page number is used as the spread number, and an onActive is still
// needed to show it.
bool TKAnimalBookLayer::flipToNeedPage(const std::string& animalId) {
  TKAnimalDefault* row = TKModelRows::animal(CommUtil::toInt(animalId));
  if (row == nullptr) return false;
  m_achievementId = 0;
  if (!hasGetByAnimalId(row->id)) return false;
  NotifyUtil::shared()->postNotification(
      "ANIMALACHICHANGE", CCString::create(std::to_string(m_achievementId)));
  setCurpage(row->picPageNum, row->breed);
  m_newAnimalId = animalId;
  return true;
}

// -- turning pages ------------------------------------------------------------------------

bool TKAnimalBookLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // A touch start is only recorded while the book is a child of the container tagged 2400; the
  // touch is claimed in every case.
  CCNode* popups = UIUtil::getContainerByTag(2400);
  if (popups != nullptr && popups->getChildByTag(kPopupTag) != nullptr && touch != nullptr) {
    startTouch(touch->getLocation());
  }
  return true;
}

void TKAnimalBookLayer::startTouch(const CCPoint& start) {
  m_touchStart = start;
  // Resetting the count allows one flip per touch.
  m_flippedThisTouch = 0;
}

void TKAnimalBookLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch == nullptr) return;
  swipe(m_touchStart.x, touch->getLocation().x,
        CCDirector::sharedDirector()->getWinSize().width);
}

void TKAnimalBookLayer::swipe(float startX, float x, float width) {
  // Ignored until the drag is longer than kSwipe, while a flip is animating, or once this touch
  // has already turned a page.
  if (std::abs(x - startX) <= kSwipe || m_flipping || m_flippedThisTouch != 0) return;
  const float half = width / 2;
  // A drag to the left that started on the right half goes forward, wrapping from the last spread
  // to the next tab; a drag to the right that started on the left half goes back, from spread 1 to
  // the previous tab.
  if (startX > half && startX - x > 0) {
    if (m_spread < m_spreadCount) {
      ++m_spread;
      flipWithin(true);
    } else {
      m_spread = 1;
      flipTab(true);
    }
  } else if (startX < half && x - startX > 0) {
    if (m_spread > 1) {
      --m_spread;
      flipWithin(false);
    } else {
      flipTab(false);
    }
  }
}

void TKAnimalBookLayer::startFlipAnimation(int state) {
  // Set before the animation exists; changePageCallBack clears it when the flip ends, and swipe
  // refuses new flips meanwhile.
  m_flipping = true;
  if (pageFlipLayer == nullptr) return;
  if (TKPageFlipNode* flip = TKPageFlipNode::create()) {
    flip->setState(state, false,
                   CCCallFuncO::create(this, callfuncO_selector(TKAnimalBookLayer::changePageCallBack),
                                       nullptr));
    flip->setPosition(CCPoint(340, 200));
    // Any earlier flip node is removed so only one animation runs at a time.
    pageFlipLayer->removeChildByTag(kFlipTag, true);
    pageFlipLayer->addChild(flip, 1, kFlipTag);
  }
}

void TKAnimalBookLayer::flipWithin(bool forward) {
  m_forward = forward;
  startFlipAnimation(forward ? 0 : 1);
  // The page revealed under the turning sheet is drawn now; the other page waits for
  // changePageCallBack.
  if (forward) {
    initAnimalDataRight();
  } else {
    initAnimalDataLeft();
  }
  m_flippedThisTouch = 1;
}

void TKAnimalBookLayer::flipTab(bool forward) {
  m_forward = forward;
  startFlipAnimation(forward ? 0 : 1);
  m_flippedThisTouch = 1;
  m_requestedSpread = 0;
  // Plus 3 modulo 4 steps back one tab with wrap-around, e.g. tab 0 goes to tab 3.
  m_tab = forward ? (m_tab + 1) % 4 : (m_tab + 3) % 4;
  initTabState();
  // Must follow the tab change, since going back needs the new tab's m_spreadCount to open its
  // last spread.
  refreshAnimalData();
  if (forward) {
    m_spread = 1;
    initAnimalDataRight();
  } else {
    m_spread = m_spreadCount;
    initAnimalDataLeft();
  }
}

void TKAnimalBookLayer::changePageCallBack(CCObject*) {
  // Once the flip ends, the page that stayed covered is drawn for the new spread.
  if (m_forward) {
    initAnimalDataLeft();
  } else {
    initAnimalDataRight();
  }
  m_flipping = false;
  if (pageFlipLayer != nullptr) pageFlipLayer->removeChildByTag(kFlipTag, true);
}

void TKAnimalBookLayer::onTabBtnClick(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  if (node == nullptr) return;
  const int tag = node->getTag();
  // Unknown tags and the tab already shown are ignored.
  if (tag < 1 || tag > 4 || tag == m_tab + 1) return;
  m_tab = tag - 1;
  m_requestedSpread = 0;
  onActive();
}

void TKAnimalBookLayer::onBookCloseClick(CCObject*, unsigned int) {
  // Holds the dialog alive until this method ends, since it still reads its members after close.
  retain();
  if (pageFlipLayer != nullptr) pageFlipLayer->removeChildByTag(kFlipTag, true);
  m_newAnimalId.clear();
  m_requestedSpread = 0;
  close();
  // A one-shot flag: the new-animal popup for the pet house opens once, and otherwise the circus
  // popup reopens when it asked for that.
  if (m_canOpenAniDlg) {
    m_canOpenAniDlg = false;
    if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
      TKPopupManager::shared()->showPopup(NewAniLayer::shared()->setBuilding(house), true,
                                          nullptr, nullptr, true);
    }
  } else if (TKCircusLayer::hasShared() && TKCircusLayer::shared()->getshouldReOpenCircus()) {
    // Opened after an animal box: back to the circus's boxes.
    TKPopupManager::shared()->showPopup(TKCircusLayer::shared(), false, nullptr, nullptr, true);
  }
  release();
}

}  // namespace TillKeep
