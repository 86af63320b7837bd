// The newbie tutorial restores its steps from the server's progress text
// ("guideInfo1" of the load-game answer: "trigger:count" joined by ","). Any
// text is read as the game reads it: every step state stays "step<i>" or
// "step<i>_<n>" with n between 0 and the step's count, and the machine walks
// on afterwards. The first byte picks the visit stage ("Finished" or none).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNewTutorialManager.h"
#include "FuzzScene.h"
#include "Model/TKGameSession.h"
#include "Tutorial/TKNewTutorialScript.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"

using TillKeep::TKNewTutorialManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  TKNewTutorialManager* machine = TKNewTutorialManager::shared();
  machine->stop();
  if (session != nullptr) {
    session->useGuide1 = 1;
    session->isWindMillGuide = 0;
    session->isDonkeyGuide = 0;
    session->guideInfo1 = size > 1 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                   : std::string();
    TillKeep::TKStaticData::shared()->setVisitBush(size > 0 && (data[0] & 1) ? "Finished" : "");
    machine->start();
    const auto& states = machine->getStateArr();
    if (states.size() != static_cast<std::size_t>(TillKeep::kNewTutorialRows)) __builtin_trap();
    for (int i = 0; i < TillKeep::kNewTutorialRows; ++i) {
      const std::string name = "step" + std::to_string(i);
      const std::string& state = states[i];
      if (state.compare(0, name.size(), name) != 0) __builtin_trap();
      if (state.size() == name.size()) continue;
      if (state[name.size()] != '_') __builtin_trap();
      const std::string count = state.substr(name.size() + 1);
      if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) {
        __builtin_trap();
      }
      const int n = std::atoi(count.c_str());
      if (n > std::atoi(TillKeep::totuMapArr_new[i][2])) __builtin_trap();
    }
    for (int frame = 0; frame < 3; ++frame) machine->onGameTick();
    machine->stop();
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
