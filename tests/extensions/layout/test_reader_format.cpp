// The byte format: header cases, primitive decoding, and files that are
// damaged or hostile, which must end the read with null.

#include "LayoutTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;
using layouttest::ByteBuilder;
using layouttest::Bytes;

namespace {

class LayoutFormat : public layouttest::LayoutFixture {};

/// A reader positioned at the start of `bytes`.
struct ReaderOn {
  explicit ReaderOn(const Bytes& bytes)
      : data(new CCData(bytes.data(), bytes.size())),
        reader(new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary())) {
    reader->setData(data);
  }
  ~ReaderOn() {
    reader->release();
    data->release();
  }
  ReaderOn(const ReaderOn&) = delete;
  ReaderOn& operator=(const ReaderOn&) = delete;
  CCData* data;
  CCBReader* reader;
};

const Bytes kPlainNode = {0x69, 0x62, 0x63, 0x63, 0x0C, 0x00, 0x02, 0x00, 0x06, 0x43, 0x43, 0x4E,
                          0x6F, 0x64, 0x65, 0x01, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};

TEST_F(LayoutFormat, TheSmallestFileIsOnePlainNode) {
  CCNode* root = keep(layouttest::readBytes(kPlainNode));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(typeid(*root), typeid(CCNode));
  EXPECT_EQ(root->getChildrenCount(), 0u);
  // Its timelines stay reachable through the root.
  EXPECT_NE(dynamic_cast<CCBAnimationManager*>(root->getUserObject()), nullptr);
}

