#pragma once
// The monkey thief that visits the own farm: the load-game data names the
// building it sits on ("monkey": {"dataid": ...}); the manager keeps a copy
// of that record and places the monkey when the own farm is built. A monkey
// driven off or caught takes the record with it.

#include "engine2d.h"

namespace TillKeep {

class TKIsoMonkey;

class TKMonkeyManager : public engine2d::CCObject {
 public:
  static TKMonkeyManager* shared();

  /// Keeps a copy of the monkey thief record of the load-game answer; a
  /// null record changes nothing.
  void setMonkeyInfo(engine2d::CCDictionary* info);
  /// Places the monkey thief of the own farm, if the record names one of
  /// the player's buildings (a monkey already shown goes first).
  void start();
  /// Takes the monkey off the map.
  void clear();
  /// As clear(), and forgets the record.
  void stop();
  /// A building the monkey aims at was tapped: the tap goes to the monkey.
  void onAimedBuildingClick();

  engine2d::CCDictionary* getMonkeyInfo() const { return monkeyInfo; }
  TKIsoMonkey* getMonkey() const { return monkey; }

 protected:
  TKMonkeyManager() = default;
  ~TKMonkeyManager() override;

 private:
  engine2d::CCDictionary* monkeyInfo = nullptr;
  TKIsoMonkey* monkey = nullptr;
};

}  // namespace TillKeep
