#pragma once
// One page of the animal book: the statue page of a tab, or up to two
// animals, each its picture (lit or a placeholder), name, description and
// grade stars; a newly obtained animal's light turns and pulses.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"

namespace TillKeep {

class TKAnimalDefault;

class TKAnimalBookCell2 : public GameUIFactory {
 public:
  /// A page loaded into `container` (autoreleased).
  static TKAnimalBookCell2* newAnimalBookCell(engine2d::CCLayer* container);
  ~TKAnimalBookCell2() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  /// Shows animals `a` and `b` (either may be null; both null: the statue
  /// page) as page `pageNumber` of tab `tab`.
  void setAnimalBookCell(TKAnimalDefault* a, TKAnimalDefault* b, int pageNumber, int spreadCount,
                         int tab);

  TKAnimalDefault* getAnimal1() const { return m_animal1; }
  TKAnimalDefault* getAnimal2() const { return m_animal2; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  TKAnimalBookCell2() = default;
  void initLayer1Data();
  void initLayer2Data();
  void initLayer3Data();
  void initAnimalInfo(TKAnimalDefault* animal, engine2d::CCSprite* picture,
                      engine2d::CCLabelTTF* info, engine2d::CCLayer* stars,
                      engine2d::CCLabelTTF* name, engine2d::CCSprite* light);

  TKAnimalDefault* m_animal1 = nullptr;  // retained
  TKAnimalDefault* m_animal2 = nullptr;  // retained
  int m_tab = 0;

  engine2d::CCLayer* m_layer1 = nullptr;
  engine2d::CCLayer* m_layer2 = nullptr;
  engine2d::CCLayer* m_layer3 = nullptr;
  engine2d::CCLayer* m_levelLayer1 = nullptr;
  engine2d::CCLayer* m_levelLayer2 = nullptr;
  engine2d::CCSprite* m_bookcellbg1 = nullptr;
  engine2d::CCSprite* m_bookcellbg2 = nullptr;
  engine2d::CCSprite* m_light1 = nullptr;
  engine2d::CCSprite* m_light2 = nullptr;
  engine2d::CCSprite* m_picItemSp1 = nullptr;
  engine2d::CCSprite* m_picItemSp2 = nullptr;
  engine2d::CCSprite* m_rewardbg1 = nullptr;
  engine2d::CCSprite* m_rewardbg2 = nullptr;
  engine2d::CCLabelTTF* m_animalInfo1 = nullptr;
  engine2d::CCLabelTTF* m_animalInfo2 = nullptr;
  engine2d::CCLabelTTF* m_animalName1 = nullptr;
  engine2d::CCLabelTTF* m_animalName2 = nullptr;
  engine2d::CCLabelTTF* m_name1 = nullptr;
  engine2d::CCLabelTTF* m_name2 = nullptr;
  engine2d::CCLabelTTF* m_pageTTF = nullptr;
};

}  // namespace TillKeep