TEST_F(LayoutFormat, HeaderCases) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* log;  // null: no line at all
  };
  Bytes version4 = kPlainNode;
  version4[4] = 0x14;
  Bytes wrongMagic = kPlainNode;
  wrongMagic[0] = 'c';
  wrongMagic[3] = 'i';
  const Case cases[] = {
      {"version 4", version4, "WARNING! Incompatible ccbi file version (file: 4 reader: 5)"},
      {"magic ccbi", wrongMagic, nullptr},
      {"empty", Bytes(), nullptr},
      {"three bytes", Bytes(kPlainNode.begin(), kPlainNode.begin() + 3), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::LogSink log;
    EXPECT_EQ(layouttest::readBytes(c.bytes), nullptr);
    if (c.log != nullptr) {
      EXPECT_TRUE(log.contains(c.log));
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(LayoutFormat, IntegersDecodeAndEndOnAByteBoundary) {
  // unsigned 0..5, then 100, then signed 0, -1, 1, -2, -5
  ReaderOn r({0x01, 0x02, 0x06, 0x04, 0x14, 0x0C, 0xC0, 0x14, 0x01, 0x02, 0x06, 0x04, 0x28});
  for (int n = 0; n <= 5; ++n) {
    EXPECT_EQ(r.reader->readInt(false), n);
  }
  EXPECT_EQ(r.reader->readInt(false), 100);
  for (int n : {0, -1, 1, -2, -5}) {
    EXPECT_EQ(r.reader->readInt(true), n);
  }
  EXPECT_FALSE(r.reader->hasReadFailed());
}

// The hand-made byte builder encodes integers as the layout writer does: the
// same table as the writer's own test (tools/layout/test_ccbwriter.py), so the
// two encoders cannot drift apart.
TEST_F(LayoutFormat, TheByteBuilderEncodesAsTheWriter) {
  struct Case {
    bool isSigned;
    int n;
    Bytes bytes;
  };
  const Case cases[] = {{false, 0, {0x01}},       {false, 1, {0x02}}, {false, 2, {0x06}},
                        {false, 3, {0x04}},       {false, 4, {0x14}}, {false, 5, {0x0C}},
                        {false, 100, {0xC0, 0x14}}, {true, 0, {0x01}},  {true, -1, {0x02}},
                        {true, 1, {0x06}},        {true, -2, {0x04}}, {true, -5, {0x28}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ByteBuilder b;
    if (c.isSigned) {
      b.sint(c.n);
    } else {
      b.uint(static_cast<unsigned int>(c.n));
    }
    EXPECT_EQ(b.out, c.bytes);
  }
}

TEST_F(LayoutFormat, FloatsByTypeByte) {
  // 0, 1, -1, 0.5, int -3, IEEE 2.5, then a byte to check the position
  ReaderOn r({0x00, 0x01, 0x02, 0x03, 0x04, 0x0C, 0x05, 0x00, 0x00, 0x20, 0x40, 0x7F});
  for (float want : {0.0f, 1.0f, -1.0f, 0.5f, -3.0f, 2.5f}) {
    EXPECT_EQ(r.reader->readFloat(), want);
  }
  EXPECT_EQ(r.reader->readByte(), 0x7F);
}

TEST_F(LayoutFormat, CachedStringIsCutAtAZeroByteButTheNextStartsAfterItsLength) {
  ByteBuilder b;
  b.raw({0x00, 0x05, 'a', 'b', 0x00, 'c', 'd'}).text("next");
  ReaderOn r(b.out);
  EXPECT_EQ(r.reader->readUTF8(), "ab");
  EXPECT_EQ(r.reader->readUTF8(), "next");
}

TEST_F(LayoutFormat, ReadsPastTheEndFailInsteadOfRunningOver) {
  ReaderOn r({0x00, 0x00, 0x00});  // 24 zero bits: an integer that never ends
  EXPECT_EQ(r.reader->readInt(false), 0);
  EXPECT_TRUE(r.reader->hasReadFailed());
  ReaderOn s({0x05, 0x00});  // an IEEE float needs four bytes
  s.reader->readFloat();
  EXPECT_TRUE(s.reader->hasReadFailed());
  ReaderOn t({0x00, 0x09, 'a'});  // a string longer than the data
  EXPECT_EQ(t.reader->readUTF8(), "");
  EXPECT_TRUE(t.reader->hasReadFailed());
}

TEST_F(LayoutFormat, EveryTruncationOfARealLayoutGivesNull) {
  const Bytes full = layouttest::compile(R"({
    "sequences": [{"name": "Pop", "duration": 1,
                   "callbacks": [{"time": 0.5, "name": "onKeyframe", "target": "root"}],
                   "sounds": [{"time": 0.25, "file": "PopUpOpen.caf"}]}],
    "root": {"class": "CCLayerColor",
      "properties": [{"name": "contentSize", "type": "Size", "value": [100, 50]},
                     {"name": "color", "type": "Color3", "value": [1, 2, 3]}],
      "animations": {"Pop": {"opacity": {"keyframes": [{"time": 0, "value": 0},
                                                       {"time": 1, "value": 255}]}}},
      "children": [{"class": "CCLabelTTF", "member": {"name": "m_label", "target": "owner"},
                    "properties": [{"name": "string", "type": "Text", "value": "Hi"}]}]}})");
  ASSERT_FALSE(full.empty());
  ASSERT_NE(keep(layouttest::readBytes(full)), nullptr);
  testkit::LogSink log;
  for (size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(layouttest::readBytes(Bytes(full.begin(), full.begin() + n)), nullptr);
  }
  pump.step();
}

TEST_F(LayoutFormat, HostileRecordsEndTheRead) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* log;
  };
  // header with strings "CCNode", "Nope", "position"; root records follow.
  auto file = [](std::function<void(ByteBuilder&)> root) {
    ByteBuilder b;
    b.header({"CCNode", "Nope", "position"});
    root(b);
    return b.out;
  };
  const Case cases[] = {
      {"string reference beyond the table", file([](ByteBuilder& b) { b.uint(7); }),
       "string reference 7"},
      // The table holds 3 strings: 3 is the first reference outside it and 2
      // the last inside it.
      {"string reference equal to the table size", file([](ByteBuilder& b) { b.uint(3); }),
       "string reference 3 outside the string table"},
      {"last string of the table", file([](ByteBuilder& b) {
         b.uint(2).uint(0).uint(0).uint(0).uint(0).uint(0);
       }),
       "no corresponding node loader for position"},
      {"class without a loader",
       file([](ByteBuilder& b) { b.uint(1).uint(0).uint(0).uint(0).uint(0).uint(0); }),
       "no corresponding node loader for Nope"},
      {"unknown child class stops the parent too", file([](ByteBuilder& b) {
         b.uint(0).uint(0).uint(0).uint(0).uint(0).uint(1);  // root, one child
         b.uint(1).uint(0).uint(0).uint(0).uint(0).uint(0);  // child "Nope"
       }),
       "no corresponding node loader for Nope"},
      {"property type above 27", file([](ByteBuilder& b) {
         b.uint(0).uint(0).uint(0).uint(1).uint(0);  // one regular property
         b.uint(28).uint(2).byte(0).raw({1, 1, 1});
       }),
       "Unexpected property type: '28'!"},
      {"count of children beyond the data",
       file([](ByteBuilder& b) { b.uint(0).uint(0).uint(0).uint(0).uint(0).uint(1000000); }),
       nullptr},
      {"count of properties beyond the data",
       file([](ByteBuilder& b) { b.uint(0).uint(0).uint(0).uint(0x7FFFFFF0u).uint(0x7FFFFFF0u); }),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::LogSink log;
    EXPECT_EQ(layouttest::readBytes(c.bytes), nullptr);
    if (c.log != nullptr) {
      EXPECT_TRUE(log.contains(c.log)) << (log.lines().empty() ? "" : log.lines().front());
    }
  }
  pump.step();
}

TEST_F(LayoutFormat, NodesNestedTooDeeplyEndTheRead) {
  ByteBuilder b;
  b.header({"CCNode"});
  const int depth = CCBReader::kMaxNodeDepth + 1;
  for (int i = 0; i < depth; ++i) {
    b.uint(0).uint(0).uint(0).uint(0).uint(0).uint(i + 1 < depth ? 1 : 0);
  }
  testkit::LogSink log;
  EXPECT_EQ(layouttest::readBytes(b.out), nullptr);
  EXPECT_TRUE(log.contains("nested deeper"));
  pump.step();
}

// A node holding `count` containers of the nested file `name`.
std::string nesting(const std::string& name, int count) {
  std::string children;
  for (int i = 0; i < count; ++i) {
    children += std::string(i ? "," : "") +
                R"({"class": "CCBFile", "properties": [{"name": "ccbFile", "type": "CCBFile",
                    "value": ")" + name + R"("}]})";
  }
  return R"({"root": {"class": "CCNode", "children": [)" + children + "]}}";
}

