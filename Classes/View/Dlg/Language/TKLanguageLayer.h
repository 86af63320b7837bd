#pragma once
// The language choice: the game's fifteen languages, three to a row, each
// with its icon and name; the language in use is marked. Picking another one
// stores it, loads its texts and has every dialog reload its layout.

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Language/TKLanguageCell.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKLanguageLayer : public GameUIFactory {
 public:
  /// The codes and display names, entry n of one belonging to entry n of
  /// the other.
  static const char* const sm_lanArr;
  static const char* const sm_lanText;

  static TKLanguageLayer* shared();

  TKLanguageLayer();
  ~TKLanguageLayer() override;

  void initialize() override;
  void onReloadCCB() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void renderItemList();
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  TKTableViewExt<TKLanguageCell>* getList() const { return m_list; }

 private:
  engine2d::CCLabelTTF* titleTTF = nullptr;
  engine2d::CCLayer* languageLayer = nullptr;
  TKTableViewExt<TKLanguageCell>* m_list = nullptr;
};

}  // namespace TillKeep
