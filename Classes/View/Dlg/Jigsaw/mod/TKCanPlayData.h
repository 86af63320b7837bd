#pragma once
// One entry of the jigsaw's lists: a square's row of the "startGame" answer
// (its price, rewards, experience and culture points) or an animal page of
// "canPlay" (its animal and completion mark). All values are text.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKCanPlayData : public engine2d::CCObject {
 public:
  static TKCanPlayData* create();
  virtual bool init() { return true; }

  // -- a square --
  std::string c;    // square 2's tenth is the replay price
  std::string p;    // cash price of the square
  std::string rp1;  // rewards of a first arrival: "item|count|weight" triples
  std::string rp2;  // rewards of any other arrival
  std::string exp;  // experience of an arrival
  std::string t;    // culture points of an arrival

  // -- an animal page --
  std::string animalId;
  std::string completeMark;
};

}  // namespace TillKeep
