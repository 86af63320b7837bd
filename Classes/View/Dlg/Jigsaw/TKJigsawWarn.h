#pragma once
// The jigsaw's cash confirmation: buying every locked square (mode 1), one
// square (mode 2, may be switched off with its check box) or a step without
// play times (mode 3, may be switched off too). OK takes the cash and does
// the purchase (sent to the server through the board), or hands the step
// back to the board; closing pays nothing.

#include <string>
#include <vector>

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKJigsawWarn : public TKPopup {
 public:
  static TKJigsawWarn* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKJigsawWarn();
  ~TKJigsawWarn() override;

  virtual bool init() { return true; }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override {}
  void initialize() override {}
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Shows the question for `mode` (1 all squares, 2 one square, 3 a paid
  /// step) at `cost` cash; `replace` replaces the board instead of showing
  /// over it.
  void onShow(int cost, int piece, int mode, bool replace);
  void onOkClick();
  void onCloseClick(engine2d::CCObject* sender, unsigned int event);
  void onforbidClick();
  bool isContainWarn(std::vector<std::string> list, int number);
  void onNetCmdSucc(engine2d::CCObject*) {}
  void onNetCmdFail(engine2d::CCObject*) {}

  int getMode() const { return m_mode; }
  int getPiece() const { return m_piece; }
  int getCost() const { return m_cost; }
  bool getDontRemind() const { return m_dontRemind; }
  engine2d::CCSprite* getOKSprite() const { return oKSprite; }
  engine2d::extension::CCControlButton* getForbidBtn() const { return forbidBtn; }
  engine2d::CCLabelTTF* getDontTipLb() const { return dontTipLb; }
  engine2d::CCLabelTTF* getTipInfoLb() const { return tipInfoLb; }
  engine2d::extension::CCControlButton* getOkbtn() const { return okbtn; }

 private:
  static TKJigsawWarn* s_shared;
  void okClicked(engine2d::CCObject*, unsigned int) { onOkClick(); }
  void forbidClicked(engine2d::CCObject*, unsigned int) { onforbidClick(); }

  int m_mode = 0;
  int m_piece = 0;
  int m_cost = 0;
  bool m_dontRemind = false;
  engine2d::CCSprite* oKSprite = nullptr;
  engine2d::extension::CCControlButton* forbidBtn = nullptr;
  engine2d::CCLabelTTF* dontTipLb = nullptr;
  engine2d::CCLabelTTF* tipInfoLb = nullptr;
  engine2d::extension::CCControlButton* okbtn = nullptr;
};

}  // namespace TillKeep
