#pragma once
// The rules of the train's cargo: the cargo and reward texts, the face of a
// box, the loading of a box (from the package, the missing part in cash, on
// the own farm or on a friend's), the answer of the server to a load, and
// whether the train is away or asks for help.
//
// A load shows its effect at once (the items leave the package, cash for
// the missing part leaves the purse) and keeps per box what undoes it: a
// refused load gives exactly that back and opens the box again; a load the
// server took pays the rewards the server names.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoUnmoveable;
class TKUserOrder;

class TKTrainOrderUtil : public engine2d::CCObject {
 public:
  static constexpr int kMaxBoxes = 12;
  static constexpr int kFirstBoxId = 1001;
  /// The train takes cargo this long after its start.
  static constexpr int kLoadingWindow = 54000;
  /// The station building's id; its shortage purchase ends in a cash load.
  static constexpr int kStationId = 200007;

  static TKTrainOrderUtil* shared();
  ~TKTrainOrderUtil() override;

  /// Mode 1: a cargo text "item:count" as {"itemId", "needNum"}; mode 2: a
  /// reward text "key:value,..." with "item" turned into "packageReward"
  /// {item: "1"}; any other mode, or a malformed text, an empty dictionary.
  engine2d::CCDictionary* parseCargoStr(const std::string& text, int mode);
  /// The face image of a box: help asked, open or loaded, on the own farm
  /// or a friend's.
  std::string getCargoType(TKUserOrder* order);

  /// Loads the box at selectIndex and sends the load; `useCash` pays the
  /// missing items in cash (the shortage dialog took that cash already).
  void loadCargo(bool useCash);
  /// The server's answer to a load.
  void doFinishAction(engine2d::CCObject* result);
  /// The server refused the load of box `dataid`: its items and cash come
  /// back and the box is open again.
  void refuseLoad(int dataid);
  /// Flies every reward of `rewards` from box `index` and credits it as it lands.
  void giveReawrds(const std::string& rewards, int index);
  void giveReawrds(engine2d::CCDictionary* rewards, int index);
  void rewardBack(engine2d::CCNode* node, void* data);

  /// The train is away: no start time, or the start lies ahead.
  virtual bool isTrainLeaving();
  /// On a friend's farm: some open box asks for help.
  bool needHelp();
  /// The farm shown has a train order list and the player's train has a
  /// reward and a start time.
  virtual bool hasOrderData();
  /// The box of a load awaits its answer (taps on it are ignored).
  bool isLoading(int index) const;

  /// The score of sending the full train off at `now`: 15, one for each
  /// whole hour left of the loading window and one for a part hour of at
  /// least a minute; at most 30.
  static int completionScore(int trainStart, int now);

  virtual int getselectIndex() { return m_selectIndex; }
  virtual void setselectIndex(int index) { m_selectIndex = index; }
  virtual TKIsoUnmoveable* getbuilding() { return m_building; }
  virtual void setbuilding(TKIsoUnmoveable* station) { m_building = station; }
  virtual bool getorderDataExist() { return m_orderDataExist; }
  virtual void setorderDataExist(bool exist) { m_orderDataExist = exist; }
  bool getuseCash() const { return m_useCash; }
  /// The record kept for the pending load of box `dataid`, or null.
  engine2d::CCDictionary* pendingLoad(int dataid);
  /// Forgets pending loads and flags (a new game load).
  void reset();

 private:
  TKTrainOrderUtil();
  TKUserOrder* boxAt(int index);
  /// Gives back what the pending load of `dataid` took; false without one.
  bool undoLoad(int dataid);

  int m_selectIndex = 0;
  TKIsoUnmoveable* m_building = nullptr;
  bool m_orderDataExist = true;
  int m_loadingFlags[kMaxBoxes] = {};
  bool m_useCash = false;
  engine2d::CCDictionary* m_pendingLoads = nullptr;
};

}  // namespace TillKeep
