#pragma once
// The hint that a map object opens at a higher level: a band at the top of
// the screen that lets touches through to the farm and goes away on the
// next touch of the stage (hide()).

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKLevelOpenLayer : public GameUIFactory {
 public:
  static TKLevelOpenLayer* shared();

  TKLevelOpenLayer();
  ~TKLevelOpenLayer() override;

  virtual std::string getLevelInfo();
  virtual void setLevelInfo(std::string text);
  virtual std::string getIntroInfo();
  virtual void setIntroInfo(std::string text);
  virtual bool getIsShow();
  virtual void setIsShow(bool shown);

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Not shown any more, then close().
  void hide();

  engine2d::CCLabelTTF* getLevelLabel() const { return m_levelLb; }
  engine2d::CCLabelTTF* getLevelInfoLabel() const { return m_levelInfoLb; }
  engine2d::CCLayer* getMainLayer() const { return m_mainLayer; }

 protected:
  static TKLevelOpenLayer* m_pObjManager;

 private:
  engine2d::CCLabelTTF* m_levelLb = nullptr;
  engine2d::CCLabelTTF* m_levelInfoLb = nullptr;
  engine2d::CCLayer* m_mainLayer = nullptr;
  std::string m_levelInfo;
  std::string m_introInfo;
  bool m_isShow = false;
};

}  // namespace TillKeep
