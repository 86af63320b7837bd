/*
 * Loads world.json from the game test data folder as one text and parses it with the reply
 * converter.
 */
#include "WorldTestEnv.h"

#include <fstream>
#include <sstream>

#include "Util/Net/TKJsonReply.h"

namespace worldtest {

engine2d::CCDictionary* loadWorldFixture() {
  std::ifstream file(gamekit::gameTestDataDir() + "world.json");
  std::stringstream text;
  text << file.rdbuf();
  return TillKeep::TKJsonReply::parse(text.str());
}

}  // namespace worldtest
