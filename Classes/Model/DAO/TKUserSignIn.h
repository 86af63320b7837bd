#pragma once
// The monthly sign-in calendar as the server keeps it.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKUserSignIn : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKUserSignIn);
  ~TKUserSignIn() override;

  virtual bool init();
  /// Reads the calendar keys; the three definitions are retained as sent.
  void setData(engine2d::CCDictionary* dict);

  std::string nowMonth;
  std::string nowDate;
  std::string monthDays;
  engine2d::CCObject* itemDef = nullptr;
  engine2d::CCObject* awardDef = nullptr;
  engine2d::CCObject* remedyDef = nullptr;
  std::string signList;
  std::string remedyList;
  std::string awardGet;
  std::string signMonth;

 protected:
  TKUserSignIn() = default;
};

}  // namespace TillKeep
