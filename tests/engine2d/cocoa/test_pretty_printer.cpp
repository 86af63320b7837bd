// Visitor dispatch and the pretty printer's exact output.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cocoa_helpers.h"
#include "engine2d.h"

using namespace engine2d;
using cocoa_test::FreshPools;

namespace {

// Each call builds a new printer with starting indent 0, so text from an earlier dump never leaks
// into the next one; the result is whatever the root's acceptVisitor appended.
std::string dump(CCObject* root) {
  CCPrettyPrinter printer(0);
  root->acceptVisitor(printer);
  return printer.getResult();
}

// Expected text for an object the printer shows by address is built with the same "%p" form, so
// the comparison holds only while both sides format pointers alike.
std::string address(const void* p) {
  char buf[64];
  snprintf(buf, sizeof(buf), "%p", p);
  return buf;
}

// One rendering case: name labels the generated test and its printout, build makes the root object
// when the test runs, and expected is the exact text dump must return.
struct DumpCase {
  const char* name;
  std::function<CCObject*()> build;
  std::string expected;
};
// Lets gtest print a case by its name instead of the raw bytes of a struct that holds a
// std::function.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class PrettyPrinterText : public FreshPools, public ::testing::WithParamInterface<DumpCase> {};

// build runs here, inside the test body after the fixture is set up, and not when the cases are
// listed.
TEST_P(PrettyPrinterText, RendersExactly) {
  const DumpCase& c = GetParam();
  EXPECT_EQ(dump(c.build()), c.expected);
}

// The generated test names come from DumpCase::name, so each name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Trees, PrettyPrinterText,
    ::testing::Values(
        DumpCase{"BoolFalse", [] { return CCBool::create(false); }, "false"},
        DumpCase{"BoolTrue", [] { return CCBool::create(true); }, "true"},
        DumpCase{"NegativeInteger", [] { return CCInteger::create(-3); }, "-3"},
        DumpCase{"Float", [] { return (new CCFloat(0.5f))->autorelease(); }, "0.500000"},
        DumpCase{"Double", [] { return (new CCDouble(-2.25))->autorelease(); }, "-2.250000"},
        // Large values keep every integer digit.
        DumpCase{"LargeDouble", [] { return (new CCDouble(1e20))->autorelease(); },
                 "100000000000000000000.000000"},
        DumpCase{"LargeFloat", [] { return (new CCFloat(1e10f))->autorelease(); },
                 "10000000000.000000"},
        DumpCase{"String", [] { return CCString::create("plain text"); }, "plain text"},
        DumpCase{"EmptyArray", [] { return CCArray::create(); }, "\n<array>\n\n</array>"},
        DumpCase{
            "ArrayOfStringAndInteger",
            [] { return CCArray::create(CCString::create("a"), CCInteger::create(5), nullptr); },
            "\n<array>\n\t00: a\n\t01: 5\n</array>"},
        DumpCase{"NestedArray",
                 [] {
                   // The inner array starts on its own line after "00: " and is drawn one tab
                   // deeper: "\t<array>", then "\t\t00: a", then "\t</array>".
                   CCArray* inner = CCArray::create(CCString::create("a"), nullptr);
                   return CCArray::create(inner, CCString::create("b"), nullptr);
                 },
                 "\n<array>\n\t00: \n\t<array>\n\t\t00: a\n\t</array>\n\t01: b\n</array>"},
        DumpCase{"Dictionary",
                 [] {
                   // Two string keys; the expected text lists "k" before "n", one tab-indented
                   // "key: value" line each.
                   CCDictionary* d = CCDictionary::create();
                   d->setObject(CCString::create("v"), "k");
                   d->setObject(CCInteger::create(3), "n");
                   return d;
                 },
                 "\n<dict>\n\tk: v\n\tn: 3\n</dict>"},
        DumpCase{"EmptyDictionary", [] { return CCDictionary::create(); }, "\n<dict>\n\n</dict>"},
        DumpCase{"IntegerKeyedDictionaryHasEmptyKeys",
                 [] {
                   CCDictionary* d = CCDictionary::create();
                   // An integer key renders as an empty key, so the line is "\t: x" with nothing
                   // before the colon.
                   d->setObject(CCString::create("x"), 4L);
                   return d;
                 },
                 "\n<dict>\n\t: x\n</dict>"},
        DumpCase{"DictionaryInArray",
                 [] {
                   CCDictionary* d = CCDictionary::create();
                   d->setObject(CCBool::create(true), "on");
                   return CCArray::create(d, nullptr);
                 },
                 "\n<array>\n\t00: \n\t<dict>\n\t\ton: true\n\t</dict>\n</array>"},
        DumpCase{"SetEndsWithANewline",
                 [] {
                   // A set is made with new and autoreleased; unlike arrays and dictionaries its
                   // rendering ends with a trailing newline, and members carry no index prefix.
                   CCSet* s = new CCSet();
                   s->addObject(CCString::create("s"));
                   return s->autorelease();
                 },
                 "\n<set>\n\ts\n</set>\n"},
        DumpCase{"EmptySet", [] { return (new CCSet())->autorelease(); }, "\n<set>\n\n</set>\n"}),
    [](const ::testing::TestParamInfo<DumpCase>& i) { return std::string(i.param.name); });

using PrettyPrinter = FreshPools;

