#pragma once
// A zoo animal of the animal house: a pet that is also caressed, mated,
// bathed and bred. It is bound from an animal text
// ("itemId:feed:collect:caress:mate[:property[:mateState]]") or, for a
// friend's animal, from a friend-animal text
// ("end:friendUid:itemId:x:x:x:x:iconUrl"). An animal is grown while its
// collect time is above 0.

#include "Model/TKPet.h"

namespace TillKeep {

class TKAnimalPropertyDefault;
class TKNewAnimalHouse;

class TKNewAnimal : public TKPet {
 public:
  CREATE_FUNC(TKNewAnimal);
  ~TKNewAnimal() override;

  bool init() override { return true; }
  void eatFood() override;
  int getRemainHarvestTime() override;

  virtual TKAnimalPropertyDefault* getAnimalProperty() { return animalProperty; }
  virtual void setAnimalProperty(TKAnimalPropertyDefault* property);
  virtual bool getIsDirty() { return isDirty; }
  virtual int getSwimTimes() { return swimTimes; }
  virtual void setSwimTimes(int times) { swimTimes = times; }
  virtual int getEndTime() { return endTime; }
  virtual void setEndTime(int time) { endTime = time; }
  virtual int getFgameuid() { return fgameuid; }
  virtual void setFgameuid(int uid) { fgameuid = uid; }
  virtual std::string getIconUrl() { return iconUrl; }
  virtual void setIconUrl(const std::string& url) { iconUrl = url; }
  virtual bool getIsFAni() { return isFAni; }
  virtual void setIsFAni(bool value) { isFAni = value; }
  virtual bool getIsFMateAni() { return isFMateAni; }
  virtual void setIsFMateAni(bool value) { isFMateAni = value; }
  virtual int getHomeDataId() { return homeDataId; }
  virtual void setHomeDataId(int id) { homeDataId = id; }

  /// Binds the animal from an animal text.
  void setNewAnimal(const std::string& text, int id, TKPetBuilding* house);
  /// Binds a friend's animal from a friend-animal text.
  void setNewAnimal(const std::string& text, int id, TKPetBuilding* house, bool flag);
  /// Binds the animal, marked as a friend's mating partner or not.
  void setNewAnimal(const std::string& text, int id, TKPetBuilding* house, bool flag,
                    bool mateFlag);
  bool isAdult() const { return collectTime > 0; }
  bool isFullCaress();
  bool canBreed();
  void doCaress();
  void setMateCount(int count);
  bool isFeedable();
  /// The cash price of ending the wait now.
  int getSpeedPoint();
  /// Ends the wait now.
  void speedup();
  /// The house when it is an animal house, else null.
  TKNewAnimalHouse* getNewHouse();

  int caressCount = 0;
  int mateCount = 0;
  int mateState = 0;
  TKAnimalPropertyDefault* animalProperty = nullptr;
  bool isDirty = false;
  int swimTimes = 0;
  int endTime = 0;
  int fgameuid = 0;
  std::string iconUrl;
  bool isFAni = false;
  bool isFMateAni = false;
  int homeDataId = 0;

 protected:
  TKNewAnimal();
  int careValue();
};

}  // namespace TillKeep
