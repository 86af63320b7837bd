#pragma once
// The pests that a random harvest reward puts on the farm: at most six at
// once, only when the farm's owner is above level 5. A pest lives 30 s
// (device clock) on the own farm; pests alive when the farm is left are
// saved and come back on the own farm when they are younger than 60 s. The
// first pest of the pest guide is announced to the feature guides.

#include <functional>
#include <map>
#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKEntity;
class TKIsoEntity;
class TKIsoHitAnimal;

class TKHitAnimalMananger : public engine2d::CCNode {
 public:
  static constexpr int kMaxPests = 6;
  static constexpr int kPestLevel = 5;
  static constexpr int kLifetime = 30;
  static constexpr int kRestoreWithin = 60;
  /// The container over the map that holds the pests.
  static constexpr int kPestContainer = 1400;

  static TKHitAnimalMananger* shared();

  virtual TKEntity* getFarmlandAnimal() const { return farmlandAnimal; }
  virtual void setFarmlandAnimal(TKEntity* model);
  virtual bool getHasGuide() const { return hasGuide; }
  virtual void setHasGuide(bool value) { hasGuide = value; }

  /// A new pest on a harvested object, with the reward {item id: count}.
  void addAnimal(TKIsoEntity* host, engine2d::CCDictionary* reward);
  /// Puts a pest of the model on the map.
  void addAnimal(TKEntity* model, engine2d::CCDictionary* reward);
  /// Takes a pest off the map.
  void removeAnimal(TKIsoEntity* pest);
  /// The skeleton of a new pest on a host of that type.
  std::string getAnimalName(std::string type);
  /// The lifetime tick (every second while pests live).
  void onGameTick(float dt);
  /// Saves the live pests and takes them off the map (the farm is left).
  void stop();
  /// Brings the saved pests back on the own farm.
  void start();

  const std::map<int, TKIsoHitAnimal*>& getLiveAnimals() const { return liveAnimals; }
  size_t getSavedCount() const { return savedModels.size(); }
  bool getIsTickScheduled() const { return isTickScheduled; }
  /// Removes every pest, forgets the saved ones and the guide (tests).
  void reset();

  /// The device clock in seconds (tests set their own; null: the real one).
  static void setClock(std::function<long long()> clock);
  static long long now();
  /// The random numbers in [0, 1) of the pests (tests; null: the engine's).
  static void setRandomSource(std::function<float()> source);
  static float random();

 protected:
  TKHitAnimalMananger() = default;
  ~TKHitAnimalMananger() override;

 private:
  TKEntity* farmlandAnimal = nullptr;
  bool hasGuide = false;
  std::map<int, TKIsoHitAnimal*> liveAnimals;
  std::map<int, TKEntity*> savedModels;
  std::map<int, engine2d::CCDictionary*> savedRewards;
  bool isTickScheduled = false;
};

}  // namespace TillKeep
