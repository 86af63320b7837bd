// Skeleton JSON and atlas readers: what they read and what they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SpineFixture.h"

namespace {

using spinetest::fixturePath;

// Reads the whole file as bytes into a string of exactly `size` characters, so embedded zero bytes
// are kept; the buffer from getFileData is released with delete[] after the copy.
std::string readText(const std::string& path) {
  unsigned long size = 0;
  unsigned char* bytes =
      engine2d::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
  std::string s(reinterpret_cast<char*>(bytes), size);
  delete[] bytes;
  return s;
}

// Builds a reader with no atlas, sets `scale` before reading, and copies the reader's error text
// out before the reader is disposed. Returns the data or null; the caller disposes of non-null
// data.
spSkeletonData* readJson(const std::string& text, float scale = 1, std::string* error = nullptr) {
  spSkeletonJson* json = spSkeletonJson_create(nullptr);
  json->scale = scale;
  spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text.data(), text.size());
  if (error != nullptr) *error = json->error;
  spSkeletonJson_dispose(json);
  return data;
}

// Probe lists its three bones parent first, so b2 refers to its parent by index 1; bone 1 sits at
// x 30. Animation lookup matches the exact name only.
TEST(SkeletonJson, ReadsBonesSlotsAnimationsAndEvents) {
  spSkeletonData* data = readJson(readText(fixturePath("Probe.json")));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2].name, "b2");
  EXPECT_EQ(data->bones[2].parentIndex, 1);
  EXPECT_FLOAT_EQ(data->bones[1].x, 30);
  ASSERT_EQ(data->slots.size(), 3u);
  ASSERT_NE(data->slots[1].attachment, nullptr);
  EXPECT_EQ(data->slots[1].attachment->name, "green");
  EXPECT_FLOAT_EQ(data->slots[1].attachment->width, 24);
  spAnimation* tick = spSkeletonData_findAnimation(data, "Tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_STREQ(tick->name, "Tick");
  EXPECT_FLOAT_EQ(tick->duration, 1.0f);
  EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "Swing")->duration, 2.0f);
  EXPECT_EQ(spSkeletonData_findAnimation(data, "tick"), nullptr);  // case matters
  EXPECT_EQ(data->events.size(), 3u);
  spSkeletonData_dispose(data);
}

// At scale 0.5 lengths halve: bone 1's x 30 becomes 15, its y 15 becomes 7.5, the 24-wide
// attachment becomes 12, and Swing's translate key y of 10 becomes 5. Rotation is an angle, so it
// stays 0.
TEST(SkeletonJson, ScaleMultipliesPositionsSizesAndTranslations) {
  spSkeletonData* data = readJson(readText(fixturePath("Probe.json")), 0.5f);
  ASSERT_NE(data, nullptr);
  EXPECT_FLOAT_EQ(data->bones[1].x, 15);
  EXPECT_FLOAT_EQ(data->bones[1].y, 7.5f);
  EXPECT_FLOAT_EQ(data->slots[0].attachment->width, 12);
  const spTimeline* translate = nullptr;
  // Keeps the last translate timeline found in Swing if there are several.
  for (const spTimeline& t : spSkeletonData_findAnimation(data, "Swing")->timelines) {
    if (t.type == SP_TIMELINE_TRANSLATE) translate = &t;
  }
  ASSERT_NE(translate, nullptr);
  EXPECT_FLOAT_EQ(translate->values[3], 5);  // y of the middle key, 10 at scale 1
  EXPECT_FLOAT_EQ(data->bones[1].rotation, 0);
  spSkeletonData_dispose(data);
}

// One refused input: `name` labels a failed expectation and `text` is fed to the reader. The atlas
// test reuses it for atlas text.
struct BadJson {
  const char* name;
  std::string text;
};

// Returns 100000 opening brackets after "bones": that never close; the case expects a null result
// and an error like every other case.
std::string deepNesting() {
  std::string s = "{\"bones\":";
  for (int i = 0; i < 100000; ++i) s += "[";
  return s;
}

