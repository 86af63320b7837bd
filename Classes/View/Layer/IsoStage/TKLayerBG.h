#pragma once
// The static background of the farm map: a grass ground repeated over the
// whole world (7971 x 4412 points) and the scenery pieces of the sheet
// "newbg" (roads, the hill, rivers, the track, ponds, grass and flower
// patches, trees, bridges, a waterfall, holes) in four sprite batches. The
// pieces and their places are read from the scenery file "newbg_scenery.txt"
// (see ../tools/scenery), one record a line:
//   <group 1-4> <frame name> <x> <y> <scaleX> <scaleY>
// '#' starts a comment. y is measured downwards (a piece stands at (x, -y)).

#include <cstddef>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKLayerBG : public engine2d::CCLayer {
 public:
  static constexpr float kWorldWidth = 7971.0f;
  static constexpr float kWorldHeight = 4412.0f;
  static constexpr int kGroups = 4;
  /// The most records a group may hold; the rest of a longer file is not
  /// read.
  static constexpr size_t kMaxGroupRecords = 4096;
  /// The scenery file, in the resources.
  static const char* const kSceneryFile;

  struct Record {
    std::string image;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
  };
  /// The four record lists, in drawing order within each group.
  struct Scenery {
    std::vector<Record> groups[kGroups];
  };

  static TKLayerBG* create();
  /// A background of the records given instead of the scenery file (tools
  /// and tests).
  static TKLayerBG* createWithScenery(const Scenery& scenery);
  ~TKLayerBG() override;
  bool init() override;
  /// Builds the ground and the four batches of the scenery file; once, from
  /// init.
  void initMap();
  /// Builds the ground and the four batches of these records.
  void initMap(const Scenery& scenery);

  /// Reads scenery records from `size` bytes of text. Lines that are not a
  /// whole record (unknown group, a missing or non-finite number, a frame
  /// name longer than 128 characters) are skipped; a group stops growing at
  /// kMaxGroupRecords.
  static void parseScenery(const char* data, size_t size, Scenery& out);
  /// The scale a group-3 record is drawn at: moved 0.01 away from zero.
  static float pieceScale(float recordScale);
  /// Where a group's batch stands, with H the layer height.
  static engine2d::CCPoint batchPosition(int group);
  /// The batch of that group (1 to 4), or null when it was not built.
  engine2d::CCSpriteBatchNode* getBatch(int group);

 private:
  TKLayerBG() = default;
  engine2d::CCSpriteBatchNode* m_batches[kGroups] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace TillKeep
