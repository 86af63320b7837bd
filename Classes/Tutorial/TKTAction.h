#pragma once
// The base of every tutorial action. A registry holds one action per name and
// hands it the argument text of a script row ("showArrow:10010,0" gives the
// arrow action "10010,0"). The registry asks checkAction first and only runs
// initData and enterAction when the action is not yet in the state asked for,
// so an action performed every frame works once per new request.
//
// The base also finds where guide characters, arrows and map pans go: the
// first map object of an item id, its position, and a free tile beside it.

#include <string>

#include "Util/Map/GridPoint.h"
#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKTAction : public engine2d::CCObject {
 public:
  TKTAction() = default;
  ~TKTAction() override = default;

  virtual bool init() { return true; }
  /// Shows, moves or sets what the action stands for; the base does nothing.
  virtual void enterAction() {}
  /// Takes the argument text of the row.
  virtual void initData(std::string args) { (void)args; }
  /// True when the action already shows what `args` asks for.
  virtual bool checkAction(std::string args) {
    (void)args;
    return false;
  }
  /// Runs a script row's text "name:args[:...]" on the action of that name in
  /// `actions` (nothing for an unknown name or a text without ':'): asks
  /// checkAction, then initData and enterAction. The action and `registry`
  /// stay alive until it returns, as an action may end the guide it serves
  /// and with it the registry.
  static void performIn(engine2d::CCDictionary* actions, const std::string& text,
                        engine2d::CCObject* registry);

  /// The side of the target the last stand-point lookup found (true: right).
  virtual bool getIsRight() const { return isRight; }

  /// The first building-layer object of the item id; for the crop plot
  /// "220001" outside the newbie tutorial the first empty plot. Null when
  /// there is none (or no stage).
  TKIsoEntity* getEntityByItemId(std::string itemId);
  /// That object's node position; (0, 0) without one.
  engine2d::CCPoint getEntityPositionByItemId(std::string itemId);
  /// A free map tile beside that object, where a guide character can stand.
  /// Sets isRight to the side found; (0, 0) without an object; the last tile
  /// tried when every one is taken.
  GridPoint getEntityStandByGridPointByItemId(std::string itemId);

 protected:
  bool isRight = true;
};

}  // namespace TillKeep
