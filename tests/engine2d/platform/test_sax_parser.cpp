// Events of the SAX-style XML reader, from buffers and from real files.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CCSAXParser.h"
#include "test_files_support.h"

using namespace engine2d;
using filestest::FilesTest;
using Events = std::vector<std::string>;

namespace {

// Records every event as text: "start:name[k=v,k=v]", "text:<bytes>:len",
// "end:name". Checks that each call names the reporting parser.
class Recorder : public CCSAXDelegator {
 public:
  explicit Recorder(CCSAXParser* parser) : parser_(parser) {}

  // Each attribute arrives as a name/value pair in one flat array ended by a null name. So an
  // element with no attributes still needs a non-null array whose first slot is null, and that
  // case records "start:a[]".
  void startElement(void* ctx, const char* name, const char** atts) override {
    EXPECT_EQ(ctx, parser_);
    std::string e = std::string("start:") + name + "[";
    int i = 0;
    for (; atts[i] != nullptr; i += 2) {
      // ASSERT_NE returns from startElement itself, so an element with a missing value is never
      // pushed and the event list comparison fails too.
      ASSERT_NE(atts[i + 1], nullptr) << "attribute without a value";
      if (i > 0) e += ",";
      e += std::string(atts[i]) + "=" + atts[i + 1];
    }
    events.push_back(e + "]");
  }
  void endElement(void* ctx, const char* name) override {
    EXPECT_EQ(ctx, parser_);
    events.push_back(std::string("end:") + name);
  }
  void textHandler(void* ctx, const char* s, int len) override {
    EXPECT_EQ(ctx, parser_);
    // The bytes are built from the reported length, not read up to a terminator. The ":len" suffix
    // checks that the length matches the decoded text, so "x &amp; &lt;y&gt;" must arrive as "x &
    // <y>" with length 7.
    events.push_back("text:" + std::string(s, static_cast<size_t>(len)) + ":" +
                     std::to_string(len));
  }

  Events events;

 private:
  CCSAXParser* parser_;
};

struct Parsed {
  bool ok;
  Events events;
};

// A fresh parser and recorder per call keeps events of one document from carrying into the next.
Parsed parseText(const std::string& xml) {
  CCSAXParser parser;
  Recorder rec(&parser);
  parser.setDelegator(&rec);
  bool ok = parser.parse(xml.data(), static_cast<unsigned int>(xml.size()));
  // On failure the events seen before the error are still returned; the malformed-input test
  // checks only the flag.
  return {ok, rec.events};
}

}  // namespace

TEST(CCSAXParser, ReportsElementsTextAndAttributesInDocumentOrder) {
  struct Case {
    const char* xml;
    Events expected;
  };
  const Case cases[] = {
      {"<a x=\"1\" y=\"2\">hi</a>", {"start:a[x=1,y=2]", "text:hi:2", "end:a"}},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<a/>", {"start:a[]", "end:a"}},
      {"<!DOCTYPE a>\n<a><!-- inside --></a>", {"start:a[]", "end:a"}},
      {"<a>x &amp; &lt;y&gt;</a>", {"start:a[]", "text:x & <y>:7", "end:a"}},
      {"<a k=\"&quot;q&quot;\"/>", {"start:a[k=\"q\"]", "end:a"}},
      {"<a><b k=\"v\"/>tail</a>", {"start:a[]", "start:b[k=v]", "end:b", "text:tail:4", "end:a"}},
      {"<a><![CDATA[<raw>&]]></a>", {"start:a[]", "text:<raw>&:6", "end:a"}},
      {"<a>caf\xC3\xA9</a>", {"start:a[]", "text:caf\xC3\xA9:5", "end:a"}},
      {"<a>  padded  </a>", {"start:a[]", "text:  padded  :10", "end:a"}},
      {"<r>\n  <i>1</i>\n  <i>2</i>\n</r>",
       {"start:r[]", "start:i[]", "text:1:1", "end:i", "start:i[]", "text:2:1", "end:i", "end:r"}},
  };
  for (const Case& c : cases) {
    Parsed p = parseText(c.xml);
    EXPECT_TRUE(p.ok) << c.xml;
    EXPECT_EQ(p.events, c.expected) << c.xml;
  }
}

TEST(CCSAXParser, MalformedDocumentsAreReportedAsFailures) {
  const char* cases[] = {
      "<a><b></a>", "<a>", "<a x=1/>", "<a></b>", "no markup at all", "<a>text",
  };
  for (const char* xml : cases) {
    Parsed p = parseText(xml);
    EXPECT_FALSE(p.ok) << xml;
  }
  CCSAXParser parser;
  // An empty buffer and a null buffer with a nonzero length both fail, rather than being treated
  // as an empty document.
  EXPECT_FALSE(parser.parse("", 0u));
  EXPECT_FALSE(parser.parse(static_cast<const char*>(nullptr), 10u));
}

TEST(CCSAXParser, ParsesOnlyTheGivenLength) {
  const char buffer[] = "<a/>trailing garbage that is never looked at";
  CCSAXParser parser;
  Recorder rec(&parser);
  parser.setDelegator(&rec);
  // Length 4 covers exactly "<a/>", so the trailing bytes must not turn into text events or
  // errors.
  EXPECT_TRUE(parser.parse(buffer, 4u));
  EXPECT_EQ(rec.events, (Events{"start:a[]", "end:a"}));
}

TEST(CCSAXParser, WithoutADelegatorNothingIsReported) {
  CCSAXParser parser;
  EXPECT_EQ(parser.getDelegator(), nullptr);
  const char xml[] = "<a x=\"1\">t</a>";
  // With no delegator set, the events go nowhere, yet the parse still reports success.
  EXPECT_TRUE(parser.parse(xml, static_cast<unsigned int>(std::strlen(xml))));
}

TEST_F(FilesTest, SaxParsesFilesThroughTheFileUtilities) {
  // The file overload of parse reads resources through the file utilities, so the sample is copied
  // into the fixture's resource directory first.
  writeRes("db/items.xml",
           filestest::readFile(std::string(FARM_TEST_DATA_DIR) + "/files/sax_sample.xml"));
  writeRes("empty.xml", "");
  writeRes("broken.xml",
           filestest::readFile(std::string(FARM_TEST_DATA_DIR) + "/files/malformed.xml"));

  struct Case {
    const char* file;
    bool ok;
    Events expected;
  };
  const Case cases[] = {
      {"db/items.xml",
       true,
       {"start:db[name=items]", "start:row[id=1,kind=seed]", "text:Wheat & corn:12", "end:row",
        "start:row[id=2]", "end:row", "end:db"}},
      {"empty.xml", false, {}},
      {"missing.xml", false, {}},
      {"broken.xml", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CCSAXParser parser;
    Recorder rec(&parser);
    parser.setDelegator(&rec);
    EXPECT_EQ(parser.parse(c.file), c.ok);
    // A broken file may report some events before the error, so its events are not compared; every
    // other failing case must report none.
    if (c.ok || std::strcmp(c.file, "broken.xml") != 0) {
      EXPECT_EQ(rec.events, c.expected);
    }
  }
  CCSAXParser parser;
  // A null file name fails like a missing file.
  EXPECT_FALSE(parser.parse(static_cast<const char*>(nullptr)));
}