// A file can never contain itself: a cycle, however long, fails the load at
// once (a file naming itself three times would otherwise be read 3^15 times).
TEST_F(LayoutFormat, AFileThatNestsItselfFailsTheLoad) {
  layouttest::writeFile("loop.ccbi", layouttest::compile(nesting("loop.ccb", 3)));
  layouttest::writeFile("ring_a.ccbi", layouttest::compile(nesting("ring_b", 3)));
  layouttest::writeFile("ring_b.ccbi", layouttest::compile(nesting("ring_c", 3)));
  layouttest::writeFile("ring_c.ccbi", layouttest::compile(nesting("ring_a", 3)));
  for (const char* start : {"loop", "ring_a"}) {
    SCOPED_TRACE(start);
    testkit::LogSink log;
    EXPECT_EQ(layouttest::readBytes(layouttest::compile(nesting(start, 3))), nullptr);
    EXPECT_EQ(log.count("nests itself"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

// Distinct files fanning out: every level names the next one three times.
// The load stops at the nested-read budget instead of reading 3^7 files.
TEST_F(LayoutFormat, NestedReadsPerLoadAreBounded) {
  const int levels = 7;  // 3 + 9 + ... + 2187 nested reads without a bound
  for (int i = 0; i < levels; ++i) {
    const std::string next = "fan" + std::to_string(i + 1);
    layouttest::writeFile("fan" + std::to_string(i) + ".ccbi",
                          layouttest::compile(i + 1 < levels ? nesting(next, 3)
                                                             : R"({"root": {"class": "CCNode"}})"));
  }
  testkit::LogSink log;
  EXPECT_EQ(layouttest::readBytes(layouttest::compile(nesting("fan0", 3))), nullptr);
  EXPECT_EQ(log.count("more than 256 nested layout files in one load"), 1);
  EXPECT_EQ(log.lines().size(), 1u);

  // Within the budget the same shape loads: 3 + 9 + 27 + 81 = 120 reads.
  layouttest::writeFile("fan4.ccbi", layouttest::compile(R"({"root": {"class": "CCNode"}})"));
  CCNode* root = keep(layouttest::readBytes(layouttest::compile(nesting("fan1", 3))));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getChildrenCount(), 3u);
  // A second load on the same reader starts with a fresh budget.
  CCData* data = nullptr;
  const Bytes bytes = layouttest::compile(nesting("fan1", 2));
  data = new CCData(bytes.data(), bytes.size());
  CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(keep(reader->readNodeGraphFromData(data, nullptr, CCSize(480, 320))), nullptr) << i;
  }
  reader->release();
  data->release();
}

// A chain of distinct files deeper than the file depth limit: the innermost
// container stays an empty node and every level above holds its file.
TEST_F(LayoutFormat, AChainOfFilesStopsAtTheNestingLimit) {
  for (int i = 0; i < CCBReader::kMaxFileDepth + 2; ++i) {
    layouttest::writeFile("chain" + std::to_string(i) + ".ccbi",
                          layouttest::compile(nesting("chain" + std::to_string(i + 1), 1)));
  }
  testkit::LogSink log;
  CCNode* root = keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCBFile",
      "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "chain0"}]}})")));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.count("layout files nested deeper"), 1);
  int levels = 0;
  for (CCNode* n = root; n->getChildrenCount() > 0;
       n = static_cast<CCNode*>(n->getChildren()->objectAtIndex(0))) {
    ++levels;
  }
  // Each container is replaced by its file's root; the innermost stays.
  EXPECT_EQ(levels, CCBReader::kMaxFileDepth - 1);
}