// Each case breaks one rule: syntax, document shape, order (a parent named before it is defined,
// key times going backwards), unique names, required names, references to missing bones,
// attachments or events, value types and ranges, empty timelines, unknown attachment types and
// unparsable colours.
TEST(SkeletonJson, RefusesMalformedAndHostileInput) {
  const BadJson cases[] = {
      {"not json", "{bones"},
      {"not an object", "[1,2]"},
      {"deep nesting", deepNesting()},
      {"parent after child", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})"},
      {"duplicate bone", R"({"bones":[{"name":"a"},{"name":"a"}]})"},
      {"bone without name", R"({"bones":[{"x":1}]})"},
      {"slot on missing bone", R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"z"}]})"},
      {"setup attachment missing",
       R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","attachment":"q"}]})"},
      {"number as string", R"({"bones":[{"name":"a","x":"1"}]})"},
      {"overflowing number", R"({"bones":[{"name":"a","x":1e300}]})"},
      {"descending keys",
       R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[{"time":1,"angle":0},{"time":0.5,"angle":1}]}}}}})"},
      {"negative key time",
       R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[{"time":-1,"angle":0}]}}}}})"},
      {"empty timeline",
       R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[]}}}}})"},
      {"undeclared event", R"({"animations":{"m":{"events":[{"time":0,"name":"x"}]}}})"},
      {"unknown attachment type",
       R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"m":{"type":"mesh"}}}}})"},
      {"bad colour",
       R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"zz00zz00"}]})"},
  };
  // Every case must give null and a non-empty error. Dispose is called regardless, so a case that
  // wrongly succeeds does not leak its data.
  for (const BadJson& c : cases) {
    std::string error;
    spSkeletonData* data = readJson(c.text, 1, &error);
    EXPECT_EQ(data, nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    spSkeletonData_dispose(data);
  }
}

// A file that does not exist gives null from the file reader. With an atlas attached, a skin
// attachment whose name has no region in the atlas is refused, and the error names that region.
TEST(SkeletonJson, MissingFileAndUnknownRegionGiveNull) {
  spSkeletonJson* json = spSkeletonJson_create(nullptr);
  EXPECT_EQ(spSkeletonJson_readSkeletonDataFile(json, fixturePath("NoSuch.json").c_str()), nullptr);
  spSkeletonJson_dispose(json);

  const std::string atlasText = readText(fixturePath("Probe.atlas"));
  spAtlas* atlas = spAtlas_create(atlasText.data(), static_cast<int>(atlasText.size()), "", false);
  ASSERT_NE(atlas, nullptr);
  json = spSkeletonJson_create(atlas);
  const std::string text =
      R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":{"default":{"s":{"purple":{}}}}})";
  EXPECT_EQ(spSkeletonJson_readSkeletonData(json, text.data(), text.size()), nullptr);
  EXPECT_NE(json->error.find("purple"), std::string::npos);
  spSkeletonJson_dispose(json);
  spAtlas_dispose(atlas);
}

// green starts at x 22 and is 20 wide on a 64 x 32 page, so u = 22/64 and u2 = (22 + 20)/64 =
// 42/64; v2 = 21/32 is its bottom edge over the page height.
TEST(Atlas, ReadsPagesRegionsAndTextureCoordinates) {
  const std::string text = readText(fixturePath("Probe.atlas"));
  spAtlas* atlas = spAtlas_create(text.data(), static_cast<int>(text.size()), "", false);
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->pages.size(), 1u);
  EXPECT_EQ(atlas->pages[0]->name, "Probe.png");
  EXPECT_EQ(atlas->pages[0]->width, 64);
  ASSERT_EQ(atlas->regions.size(), 3u);
  const spAtlasRegion* green = spAtlas_findRegion(atlas, "green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->x, 22);
  EXPECT_EQ(green->width, 20);
  EXPECT_FLOAT_EQ(green->u, 22.0f / 64);
  EXPECT_FLOAT_EQ(green->u2, 42.0f / 64);
  EXPECT_FLOAT_EQ(green->v2, 21.0f / 32);
  EXPECT_EQ(spAtlas_findRegion(atlas, "purple"), nullptr);
  spAtlas_dispose(atlas);
}

