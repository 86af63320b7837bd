#pragma once
// The newbie tutorial's guide girl standing on the map, with a speech tip
// over her head. A tap on her tells the tutorial ("npcClicked").

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKNpcSpinNode;

class TKNewbieNpc : public TKIsoEntity {
 public:
  /// Item id of her map model.
  static const int kItemId = 2;
  /// Tag of the label inside the tip.
  static const int kTipLabelTag = 100;

  static TKNewbieNpc* create();
  /// The first map object of item id 2 on the stage, when it is the girl.
  static TKNewbieNpc* onMap();
  ~TKNewbieNpc() override;

  bool init() override;
  void initSkin() override;
  void dispose() override;
  void cleanup() override;
  bool checkOver(int x, int y) override;
  using TKIsoEntity::checkOver;
  void onClick() override;

  virtual std::string getNpcName() { return npcName; }
  virtual void setNpcName(std::string name) { npcName = std::move(name); }

  /// 3 plays her idle look; another state clears the state word only.
  void setNPCState(int state);
  /// Shows the text of `key` in the tip (a few keys become a variant that
  /// fits the farm); an empty key or "hide" hides it.
  void showTip(std::string key);
  /// true: the tip grows in from 0.2; false: stops that and sets scale 1.
  void tipAction(bool show);
  TKNpcSpinNode* getNpcNode() { return npcNode; }
  engine2d::CCNode* getTipNode() { return tipNode; }
  /// Puts the shown tip, drawn on the map's top layer over every building,
  /// beside her where nothing the HUD draws covers it, it stays in the
  /// window and it keeps off what the tutorial arrow points at: above right
  /// of her head first, then above left, below right, below left, then
  /// those moved away step by step; the first clear place wins, else the one
  /// least covered, the HUD and the window's edge counting before the
  /// arrow's target. When she stands beyond the window's edge the tip is
  /// moved inside. Runs every frame while the tip shows.
  void placeTipClearOfHud(float dt = 0);
  /// Disposes of her and takes her off the map.
  void removeNpc();

  const std::string& getNpcState() const { return npcState; }

 private:
  void initTip();
  /// Takes the tip off whatever layer holds it.
  void detachTip();

  std::string npcName = "Girl";
  std::string npcState;
  TKNpcSpinNode* npcNode = nullptr;
  engine2d::CCNode* tipNode = nullptr;
};

}  // namespace TillKeep
