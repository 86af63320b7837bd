// Joining fence pieces on a crowded farm.
//
// A field of 500 red-fence pieces, three cells apart in 25 columns and 20
// rows, every piece joined to its neighbours. Placing one piece: the stage's
// contract when a piece is dropped (its cells claimed, the kind's looks
// picked again from the tile grid, the cells between joined pieces handed
// over), with the lift before it so that every round starts from the same
// farm. Baseline, the full re-link: every piece's look chosen from the
// player's models as the world building does when the looks are made, each
// scan walking the whole entity list.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKDecoration.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKIsoDecLinkController;
using TillKeep::TKIsoDecoration;

namespace {

const int kFence = 290001;
const int kColumns = 25;
const int kRows = 20;

struct Field {
  std::vector<TKIsoDecoration*> pieces;
  TKIsoDecoration* middle = nullptr;
};

Field& field() {
  static Field f = [] {
    Field made;
    bench::openOffscreenDirector();
    gamekit::useGameResources();
    TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
    for (int i = 0; i < kColumns; ++i) {
      for (int j = 0; j < kRows; ++j) {
        TillKeep::TKDecoration* model = TillKeep::TKDecoration::create();
        model->itemId = kFence;
        model->isoX = -30 + 3 * i;
        model->isoY = 3 * j;
        model->dataId = 1 + i * kRows + j;
        model->buildingRow = TillKeep::TKModelRows::building(kFence);
        player->entityList->addObject(model);
        TKIsoDecoration* view = TKIsoDecoration::create();
        view->retain();
        view->initData(model);
        made.pieces.push_back(view);
      }
    }
    for (TKIsoDecoration* view : made.pieces) view->initSkin();
    made.middle = made.pieces[(kColumns / 2) * kRows + kRows / 2];
    return made;
  }();
  return f;
}

void BM_PlaceOnePiece(benchmark::State& state) {
  Field& f = field();
  TKIsoDecLinkController* links = TKIsoDecLinkController::shared();
  TKIsoDecoration* piece = f.middle;
  for (auto _ : state) {
    links->endRefreshIso(piece, true);  // lifted
    piece->clearTiles();
    piece->initTiles();  // dropped where it was
    links->refreshIsoDec(piece);
    links->endRefreshIso(piece, false);
  }
  if (piece->getLinkSkin() != 3) state.SkipWithError("the middle piece should join both ways");
  state.counters["pieces"] = static_cast<double>(f.pieces.size());
}
BENCHMARK(BM_PlaceOnePiece)->Unit(benchmark::kMicrosecond);

void BM_FullRelink(benchmark::State& state) {
  Field& f = field();
  TKIsoDecLinkController* links = TKIsoDecLinkController::shared();
  for (auto _ : state) {
    for (TKIsoDecoration* piece : f.pieces) links->decIsochangSkin(piece);
  }
  state.counters["pieces"] = static_cast<double>(f.pieces.size());
}
BENCHMARK(BM_FullRelink)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
