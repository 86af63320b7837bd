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

TEST_F(LayoutFormat, AFileThatNestsItselfStopsAtTheNestingLimit) {
  layouttest::writeFile("loop.ccbi", layouttest::compile(R"({"root": {"class": "CCNode",
      "children": [{"class": "CCBFile",
                    "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "loop.ccb"}]}]}})"));
  testkit::LogSink log;
  CCNode* root = keep(layouttest::readBytes(layouttest::compile(R"({"root": {"class": "CCBFile",
      "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "loop"}]}})")));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.count("layout files nested deeper"), 1);
  // The innermost container stays an empty node; every level above holds
  // the nested root in its place.
  int levels = 0;
  for (CCNode* n = root; n->getChildrenCount() > 0;
       n = static_cast<CCNode*>(n->getChildren()->objectAtIndex(0))) {
    ++levels;
  }
  EXPECT_EQ(levels, CCBReader::kMaxFileDepth - 1);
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