// A nested file that begins as a layout and then breaks fails the whole load:
// the owner may already hold members of the nodes the broken read drops.
TEST_F(LayoutFormat, ADamagedNestedFileFailsTheLoad) {
  const Bytes panel = layouttest::compile(R"({"root": {"class": "CCNode",
      "children": [{"class": "CCLabelTTF", "member": {"name": "m_label", "target": "owner"}},
                   {"class": "CCNode"}]}})");
  for (size_t cut : {size_t{1}, size_t{3}, panel.size() / 2}) {
    SCOPED_TRACE(cut);
    layouttest::writeFile("broken_panel.ccbi", Bytes(panel.begin(), panel.end() - cut));
    layouttest::RecordingTarget* owner = layouttest::RecordingTarget::create();
    testkit::LogSink log;
    EXPECT_EQ(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCNode",
        "children": [{"class": "CCBFile", "properties": [
            {"name": "ccbFile", "type": "CCBFile", "value": "broken_panel"}]}]}})"),
                                    owner),
              nullptr);
    EXPECT_EQ(log.count("nested layout file"), 1);
    EXPECT_TRUE(log.contains("broken_panel.ccbi is damaged"));
  }
  // The whole file still loads, with the member bound.
  layouttest::writeFile("broken_panel.ccbi", panel);
  layouttest::RecordingTarget* owner = layouttest::RecordingTarget::create();
  CCNode* root = keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCNode",
      "children": [{"class": "CCBFile", "properties": [
          {"name": "ccbFile", "type": "CCBFile", "value": "broken_panel"}]}]}})"),
                                            owner));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(owner->members.size(), 1u);
  EXPECT_EQ(owner->members[0].first, "m_label");
}

