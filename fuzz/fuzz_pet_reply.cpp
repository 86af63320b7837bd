// The pets read the game server's answers: a harvest's rewards under
// "rand_reward" and a pet's new times under "harvest_result" ("pet_status"
// "item:eat:collect"), the fed and refused pets of a feed under "fed" and
// "refused", and a bought pet's text under "pet". Any reply text, turned into
// dictionaries by the reply converter, is read as the pets read it: what
// flies is one reward of whole positive coins or of one item id, and every
// answer names a pet.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "FuzzScene.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "engine2d.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

bool positive(const std::string& s) {
  if (s.empty() || s[0] == '0') return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void checkAmount(engine2d::CCObject* value) {
  auto* text = dynamic_cast<CCString*>(value);
  if (text == nullptr || !positive(text->m_sString)) __builtin_trap();
}

void read(CCDictionary* data) {
  engine2d::CCArray* rewards = TillKeep::TKIsoPet::harvestRewards(data);
  for (unsigned int i = 0; i < rewards->count(); ++i) {
    auto* reward = dynamic_cast<CCDictionary*>(rewards->objectAtIndex(i));
    if (reward == nullptr || reward->count() != 1) __builtin_trap();
    if (auto* package = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"))) {
      if (package->count() != 1) __builtin_trap();
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(package, element) {
        if (!positive(element->getStrKey())) __builtin_trap();
        checkAmount(element->getObject());
      }
    } else {
      checkAmount(reward->objectForKey("coin"));
    }
  }
  int time = -1;
  TillKeep::TKIsoPet::harvestUpdateTime(data, 90, 1, time);

  std::vector<TillKeep::PetManger::FeedAnswer> answers;
  TillKeep::PetManger::readFeedReply(data, answers);
  for (const auto& a : answers) {
    if (!a.fed && a.eatTime != 0) __builtin_trap();
  }

  if (auto* pet = dynamic_cast<CCString*>(data->objectForKey("pet"))) {
    int item = -1, eat = -1, collect = -1;
    if (TillKeep::TKIsoPetHouse::readPetText(pet->m_sString, item, eat, collect) &&
        (item < 0 || eat < 0 || collect < 0)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
