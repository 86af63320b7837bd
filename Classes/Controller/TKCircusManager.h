#pragma once
// The circus state that outlives the circus dialogs: the animal boxes opened
// in the current cycle of six ("buyNum" of the load-game "circusData"), the
// flag that places the next animal view built at the circus, and the level
// rule of the persisted free-first-box flag "TK_ISFREE".
//
//   TKCircusManager::shared()->setData(circusData);   // load game
//   TKCircusManager::shared()->start();               // every world load

#include "engine2d.h"

namespace TillKeep {

class TKCircusManager : public engine2d::CCObject {
 public:
  /// Made on first use; never freed.
  static TKCircusManager* shared();
  ~TKCircusManager() override;

  virtual bool init() { return true; }

  /// Keeps a copy of the load-game "circusData" dictionary; its string
  /// "buyNum" becomes the count (kept otherwise). Null changes nothing.
  void setData(engine2d::CCDictionary* circusData);
  /// On the own farm at level 8 or more, stores "TK_ISFREE" = 0.
  void start();

  /// For a won animal the player had not collected: lets the animal book
  /// mark it new and turns the book's next showing to the tab and spread
  /// where the animal stands in the book. False (the book untouched) for an
  /// animal collected before or not in the book.
  static bool turnAnimalBookTo(int animalId);

  int getNewPetPending() const { return newPetPending; }
  void setNewPetPending(int pending) { newPetPending = pending; }
  int getBuyNum() const { return buyNum; }
  void setBuyNum(int count) { buyNum = count; }
  engine2d::CCDictionary* getCircusData() const { return circusData; }

  /// 1 while an animal won at the circus waits to be placed on the farm.
  int newPetPending = 0;
  /// Animal boxes opened in the current cycle (0-5; at 5 the next is free).
  int buyNum = 0;

 protected:
  TKCircusManager() = default;

 private:
  engine2d::CCDictionary* circusData = nullptr;
};

}  // namespace TillKeep
