// Switching the language while the profile dialog is open, against the first
// load of that language:
//   BM_SwitchWithOpenDialog - what picking a language in the language dialog
//       does while the profile dialog shows its settings tab: the choice
//       stored, the language's text file read, the open dialogs told to
//       reload (the notification queue drained: the profile dialog's title
//       and tabs set again), the HUD's texts refreshed, then one frame drawn
//       in the new language.
//   BM_FirstLoadOfLanguage - the baseline: the same language's text file read
//       into the texts, as at start-up, nothing open.
// Both alternate between French and German so that every iteration loads a
// language other than the one in use. Goal: a switch within 2x of the load.
//   bench_game_language --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "Ext/CCNotificationQueueTS.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "engine2d.h"
#include "gamekit/PopupKit.h"

using namespace engine2d;
using TillKeep::TKLocalization;

namespace {

const char* const kCodes[] = {"fr", "de"};

bool setUp() {
  static bool ready = [] {
    if (!bench::openGameDirector(2400)) return false;
    TKLocalization::sharedLocalization()->setLanguage("en");
    TKLocalization::sharedLocalization()->Read_localizationxml();
    return true;
  }();
  return ready;
}

// The profile dialog on its settings tab, its open effect over.
TillKeep::TKSettingLayer* openProfile() {
  TillKeep::TKSettingLayer* dialog = TillKeep::TKSettingLayer::shared();
  if (gamekit::currentPopup() != dialog) {
    TillKeep::TKPopupManager::shared()->showPopup(dialog->setTabIndex(2), true, nullptr, nullptr,
                                                  true);
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->drawScene();
  }
  return gamekit::currentPopup() == dialog ? dialog : nullptr;
}

void BM_SwitchWithOpenDialog(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or no session");
  if (openProfile() == nullptr) return state.SkipWithError("the profile dialog did not open");
  TKLocalization* texts = TKLocalization::sharedLocalization();
  CCDirector* director = CCDirector::sharedDirector();
  int turn = 0;
  for (auto _ : state) {
    const std::string code = kCodes[turn++ % 2];
    TillKeep::TKStaticData::shared()->setLanguage(code);
    texts->setLanguage(code);
    texts->Read_localizationxml();
    TillKeep::CCNotificationQueueTS::shared()->postNotification("MPopupReloadCCBI", nullptr);
    TillKeep::CCNotificationQueueTS::shared()->postNotifications(0);
    TillKeep::Gui::shared()->refreshTxt();
    director->drawScene();
  }
  if (texts->getLanguge() != kCodes[(turn + 1) % 2]) state.SkipWithError("language not switched");
  TillKeep::TKPopupManager::shared()->closePopup();
  for (int i = 0; i < 30; ++i) director->drawScene();
}
BENCHMARK(BM_SwitchWithOpenDialog)->Unit(benchmark::kMillisecond);

void BM_FirstLoadOfLanguage(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or no session");
  TKLocalization* texts = TKLocalization::sharedLocalization();
  int turn = 0;
  for (auto _ : state) {
    texts->setLanguage(kCodes[turn++ % 2]);
    texts->Read_localizationxml();
  }
}
BENCHMARK(BM_FirstLoadOfLanguage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