// Set order follows member addresses, not insertion order, so the expected text is built by
// walking the set's own iteration: each member is tab-prefixed, with a newline between members but
// not before the first.
TEST_F(PrettyPrinter, SetMembersFollowAddressOrder) {
  CCSet* s = new CCSet();
  CCString* a = CCString::create("first");
  CCString* b = CCString::create("second");
  s->addObject(a);
  s->addObject(b);
  std::string expected = "\n<set>\n";
  bool firstMember = true;
  for (CCSetIterator it = s->begin(); it != s->end(); ++it) {
    if (!firstMember) expected += "\n";
    firstMember = false;
    expected += "\t" + static_cast<CCString*>(*it)->m_sString;
  }
  expected += "\n</set>\n";
  EXPECT_EQ(dump(s), expected);
  // The set came from new and was never autoreleased, so this test must drop its own reference.
  s->release();
}

// 101 elements give indexes 0 to 100: below 100 the index is two digits with zero padding ("09",
// "99"), and index 100 is printed in full as "100", followed directly by the closing tag.
TEST_F(PrettyPrinter, IndexesPastNinetyNineUseThreeDigits) {
  CCArray* a = CCArray::create();
  for (int i = 0; i < 101; ++i) a->addObject(CCInteger::create(i));
  std::string text = dump(a);
  EXPECT_NE(text.find("\n\t09: 9\n"), std::string::npos);
  EXPECT_NE(text.find("\n\t99: 99\n"), std::string::npos);
  EXPECT_NE(text.find("\n\t100: 100\n</array>"), std::string::npos);
}

// A plain CCObject reaches only the visitor's catch-all, which writes the object's address; inside
// an array the same address follows the "00: " prefix.
TEST_F(PrettyPrinter, ObjectWithoutItsOwnVisitRendersItsAddress) {
  CCObject* o = (new CCObject())->autorelease();
  EXPECT_EQ(dump(o), address(o));
  CCArray* a = CCArray::create(o, nullptr);
  EXPECT_EQ(dump(a), "\n<array>\n\t00: " + address(o) + "\n</array>");
}

// A printer keeps appending across visits: two visits of "x" give "xx". clear() empties the text,
// and the next visit starts from nothing.
TEST_F(PrettyPrinter, ClearStartsAgainAndWithoutItTextIsAppended) {
  CCString* s = CCString::create("x");
  CCPrettyPrinter p(0);
  s->acceptVisitor(p);
  s->acceptVisitor(p);
  EXPECT_EQ(p.getResult(), "xx");
  p.clear();
  EXPECT_EQ(p.getResult(), "");
  CCArray::create(s, nullptr)->acceptVisitor(p);
  EXPECT_EQ(p.getResult(), "\n<array>\n\t00: x\n</array>");
}

// A starting indent of 2 puts two tabs before the outer tags and three before each element line.
TEST_F(PrettyPrinter, StartingIndentIsUsedForTheOuterLines) {
  CCPrettyPrinter p(2);
  CCArray::create(CCString::create("x"), nullptr)->acceptVisitor(p);
  EXPECT_EQ(p.getResult(), "\n\t\t<array>\n\t\t\t00: x\n\t\t</array>");
}

// A visitor that records which overload each class reaches.
class Recorder : public CCDataVisitor {
 public:
  // Records one tag per overload, so the order of entries shows which overload each object's
  // acceptVisitor picked.
  void visitObject(const CCObject*) override { seen.push_back("object"); }
  void visit(const CCBool*) override { seen.push_back("bool"); }
  void visit(const CCInteger*) override { seen.push_back("integer"); }
  void visit(const CCFloat*) override { seen.push_back("float"); }
  void visit(const CCDouble*) override { seen.push_back("double"); }
  void visit(const CCString*) override { seen.push_back("string"); }
  void visit(const CCArray*) override { seen.push_back("array"); }
  void visit(const CCDictionary*) override { seen.push_back("dict"); }
  void visit(const CCSet*) override { seen.push_back("set"); }
  std::vector<std::string> seen;
};

// Overrides nothing but the abstract catch-all.
class CatchAll : public CCDataVisitor {
 public:
  // Stores the pointer it was given, so the test can check that every object arrived at the
  // catch-all, in order.
  void visitObject(const CCObject* p) override { seen.push_back(p); }
  std::vector<const CCObject*> seen;
};

// The objects live on the stack and are never retained by anything here, so no pool or release is
// needed; each one visits both visitors in turn, and the expected lists follow the order of the
// all vector.
TEST(DataVisitor, EachClassReachesItsOwnOverload) {
  CCObject o;
  CCBool b(true);
  CCInteger i(1);
  CCFloat f(1.0f);
  CCDouble d(1.0);
  CCString s("s");
  CCArray a;
  CCDictionary dict;
  CCSet set;
  std::vector<CCObject*> all = {&o, &b, &i, &f, &d, &s, &a, &dict, &set};
  Recorder r;
  CatchAll c;
  for (CCObject* x : all) {
    x->acceptVisitor(r);
    x->acceptVisitor(c);
  }
  EXPECT_EQ(r.seen, (std::vector<std::string>{"object", "bool", "integer", "float", "double",
                                              "string", "array", "dict", "set"}));
  // The base overloads fall back to visitObject.
  EXPECT_EQ(c.seen, (std::vector<const CCObject*>(all.begin(), all.end())));
}

}  // namespace
