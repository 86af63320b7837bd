/*
 * Builds the farm's background layer: a world-sized repeating grass sprite and four sprite batches
 * of scenery pieces. init reads the scenery text file, and parseScenery turns its lines into
 * per-group records. initMap(scenery) creates one sprite per record, places each batch by
 * batchPosition, turns groups 1 and 2 onto the grid and adds the batches in a fixed order.
 * createWithScenery takes the records directly and never reads the file.
 */
#include "View/Layer/IsoStage/TKLayerBG.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Ext/TKTextureController.h"

using engine2d::CCPoint;

namespace TillKeep {

const char* const TKLayerBG::kSceneryFile = "newbg_scenery.txt";

namespace {

// The slope of the 2:1 isometric grid, and its complement, in degrees: the
// flat (top-down) pieces of groups 1 and 2 are turned onto the grid by them.
const float kSlopeDegrees = static_cast<float>(std::atan(0.5) * 180.0 / 3.14159265358979323846);
// kSlopeDegrees is atan(0.5), about 26.565 degrees, so this is about 63.435.
const float kTiltDegrees = 90.0f - kSlopeDegrees;
const float kPieceScale = 1.01f;  // pieces overlap a little: no seams
// parseScenery rejects frame names longer than this.
const size_t kMaxImageName = 128;

// Accepts only a word that strtof consumes entirely and that is finite and in range: "1.5" gives
// 1.5, while "1.5x", "inf" and "1e99" fail.
bool readFloat(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Splits a line at blanks into at most `max` words; false when it holds more.
bool splitWords(const char* begin, const char* end, std::string* words, int max, int& count) {
  // Blanks are space, tab and carriage return, so a CRLF line splits like an LF one.
  count = 0;
  const char* p = begin;
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    if (p >= end) break;
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    // Checked before storing, so a seventh word fails without writing past words[max - 1].
    if (count == max) return false;
    words[count++].assign(start, p);
  }
  return true;
}

}  // namespace

TKLayerBG* TKLayerBG::create() {
  auto* layer = new TKLayerBG();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

TKLayerBG* TKLayerBG::createWithScenery(const Scenery& scenery) {
  auto* layer = new TKLayerBG();
  // Calls CCLayer::init directly, so TKLayerBG::init never reads the scenery file; initMap then
  // builds from the given records.
  if (!layer->engine2d::CCLayer::init()) {
    delete layer;
    return nullptr;
  }
  layer->initMap(scenery);
  layer->autorelease();
  return layer;
}

TKLayerBG::~TKLayerBG() = default;

bool TKLayerBG::init() {
  if (!engine2d::CCLayer::init()) return false;
  initMap();
  return true;
}

void TKLayerBG::parseScenery(const char* data, size_t size, Scenery& out) {
  const char* p = data;
  const char* const end = data + size;
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (lineEnd == nullptr) lineEnd = end;
    // Everything from the first '#' to the line end is ignored.
    const char* hash = static_cast<const char*>(std::memchr(p, '#', lineEnd - p));
    std::string words[6];
    int count = 0;
    const bool fits = splitWords(p, hash != nullptr ? hash : lineEnd, words, 6, count);
    // After a last line with no newline this passes end, which ends the loop.
    p = lineEnd + 1;
    // Lines with more or fewer than six words are dropped, blank lines included.
    if (!fits || count != 6) continue;
    if (words[0].size() != 1 || words[0][0] < '1' || words[0][0] > '4') continue;
    // '1' to '4' map to indexes 0 to 3, so "3 tree.png 10 20 1 -1" lands in groups[2].
    const int group = words[0][0] - '1';
    Record record;
    if (words[1].size() > kMaxImageName) continue;
    record.image = words[1];
    if (!readFloat(words[2], record.x) || !readFloat(words[3], record.y) ||
        !readFloat(words[4], record.scaleX) || !readFloat(words[5], record.scaleY)) {
      continue;
    }
    // Once a group holds kMaxGroupRecords, its later lines are dropped while the other groups
    // still fill.
    if (out.groups[group].size() >= kMaxGroupRecords) continue;
    out.groups[group].push_back(std::move(record));
  }
}

float TKLayerBG::pieceScale(float recordScale) {
  // 1 gives 1.01, -1 gives -1.01, and 0 gives 0.01.
  return recordScale >= 0 ? recordScale + 0.01f : recordScale - 0.01f;
}

CCPoint TKLayerBG::batchPosition(int group) {
  const float h = kWorldHeight;
  switch (group) {
    case 1:
      return CCPoint(3398, h + 7);
    case 2:
      return CCPoint(3427, h - 6);
    case 3:
      return CCPoint(3296, h - 3156);
    // Group 4 and any value outside 1 to 3 take this position.
    default:
      return CCPoint(3500, h - 3082);
  }
}

engine2d::CCSpriteBatchNode* TKLayerBG::getBatch(int group) {
  // Groups are numbered from 1; any other value gives null.
  return group >= 1 && group <= kGroups ? m_batches[group - 1] : nullptr;
}

void TKLayerBG::initMap() {
  Scenery scenery;
  {
    unsigned long size = 0;
    unsigned char* bytes = engine2d::CCFileUtils::sharedFileUtils()->getFileData(
        kSceneryFile, "rb", &size);
    if (bytes != nullptr) {
      parseScenery(reinterpret_cast<const char*>(bytes), size, scenery);
      // The buffer from getFileData is freed here once parsed.
      delete[] bytes;
    } else {
      // A missing file leaves scenery empty, so only the ground is built.
      engine2d::CCLog("TKLayerBG: no %s, the farm shows the ground only", kSceneryFile);
    }
  }
  initMap(scenery);
}

void TKLayerBG::initMap(const Scenery& scenery) {
  setContentSize(engine2d::CCSize(kWorldWidth, kWorldHeight));

  // The ground: one sprite over the repeating grass tile.
  engine2d::CCTexture2D* grass =
      engine2d::CCTextureCache::sharedTextureCache()->addImage("newgrass.png");
  if (grass != nullptr) {
    // Repeat wrapping lets one world-sized sprite tile the grass texture.
    engine2d::ccTexParams params = {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    grass->setTexParameters(&params);
    engine2d::CCSprite* ground = engine2d::CCSprite::createWithTexture(
        grass, engine2d::CCRect(0, 0, kWorldWidth, kWorldHeight));
    if (ground != nullptr) {
      ground->setContentSize(getContentSize());
      ground->setAnchorPoint(CCPoint(0, 0));
      ground->setPosition(CCPoint(0, 0));
      addChild(ground);
    }
  }

  // The sheet's frames are loaded before any piece asks for them.
  engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("newbg.plist");
  TKTextureController* textures = TKTextureController::shared();
  for (int group = 1; group <= kGroups; ++group) {
    engine2d::CCSpriteBatchNode* batch = engine2d::CCSpriteBatchNode::create("newbg.png", 29);
    // A failed batch leaves its m_batches entry null and is never added.
    if (batch == nullptr) continue;
    batch->setPosition(batchPosition(group));
    for (const Record& record : scenery.groups[group - 1]) {
      engine2d::CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet(record.image.c_str());
      if (frame == nullptr) {
        // A missing piece ends its group; the other groups are still drawn.
        engine2d::CCLog("TKLayerBG: no frame %s, group %d ends there", record.image.c_str(), group);
        break;
      }
      engine2d::CCSprite* piece = engine2d::CCSprite::createWithSpriteFrame(frame);
      if (piece == nullptr) break;
      // Group 3 uses each record's own scales; the other groups ignore them and use kPieceScale.
      if (group == 3) {
        piece->setScaleX(pieceScale(record.scaleX));
        piece->setScaleY(pieceScale(record.scaleY));
      } else {
        piece->setScale(kPieceScale);
      }
      // Sets alias (nearest) filtering on the piece's texture.
      piece->getTexture()->setAliasTexParameters();
      // Records measure y downwards; with the top-left anchor, a piece hangs below its point.
      piece->setPosition(CCPoint(record.x, -record.y));
      piece->setAnchorPoint(CCPoint(0, 1));
      batch->addChild(piece);
    }
    if (group <= 2) {
      // The turn applies to the whole batch around its position, so only the flat pieces of groups
      // 1 and 2 are turned.
      batch->setRotationX(kTiltDegrees);
      batch->setRotationY(kSlopeDegrees);
    }
    m_batches[group - 1] = batch;
  }
  // Drawing order: ground, roads and rivers, holes, track, the rest.
  for (int group : {1, 4, 2, 3}) {
    // All batches sit at z 0, so the order they are added in sets the drawing order.
    if (m_batches[group - 1] != nullptr) addChild(m_batches[group - 1], 0);
  }
}

}  // namespace TillKeep