// A nested file whose timeline plays at once, in a load that fails after it:
// the actions on its animated nodes stop, so the dropped nodes are freed
// (paused actions kept them alive for ever; the layout fuzz target ran out of
// memory on them).
TEST_F(LayoutFormat, AFailedLoadStopsTheTimelinesOfItsNestedFiles) {
  layouttest::writeFile("playing.ccbi", layouttest::compile(R"({
      "sequences": [{"name": "Go", "duration": 5}], "autoPlay": "Go",
      "root": {"class": "CCNode", "children": [{"class": "CCNode",
        "member": {"name": "m_mover", "target": "owner"},
        "animations": {"Go": {"position": {"keyframes": [
          {"time": 0, "value": [0, 0]}, {"time": 5, "value": [100, 0]}]}}}}]}})"));
  ByteBuilder outer;
  outer.header({"CCNode", "CCBFile", "ccbFile", "playing.ccb", "Nope"});
  outer.uint(0).uint(0).uint(0).uint(0).uint(0).uint(2);  // root: two children
  outer.uint(1).uint(0).uint(0).uint(1).uint(0);          // a container, one property
  outer.uint(23).uint(2).byte(0).uint(3);                  // ccbFile "playing.ccb"
  outer.uint(0);                                            // no children
  outer.uint(4).uint(0).uint(0).uint(0).uint(0).uint(0);  // "Nope": no loader
  layouttest::RecordingTarget* owner = layouttest::RecordingTarget::create();
  testkit::LogSink log;
  EXPECT_EQ(layouttest::readBytes(outer.out, owner), nullptr);
  EXPECT_TRUE(log.contains("no corresponding node loader for Nope"));
  ASSERT_EQ(owner->members.size(), 1u);
  CCNode* mover = owner->members[0].second;
  EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(mover), 0u);
  owner->members.clear();
}

// A nested file that is no layout at all reads nothing and binds nothing: its
// container stays empty, as for a missing file.
TEST_F(LayoutFormat, ANestedFileThatIsNoLayoutLeavesAnEmptyContainer) {
  Bytes notLayout = layouttest::compile(R"({"root": {"class": "CCNode"}})");
  notLayout[0] = 'x';
  layouttest::writeFile("not_layout.ccbi", notLayout);
  CCNode* root = load(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
      "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "not_layout"}]}]}})");
  ASSERT_NE(root, nullptr);
  auto* container =
      dynamic_cast<CCBFile*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->getCCBFileNode(), nullptr);
}

TEST_F(LayoutFormat, AMissingNestedFileLeavesAnEmptyContainer) {
  testkit::LogSink log;
  CCNode* root = load(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
      "properties": [{"name": "position", "type": "Position", "value": [5, 6]},
                     {"name": "ccbFile", "type": "CCBFile", "value": "absent.ccb"}]}]}})");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getChildrenCount(), 1u);
  auto* container =
      dynamic_cast<CCBFile*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->getCCBFileNode(), nullptr);
  EXPECT_FLOAT_EQ(container->getPosition().x, 5);
  EXPECT_FLOAT_EQ(container->getPosition().y, 6);
  EXPECT_TRUE(log.contains("absent.ccbi"));
}

TEST_F(LayoutFormat, AnEmptyNestedFileLeavesAnEmptyContainer) {
  layouttest::writeFile("empty.ccbi", Bytes());
  CCNode* root = load(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
      "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "empty.ccb"}]}]}})");
  ASSERT_NE(root, nullptr);
  auto* container =
      dynamic_cast<CCBFile*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->getCCBFileNode(), nullptr);
}

}  // namespace
