#pragma once
// One row of the train ranking: place, movement, name, score and level of
// a player; another player's row offers a visit to that farm (first touch
// shows the offer, a second one visits).

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TrainScoreItem : public TKCellBase {
 public:
  static TrainScoreItem* create();
  ~TrainScoreItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;
  void onCellHighlight(int index) override;
  using TKCellBase::update;
  void update(int index);

  engine2d::CCLabelTTF* getNumTxt() const { return m_numTxt; }
  engine2d::CCLabelTTF* getChangeNumTxt() const { return m_changeNumTxt; }
  engine2d::CCLabelTTF* getNameTxt() const { return m_nameTxt; }
  engine2d::CCLayer* getVisitLayer() const { return m_visitLayer; }
  engine2d::CCSprite* getBg1() const { return m_bg1; }
  engine2d::CCSprite* getBg2() const { return m_bg2; }

  /// Fills a place, a movement text and arrow from a ranking row; shared by
  /// the rows and the dialog's own box.
  static void showMovement(engine2d::CCDictionary* row, engine2d::CCLabelTTF* text,
                           engine2d::CCSprite* up, engine2d::CCSprite* down,
                           engine2d::CCSprite* equal);

 private:
  engine2d::CCDictionary* m_row = nullptr;
  engine2d::CCLabelTTF* m_numTxt = nullptr;
  engine2d::CCLabelTTF* m_changeNumTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCLabelTTF* m_scoreTxt = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCSprite* m_upImg = nullptr;
  engine2d::CCSprite* m_downImg = nullptr;
  engine2d::CCSprite* m_equalImg = nullptr;
  engine2d::CCSprite* m_bg1 = nullptr;
  engine2d::CCSprite* m_bg2 = nullptr;
  engine2d::CCLayer* m_visitLayer = nullptr;
  engine2d::CCLabelTTF* m_isVisitTxt = nullptr;
};

}  // namespace TillKeep
