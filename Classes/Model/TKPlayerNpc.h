/*
 * Declares the model behind a walking character as public fields with virtual get and set pairs.
 * The string and point setters copy the value in place. The four object setters retain the new
 * object and release the old one. Assigning the public pointer fields directly skips that retain,
 * yet the destructor still releases them.
 */
#pragma once
// A character that walks onto the farm (the order truck's driver, order
// bringers, peddlers, the postman): the few values its view and manager keep.

#include <string>

#include "Model/TKEntity.h"

namespace TillKeep {

class TKUserOrder;
class TKIsoUnmoveable;

class TKPlayerNpc : public TKEntity {
 public:
  CREATE_FUNC(TKPlayerNpc);
  ~TKPlayerNpc() override;

  bool init() override { return true; }

  virtual std::string getbaseCacheKey() { return baseCacheKey; }
  virtual void setbaseCacheKey(const std::string& value) { baseCacheKey = value; }
  virtual std::string getskinSerial() { return skinSerial; }
  virtual void setskinSerial(const std::string& value) { skinSerial = value; }
  virtual std::string getType() { return type; }
  virtual void setType(const std::string& value) { type = value; }
  virtual TKUserOrder* getnpcData() { return npcData; }
  virtual void setnpcData(TKUserOrder* value);
  virtual engine2d::CCPoint getendPoint() { return endPoint; }
  virtual void setendPoint(const engine2d::CCPoint& value) { endPoint = value; }
  virtual engine2d::CCDictionary* getassetposinfo() { return assetposinfo; }
  virtual void setassetposinfo(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getmcDataObj() { return mcDataObj; }
  virtual void setmcDataObj(engine2d::CCDictionary* value);
  virtual TKIsoUnmoveable* getbuilding() { return building; }
  virtual void setbuilding(TKIsoUnmoveable* value);

  std::string baseCacheKey;
  std::string skinSerial;
  std::string type;
  // Held with a retain from setnpcData, and null until it is set.
  TKUserOrder* npcData = nullptr;
  // Default-constructed until setendPoint is called.
  engine2d::CCPoint endPoint;
  engine2d::CCDictionary* assetposinfo = nullptr;
  engine2d::CCDictionary* mcDataObj = nullptr;
  TKIsoUnmoveable* building = nullptr;

 protected:
  TKPlayerNpc() = default;
};

}  // namespace TillKeep
