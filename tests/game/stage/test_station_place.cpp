// The train station's place against the scenery as the stage draws it: the
// track's cells are measured from the track pieces of the background, the
// train stands on them, and the station stands just behind the track beside
// the train, clear of both. (The server's side of the same row is checked by
// server/test_train.py.)

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKTrainManager.h"
#include "Model/TKModelRows.h"
#include "StageTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Layer/IsoStage/TKLayerBG.h"

using engine2d::CCPoint;
using engine2d::CCSprite;
using TillKeep::TKMap;
using TillKeep::TKTrainManager;

namespace {

constexpr int kStation = 200007;

struct Box {
  int x, y, w, h;
  bool holds(int cx, int cy) const { return cx >= x && cx < x + w && cy >= y && cy < y + h; }
};

std::string cellsText(const std::set<std::pair<int, int>>& cells) {
  std::ostringstream out;
  for (const auto& c : cells) out << "(" << c.first << "," << c.second << ") ";
  return out.str();
}

class StationPlace : public stagetest::StageTest {
 protected:
  // The cells under the two rails of every track piece of the background,
  // sampled every few points along each piece.
  std::set<std::pair<int, int>> trackCells() {
    std::set<std::pair<int, int>> cells;
    TillKeep::TKLayerBG* bg = stage->getBgLayer();
    engine2d::CCSpriteBatchNode* track = bg != nullptr ? bg->getBatch(2) : nullptr;
    if (track == nullptr || track->getChildren() == nullptr) return cells;
    for (unsigned int i = 0; i < track->getChildren()->count(); ++i) {
      auto* piece = dynamic_cast<CCSprite*>(track->getChildren()->objectAtIndex(i));
      if (piece == nullptr) continue;
      const engine2d::CCSize size = piece->getContentSize();
      // The rails run along the picture 12 points above and below its middle.
      for (float rail : {size.height / 2 - 12, size.height / 2 + 12}) {
        for (float along = 0; along <= size.width; along += 4) {
          const CCPoint onStage =
              bg->convertToNodeSpace(piece->convertToWorldSpace(CCPoint(along, rail)));
          const TillKeep::GridPoint cell = TKMap::openGlToGrid(onStage);
          cells.emplace(cell.x, cell.y);
        }
      }
    }
    return cells;
  }
};

TEST_F(StationPlace, TheStationStandsBehindTheTrackBesideTheTrainClearOfBoth) {
  const std::set<std::pair<int, int>> track = trackCells();
  ASSERT_GT(track.size(), 50u);

  // The train, where it waits for its repair and where it works, stands on
  // the track: every track cell of its columns lies in its footprint, and
  // the track runs under each of its columns.
  const Box trains[] = {
      {TKTrainManager::kGridX, TKTrainManager::kGridY, TKTrainManager::kWidth,
       TKTrainManager::kHeight},
      {TKTrainManager::kWorkingGridX, TKTrainManager::kGridY, TKTrainManager::kWidth,
       TKTrainManager::kHeight}};
  int trackTop = 1 << 20;  // the track's row nearest the station's side
  for (const Box& train : trains) {
    SCOPED_TRACE("train at x " + std::to_string(train.x));
    for (int x = train.x; x < train.x + train.w; ++x) {
      int under = 0;
      for (const auto& cell : track) {
        if (cell.first != x) continue;
        ++under;
        trackTop = std::min(trackTop, cell.second);
        EXPECT_TRUE(train.holds(cell.first, cell.second))
            << "track cell (" << cell.first << ", " << cell.second << ") off the train";
      }
      EXPECT_GT(under, 0) << "no track under column " << x;
    }
  }

  // The station, from the configuration row the game reads.
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(kStation);
  ASSERT_NE(row, nullptr);
  std::vector<std::string> pos;
  TillKeep::CommUtil::splitStr(TillKeep::TKModelRows::isoPosOf(row), "_", pos);
  ASSERT_EQ(pos.size(), 2u) << TillKeep::TKModelRows::isoPosOf(row);
  const Box station{TillKeep::CommUtil::toInt(pos[0]), TillKeep::CommUtil::toInt(pos[1]),
                    row->gridWidth, row->gridHeight};
  ASSERT_GT(station.w, 0);
  ASSERT_GT(station.h, 0);
  for (int x = station.x; x < station.x + station.w; ++x) {
    for (int y = station.y; y < station.y + station.h; ++y) {
      EXPECT_EQ(track.count({x, y}), 0u) << "station on the track at (" << x << ", " << y << ")";
      for (const Box& train : trains) {
        EXPECT_FALSE(train.holds(x, y)) << "station on the train at (" << x << ", " << y << ")";
      }
    }
  }
  for (const Box& train : trains) {
    // Beside the train along its length, on the far side of the track from
    // the farm, right behind the train's footprint.
    EXPECT_GE(station.x, train.x);
    EXPECT_LE(station.x + station.w, train.x + train.w);
    EXPECT_LT(station.y + station.h - 1, trackTop);
    EXPECT_GE(station.y + station.h, train.y - 1) << "the station stands away from the train";
  }
  if (HasFailure()) ADD_FAILURE() << "track cells: " << cellsText(track);
}

}  // namespace
