/*
 * Builds a fixed scenery of fourteen pieces over four groups: roads, the track, river pieces and
 * the mine holes.
 */
#include "gamekit/MeasuredScenery.h"

namespace gamekit {

TillKeep::TKLayerBG::Scenery measuredScenery() {
  TillKeep::TKLayerBG::Scenery s;
  // Group numbers start at 1 and index groups[g - 1], so add(1, ...) fills the first group.
  auto add = [&](int g, const char* image, float x, float y, float sx, float sy) {
    TillKeep::TKLayerBG::Record r;
    r.image = image;
    r.x = x;
    r.y = y;
    r.scaleX = sx;
    r.scaleY = sy;
    s.groups[g - 1].push_back(r);
  };
  add(1, "newroad1.png", 4387.2f, 1900, 1, 1);
  add(1, "newroad2.png", 4288.2f, 1426.3f, 1, 1);
  add(2, "newtrack.png", 1250.35f, -869.65f, 1, 1);
  add(3, "river.png", -1514.7f, 1090.95f, 1, 1);
  // An x scale of -1 mirrors this river piece horizontally.
  add(3, "river2.png", -2491.45f, 107.2f, -1, 1);
  add(3, "newbridge1.png", -630.1f, 1195.1f, 1, 1);
  // The waterfall is the only piece scaled down, to 0.9 by 0.64.
  add(3, "newwaterfall9.png", -2134.95f, -784.45f, 0.9f, 0.64f);
  add(4, "newhole1.png", 1531.8f, -3171.1f, 1, 1);
  add(4, "newhole2.png", 1668.8f, -3171.1f, 1, 1);
  add(4, "newhole4.png", 1531.8f, -2932.1f, 1, 1);
  add(4, "newhole5.png", 1668.8f, -2932.1f, 1, 1);
  add(4, "newhole6.png", 1855.8f, -2932.1f, 1, 1);
  add(4, "newhole7.png", 1531.8f, -2793.1f, 1, 1);
  add(4, "newhole8.png", 1668.8f, -2793.15f, 1, 1);
  return s;
}

}  // namespace gamekit