// A rotated region is stored turned on the page: size 30 x 10 takes up 10 across and 30 down, so
// from xy 0,0 the corners are u2 = 10/64 and v2 = 30/64.
TEST(Atlas, RotatedRegionSwapsItsExtentOnThePage) {
  const std::string text = "p.png\nsize: 64,64\nr\n  rotate: true\n  xy: 0, 0\n  size: 30, 10\n";
  spAtlas* atlas = spAtlas_create(text.data(), static_cast<int>(text.size()), "", false);
  ASSERT_NE(atlas, nullptr);
  const spAtlasRegion* r = atlas->regions[0].get();
  EXPECT_TRUE(r->rotate);
  EXPECT_FLOAT_EQ(r->u2, 10.0f / 64);  // 10 wide on the page
  EXPECT_FLOAT_EQ(r->v2, 30.0f / 64);
  spAtlas_dispose(atlas);
}

// Atlas text must name a page inside the given folder, give sizes as two comma-separated plain
// numbers in range, keep each region non-empty, non-negative and inside its page, and use only
// known region keys and rotate values; each case breaks one of these rules.
TEST(Atlas, RefusesMalformedAndHostileInput) {
  const BadJson cases[] = {
      {"empty", ""},
      {"page leaves the folder", "../secret.png\nsize: 8,8\n"},
      {"absolute page", "/etc/passwd\nsize: 8,8\n"},
      {"region outside its page", "p.png\nsize: 8,8\nr\n  xy: 4, 4\n  size: 8, 8\n"},
      {"negative position", "p.png\nsize: 8,8\nr\n  xy: -1, 0\n  size: 2, 2\n"},
      {"number with junk", "p.png\nsize: 8,8\nr\n  xy: 1x, 0\n  size: 2, 2\n"},
      {"huge number", "p.png\nsize: 8,8\nr\n  xy: 99999999999, 0\n  size: 2, 2\n"},
      {"missing comma", "p.png\nsize: 8 8\n"},
      {"zero-sized region", "p.png\nsize: 8,8\nr\n  xy: 0, 0\n  size: 0, 2\n"},
      {"unknown region key", "p.png\nsize: 8,8\nr\n  colour: red\n  size: 2, 2\n"},
      {"bad rotate", "p.png\nsize: 8,8\nr\n  rotate: maybe\n  size: 2, 2\n"},
  };
  // Each case must give null. Dispose is called even then, so a wrongly accepted atlas is still
  // freed.
  for (const BadJson& c : cases) {
    spAtlas* atlas = spAtlas_create(c.text.data(), static_cast<int>(c.text.size()), "", false);
    EXPECT_EQ(atlas, nullptr) << c.name;
    spAtlas_dispose(atlas);
  }
}

class AtlasFile : public spinetest::SpineFixture {};

// Reading from a file loads the page image from the atlas's folder, 64 pixels wide like the page
// size. A missing atlas file gives null, and so does a page image that cannot be found when
// textures are requested.
TEST_F(AtlasFile, LoadsPageTexturesBesideTheAtlasAndFailsWithoutThem) {
  spAtlas* atlas = spAtlas_readAtlasFile(fixturePath("Probe.atlas").c_str());
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->pages[0]->texture, nullptr);
  EXPECT_EQ(atlas->pages[0]->texture->getPixelsWide(), 64u);
  spAtlas_dispose(atlas);
  EXPECT_EQ(spAtlas_readAtlasFile(fixturePath("NoSuch.atlas").c_str()), nullptr);
  // An atlas whose page image is missing.
  const std::string text = "missing-page.png\nsize: 8,8\n";
  // Keeps the expected missing-page log line out of the test output.
  testkit::LogSink quiet;
  EXPECT_EQ(spAtlas_create(text.data(), static_cast<int>(text.size()), FARM_TEST_DATA_DIR, true),
            nullptr);
}

}  // namespace
