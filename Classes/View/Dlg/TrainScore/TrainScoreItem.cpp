/*
 * Fills and handles one cell of the train ranking list. Each draw fetches the row at the cell's
 * index from the shared TrainScoreUI, keeps it retained, and writes its place, level, score, name
 * and movement into the labels bound from trainScoreItem.ccbi. A touch on another player's row
 * first hides every row's visit offer through TrainScoreUI and then shows this row's offer. A
 * touch while the offer shows visits that player's farm by gameuid. Values missing from a row read
 * as an empty text or 0.
 */
#include "View/Dlg/TrainScore/TrainScoreItem.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Gives an empty text when the row is null, lacks the key or holds a non-string value, so callers
// need no null checks.
std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// atoi turns a missing or non-numeric field into 0, and showMovement treats a lastRank of 0 as
// having no previous place.
int number(CCDictionary* row, const char* key) { return atoi(field(row, key).c_str()); }

void setText(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) label->setString(text.c_str());
}

// False when there is no active player, so then every row counts as another player's.
bool isOwn(CCDictionary* row) {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  return me != nullptr && number(row, "gameuid") == me->gameuid;
}

}  // namespace

TrainScoreItem* TrainScoreItem::create() {
  auto* item = new TrainScoreItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

TrainScoreItem::~TrainScoreItem() {
  CC_SAFE_RELEASE(m_row);
  CC_SAFE_RELEASE(m_numTxt);
  CC_SAFE_RELEASE(m_changeNumTxt);
  CC_SAFE_RELEASE(m_levelTxt);
  CC_SAFE_RELEASE(m_scoreTxt);
  CC_SAFE_RELEASE(m_nameTxt);
  CC_SAFE_RELEASE(m_upImg);
  CC_SAFE_RELEASE(m_downImg);
  CC_SAFE_RELEASE(m_equalImg);
  CC_SAFE_RELEASE(m_bg1);
  CC_SAFE_RELEASE(m_bg2);
  CC_SAFE_RELEASE(m_visitLayer);
  CC_SAFE_RELEASE(m_isVisitTxt);
}

bool TrainScoreItem::init() {
  // The ccbi members are bound during readCcbiFile through onAssignCCBMemberVariable, so the visit
  // layer can only be hidden after that call.
  if (!TKCellBase::init() || !readCcbiFile("trainScoreItem.ccbi")) return false;
  if (m_visitLayer != nullptr) m_visitLayer->setVisible(false);
  return true;
}

bool TrainScoreItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_numTxt")
    bindRetainedMember(m_numTxt, node);
  else if (name == "m_changeNumTxt")
    bindRetainedMember(m_changeNumTxt, node);
  else if (name == "m_levelTxt")
    bindRetainedMember(m_levelTxt, node);
  else if (name == "m_scoreTxt")
    bindRetainedMember(m_scoreTxt, node);
  else if (name == "m_nameTxt")
    bindRetainedMember(m_nameTxt, node);
  else if (name == "m_upImg")
    bindRetainedMember(m_upImg, node);
  else if (name == "m_downImg")
    bindRetainedMember(m_downImg, node);
  else if (name == "m_equalImg")
    bindRetainedMember(m_equalImg, node);
  else if (name == "m_bg1")
    bindRetainedMember(m_bg1, node);
  else if (name == "m_bg2")
    bindRetainedMember(m_bg2, node);
  else if (name == "m_visitLayer")
    bindRetainedMember(m_visitLayer, node);
  else if (name == "m_isVisitTxt")
    bindRetainedMember(m_isVisitTxt, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TrainScoreItem::onResolveCCBCCControlSelector(CCObject*, const char*) {
  return nullptr;
}

// Table cells are reused for different indices, so every draw refills the whole cell from the
// current row.
void TrainScoreItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  update(index);
}

void TrainScoreItem::showMovement(CCDictionary* row, CCLabelTTF* text, CCSprite* up, CCSprite* down,
                                  CCSprite* equal) {
  // A smaller rank is the better place. Rank 5 with lastRank 8 shows "3" and the up arrow; rank 9
  // with lastRank 4 shows "5" and the down arrow. The text is capped at 999, so rank 1200 from
  // lastRank 10 shows "999". A lastRank of 0 or an unchanged place leaves the text empty and shows
  // the equal arrow.
  const int rank = number(row, "rank");
  const int last = number(row, "lastRank");
  const int moved = abs(rank - last);
  setText(text, last == 0 || moved == 0 ? "" : std::to_string(moved < 999 ? moved : 999));
  const bool fell = last != 0 && last < rank;
  const bool rose = last != 0 && rank < last;
  if (up != nullptr) up->setVisible(rose);
  if (down != nullptr) down->setVisible(fell);
  if (equal != nullptr) equal->setVisible(!rose && !fell);
}

void TrainScoreItem::update(int index) {
  CCDictionary* row = TrainScoreUI::shared()->getCurItemByIdx(index);
  // Cleared first so that an offer shown on a reused cell doesn't carry over to another row. With
  // no row for the index, the rest of the cell keeps its old texts.
  if (m_visitLayer != nullptr) m_visitLayer->setVisible(false);
  if (row == nullptr) return;
  // The new row is retained before the old one is released, so redrawing the same row doesn't free
  // it.
  row->retain();
  CC_SAFE_RELEASE(m_row);
  m_row = row;
  // The own row hides bg2, and onCellHighlight uses bg2's visibility to decide whether a visit may
  // be offered.
  if (m_bg2 != nullptr) m_bg2->setVisible(!isOwn(row));
  setText(m_numTxt, field(row, "rank"));
  setText(m_levelTxt, field(row, "level"));
  setText(m_scoreTxt, field(row, "score"));
  const std::string name = field(row, "nickName");
  // A row without a nickName shows its gameuid instead.
  setText(m_nameTxt, name.empty() ? field(row, "gameuid") : name);
  showMovement(row, m_changeNumTxt, m_upImg, m_downImg, m_equalImg);
  setText(m_isVisitTxt, TKLocalization::sharedLocalization()->getRawText("visitFriendButton"));
}

void TrainScoreItem::onCellHighlight(int /*index*/) {
  // Touches before the first draw do nothing.
  if (m_row == nullptr) return;
  // This is the second touch: the offer is already up, so the touch visits the row's player.
  if (m_visitLayer != nullptr && m_visitLayer->isVisible()) {
    TKGameController::shared()->visitNeighbor(number(m_row, "gameuid"), "", false);
    return;
  }
  // The own row (bg2 hidden) never gets an offer. Since all offers are hidden before this one is
  // shown, at most one row shows an offer at a time.
  if (m_bg2 == nullptr || !m_bg2->isVisible()) return;
  TrainScoreUI::shared()->hideVisitOffers();
  if (m_visitLayer != nullptr) m_visitLayer->setVisible(true);
}

}  // namespace TillKeep
