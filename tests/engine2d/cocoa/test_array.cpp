// CCArray and the C arrays under it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cocoa_helpers.h"
#include "engine2d.h"
#include "testkit/LogSink.h"

using namespace engine2d;
using cocoa_test::FreshPools;
using cocoa_test::Probe;

namespace {

// Objects made here are plain heap objects owned by the test; every test
// releases what it made, so LeakSanitizer checks the containers' counts.
std::vector<CCObject*> makeObjects(int n) {
  // Each object starts with a reference count of 1, owned by the test; containers add their own
  // references on top, so a count of 1 after a container lets go means it released exactly what it
  // retained.
  std::vector<CCObject*> v;
  for (int i = 0; i < n; ++i) v.push_back(new CCObject());
  return v;
}
// Drops the test's own reference, so call it only after every container holding these objects has
// released them or been drained.
void releaseAll(const std::vector<CCObject*>& v) {
  for (CCObject* o : v) o->release();
}
// Reads elements through objectAtIndex in index order so the result compares by pointer against an
// expected vector.
std::vector<CCObject*> contents(CCArray* a) {
  std::vector<CCObject*> v;
  for (unsigned int i = 0; i < a->count(); ++i) v.push_back(a->objectAtIndex(i));
  return v;
}

using ArrayTest = FreshPools;

// ---------------------------------------------------------------------------
// Capacity

TEST_F(ArrayTest, ZeroCapacityMeansOne) {
  // A requested capacity of 0 is raised to 1 for both the object array and the plain pointer
  // array, so the first append never needs to grow.
  EXPECT_EQ(CCArray::createWithCapacity(0)->data->capacity, 1u);
  EXPECT_EQ(CCArray::create()->data->capacity, 1u);
  ccArray* a = ccArrayNew(0);
  EXPECT_EQ(a->capacity, 1u);
  EXPECT_EQ(a->count, 0u);
  EXPECT_EQ(a->items[0], nullptr);  // slots start zero-filled
  ccArrayFree(a);
  // ccArrayFree takes the pointer by reference and nulls the caller's variable; freeing a null
  // pointer, as in the next lines, does nothing.
  EXPECT_EQ(a, nullptr);
  ccCArray* c = ccCArrayNew(0);
  EXPECT_EQ(c->capacity, 1u);
  ccCArrayFree(c);
  ccCArrayFree(nullptr);
  ccArray* none = nullptr;
  ccArrayFree(none);
}

// Growth happens only when an append finds the array already full: cap 1 holds the first object,
// the second finds count 1 == cap 1 and doubles to 2, the third doubles to 4, the fourth fits, and
// the fifth doubles to 8.
TEST_F(ArrayTest, SingleAppendsDoubleTheCapacity) {
  CCArray* a = CCArray::create();
  auto objs = makeObjects(5);
  const unsigned int expected[] = {1, 2, 4, 4, 8};
  for (int i = 0; i < 5; ++i) {
    a->addObject(objs[i]);
    EXPECT_EQ(a->data->capacity, expected[i]) << "after append " << i + 1;
    EXPECT_EQ(a->count(), static_cast<unsigned int>(i + 1));
  }
  releaseAll(objs);
}

// The plain pointer array grows as soon as an append fills it: cap 1 plus x gives count 1 == cap,
// so it doubles to 2; y fills 2 and doubles to 4; z leaves 3 < 4, so count always stays below
// capacity afterwards.
TEST_F(ArrayTest, CArrayGrowsRightAfterTheAppendThatFillsIt) {
  ccCArray* c = ccCArrayNew(1);
  int x = 0, y = 0, z = 0;
  ccCArrayAppendValue(c, &x);
  EXPECT_EQ(c->capacity, 2u);
  ccCArrayAppendValue(c, &y);
  EXPECT_EQ(c->capacity, 4u);
  ccCArrayAppendValue(c, &z);
  EXPECT_EQ(c->capacity, 4u);
  EXPECT_LT(c->count, c->capacity);
  ccCArrayFree(c);
}

// Capacity doubles while count + extra exceeds it, with count 0 here: 1+5 goes 1→2→4→8, 3+4 goes
// 3→6, 3+13 goes 3→6→12→24, and extras that already fit leave it unchanged.
TEST_F(ArrayTest, EnsureExtraCapacityDoublesUntilItFits) {
  struct Case {
    unsigned int initial, extra, expected;
  } cases[] = {{1, 0, 1}, {1, 1, 1}, {1, 2, 2}, {1, 5, 8}, {3, 4, 6}, {3, 13, 24}};
  for (const Case& c : cases) {
    ccArray* a = ccArrayNew(c.initial);
    ccArrayEnsureExtraCapacity(a, c.extra);
    EXPECT_EQ(a->capacity, c.expected) << c.initial << "+" << c.extra;
    ccArrayFree(a);
  }
}

// removeAllObjects releases every element but keeps the buffer and its capacity of 8.
TEST_F(ArrayTest, RemoveAllKeepsCapacityAndStorage) {
  CCArray* a = CCArray::create();
  auto objs = makeObjects(5);
  for (CCObject* o : objs) a->addObject(o);
  CCObject** storage = a->data->items;
  a->removeAllObjects();
  EXPECT_EQ(a->count(), 0u);
  EXPECT_EQ(a->data->capacity, 8u);
  for (CCObject* o : objs) EXPECT_EQ(o->retainCount(), 1u);
  auto more = makeObjects(8);
  for (CCObject* o : more) a->addObject(o);
  // Eight new objects exactly fill the kept capacity, so the same buffer is reused with no growth.
  EXPECT_EQ(a->data->items, storage);  // no reallocation up to the old capacity
  EXPECT_EQ(a->data->capacity, 8u);
  releaseAll(objs);
  releaseAll(more);
}

// ---------------------------------------------------------------------------
// Creation

TEST_F(ArrayTest, CreateFromArgumentListRetainsEachInOrder) {
  // The argument list ends at the first null; each element gains one reference from the array, and
  // the array itself is autoreleased into the current pool.
  auto objs = makeObjects(2);
  CCArray* a = CCArray::create(objs[0], objs[1], nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(contents(a), objs);
  EXPECT_EQ(objs[0]->retainCount(), 2u);
  EXPECT_EQ(objs[1]->retainCount(), 2u);
  EXPECT_EQ(a->retainCount(), 1u);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(a));
  // Draining the pool releases the array, which in turn releases its elements back to the test's
  // single reference.
  pools()->pop();
  EXPECT_EQ(objs[0]->retainCount(), 1u);
  releaseAll(objs);
}

// A null first argument yields no array at all, not an empty one.
TEST_F(ArrayTest, CreateWithNullFirstIsNull) {
  EXPECT_EQ(CCArray::create(static_cast<CCObject*>(nullptr), nullptr), nullptr);
}

// Re-initialising an array in use releases its old elements and replaces the storage, with
// initWithCapacity(10) giving capacity 10 and init() giving capacity 1.
TEST_F(ArrayTest, InitDiscardsAndReleasesOldContents) {
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create();
  for (CCObject* o : objs) a->addObject(o);
  EXPECT_TRUE(a->initWithCapacity(10));
  EXPECT_EQ(a->count(), 0u);
  EXPECT_EQ(a->data->capacity, 10u);
  for (CCObject* o : objs) EXPECT_EQ(o->retainCount(), 1u);
  a->addObject(objs[0]);
  EXPECT_TRUE(a->init());
  EXPECT_EQ(a->data->capacity, 1u);
  EXPECT_EQ(objs[0]->retainCount(), 1u);
  releaseAll(objs);
}

// The array is made with new, so it is never pooled; after each probe's own release the array is
// its only owner and destroying the array destroys the probes.
TEST_F(ArrayTest, DestroyingTheArrayReleasesEveryElementLastFirst) {
  std::vector<unsigned int> order;
  CCArray* a = new CCArray();
  for (unsigned int i = 0; i < 3; ++i) {
    Probe* p = new Probe();
    p->onDestroy = [&order, i] { order.push_back(i); };
    a->addObject(p);
    p->release();
  }
  a->release();
  // Elements are released from the last slot to the first.
  EXPECT_EQ(order, (std::vector<unsigned int>{2, 1, 0}));
}

// ---------------------------------------------------------------------------
// Lookup

TEST_F(ArrayTest, LookupIsByAddressOnly) {
  // Two distinct strings with equal text show that lookup compares addresses and ignores isEqual.
  CCString* a = new CCString("same");
  CCString* b = new CCString("same");
  CCArray* arr = CCArray::create(a, a, nullptr);
  // With a stored twice, indexOfObject scans from the front and stops at the first match.
  EXPECT_EQ(arr->indexOfObject(a), 0u);  // the first occurrence
  EXPECT_TRUE(arr->containsObject(a));
  ASSERT_TRUE(a->isEqual(b));
  EXPECT_FALSE(arr->containsObject(b));
  // A miss returns CC_INVALID_INDEX, which equals the all-ones 32-bit value.
  EXPECT_EQ(arr->indexOfObject(b), 0xFFFFFFFFu);
  EXPECT_EQ(arr->indexOfObject(b), CC_INVALID_INDEX);
  EXPECT_FALSE(ccArrayContainsObject(arr->data, nullptr));
  a->release();
  b->release();
}

// Both accessors return null instead of failing when the array holds nothing.
TEST_F(ArrayTest, EmptyArrayHasNoLastOrRandomObject) {
  CCArray* a = CCArray::create();
  EXPECT_EQ(a->lastObject(), nullptr);
  EXPECT_EQ(a->randomObject(), nullptr);
  auto objs = makeObjects(2);
  a->addObject(objs[0]);
  a->addObject(objs[1]);
  EXPECT_EQ(a->lastObject(), objs[1]);
  releaseAll(objs);
}

TEST_F(ArrayTest, RandomObjectAlwaysPicksAnElementAndReachesAll) {
  auto objs = makeObjects(5);
  CCArray* a = CCArray::create();
  for (CCObject* o : objs) a->addObject(o);
  // A fixed seed makes the 2000 draws repeatable; over 5 elements that many draws are expected to
  // reach every one.
  srand(12345);
  std::set<CCObject*> seen;
  for (int i = 0; i < 2000; ++i) {
    CCObject* r = a->randomObject();
    ASSERT_TRUE(a->containsObject(r));
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 5u);
  releaseAll(objs);
}

TEST_F(ArrayTest, RandomObjectMapsAValueThatRoundsToOneBackToTheFirst) {
  // With glibc, this seed's first rand() is 2147483636, which becomes exactly
  // 1.0 as a float after scaling by 2^-31: index count * 1.0 would be one past
  // the end.
  const unsigned int kSeed = 22100322;
  srand(kSeed);
  int first = rand();
  // Applies the same float scaling the test assumes; if this C library does not produce exactly
  // 1.0 for the seed, the boundary case cannot be set up and the test is skipped.
  if (static_cast<float>(first) * (1.0f / 2147483648.0f) != 1.0f) {
    GTEST_SKIP() << "this C library's rand() differs; seed premise not met";
  }
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create();
  for (CCObject* o : objs) a->addObject(o);
  // Reseeding makes randomObject consume the same first rand() value, so the out-of-range index
  // must map to element 0.
  srand(kSeed);
  EXPECT_EQ(a->randomObject(), objs[0]);
  releaseAll(objs);
}

// ---------------------------------------------------------------------------
// Changes

TEST_F(ArrayTest, InsertAtFrontMiddleAndEnd) {
  // Starting with 3 objects at capacity 3, each insert finds the array full and doubles it to 6;
  // index 3 equals the count, so that case appends at the end.
  struct Case {
    unsigned int index;
    std::vector<int> expected;  // positions into objs; 9 = the inserted one
  } cases[] = {{0, {9, 0, 1, 2}}, {1, {0, 9, 1, 2}}, {3, {0, 1, 2, 9}}};
  for (const Case& c : cases) {
    auto objs = makeObjects(3);
    CCObject* x = new CCObject();
    CCArray* a = CCArray::createWithCapacity(3);
    for (CCObject* o : objs) a->addObject(o);
    a->insertObject(x, c.index);
    std::vector<CCObject*> expected;
    for (int e : c.expected) expected.push_back(e == 9 ? x : objs[e]);
    EXPECT_EQ(contents(a), expected) << "index " << c.index;
    EXPECT_EQ(x->retainCount(), 2u);
    EXPECT_EQ(a->data->capacity, 6u);
    // The array's references are dropped first, because the array is autoreleased and would
    // otherwise release objects the test already freed.
    a->removeAllObjects();
    releaseAll(objs);
    x->release();
  }
}

// expectedCount is the removed object's count afterwards: 1 when the array releases it, 2 when the
// array's reference passes to the caller.
struct RemoveCase {
  const char* name;
  bool release;
  unsigned int expectedCount;
};
// Gives gtest a readable name for the parameter in failure output.
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class ArrayRemoveFlag : public FreshPools, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ArrayRemoveFlag, ReleaseFlagDecidesWhoKeepsTheReference) {
  const RemoveCase& c = GetParam();
  auto objs = makeObjects(3);
  // Each removal form, same expectation.
  for (int form = 0; form < 3; ++form) {
    CCArray* a = CCArray::create();
    for (CCObject* o : objs) a->addObject(o);
    // removeLastObject takes objs[2], while the other two forms remove index 1, objs[1].
    CCObject* target = objs[form == 2 ? 2 : 1];
    if (form == 0) a->removeObject(target, c.release);
    if (form == 1) a->removeObjectAtIndex(1, c.release);
    if (form == 2) a->removeLastObject(c.release);
    EXPECT_EQ(target->retainCount(), c.expectedCount) << "form " << form;
    EXPECT_FALSE(a->containsObject(target));
    EXPECT_EQ(a->count(), 2u);
    // With the flag off the array no longer counts this reference, so the test must release it to
    // leave counts balanced.
    if (!c.release) target->release();  // the reference the array handed over
    a->removeAllObjects();
  }
  releaseAll(objs);
}

// The generator names each instance after its case, giving test names ending in Release and Keep.
INSTANTIATE_TEST_SUITE_P(Flags, ArrayRemoveFlag,
                         ::testing::Values(RemoveCase{"Release", true, 1},
                                           RemoveCase{"Keep", false, 2}),
                         [](const ::testing::TestParamInfo<RemoveCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ArrayTest, RemovingAnAbsentObjectChangesNothing) {
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create(objs[0], objs[1], nullptr);
  a->removeObject(objs[2]);
  EXPECT_EQ(a->count(), 2u);
  EXPECT_EQ(objs[2]->retainCount(), 1u);
  releaseAll(objs);
}

TEST_F(ArrayTest, RemovalReleasesBeforeTheSlotLeavesTheCount) {
  // The element whose last reference goes is destroyed while its slot still
  // counts; removeAllObjects decrements first.
  struct Case {
    const char* name;
    int op;  // 0 removeObjectAtIndex(1), 1 removeObject, 2 removeLastObject, 3 removeAll
    unsigned int countSeen;
  } cases[] = {{"removeObjectAtIndex", 0, 3},
               {"removeObject", 1, 3},
               {"removeLastObject", 2, 3},
               {"removeAllObjects", 3, 1}};
  for (const Case& c : cases) {
    CCArray* a = CCArray::create();
    auto objs = makeObjects(2);
    Probe* p = new Probe();
    a->addObject(objs[0]);
    a->addObject(p);
    // For removeLastObject the probe must be last, so objs[1] goes to the front instead, giving
    // objs[1], objs[0], p.
    if (c.op != 2)
      a->addObject(objs[1]);
    else
      a->insertObject(objs[1], 0);
    unsigned int seen = 99;
    // After the probe's own release below, the array is its only owner, so the removal destroys it
    // and this callback records the count seen at that moment.
    p->onDestroy = [&seen, a] { seen = a->count(); };
    p->release();
    if (c.op == 0) a->removeObjectAtIndex(1);
    if (c.op == 1) a->removeObject(p);
    if (c.op == 2) a->removeLastObject();
    // removeAllObjects works back from the end, decrementing the count before each release:
    // objs[1] leaves at count 2, then p is destroyed at count 1.
    if (c.op == 3) a->removeAllObjects();
    EXPECT_EQ(seen, c.countSeen) << c.name;
    a->removeAllObjects();
    releaseAll(objs);
  }
}

struct ReplaceCase {
  const char* name;
  bool release;
  unsigned int oldCount;  // reference count of the replaced element afterwards
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ArrayReplace : public FreshPools, public ::testing::WithParamInterface<ReplaceCase> {};

// The new object gains the array's reference (count 2) and the replaced one loses it whatever the
// flag says.
TEST_P(ArrayReplace, NewObjectTakesThePlaceAndTheOldIsAlwaysReleased) {
  const ReplaceCase& c = GetParam();
  for (unsigned int index = 0; index < 3; ++index) {
    auto objs = makeObjects(3);
    CCObject* x = new CCObject();
    CCArray* a = CCArray::create(objs[0], objs[1], objs[2], nullptr);
    a->replaceObjectAtIndex(index, x, c.release);
    std::vector<CCObject*> expected = objs;
    expected[index] = x;
    EXPECT_EQ(contents(a), expected) << "index " << index;
    EXPECT_EQ(x->retainCount(), 2u);
    EXPECT_EQ(objs[index]->retainCount(), c.oldCount) << "index " << index;
    a->removeAllObjects();
    releaseAll(objs);
    x->release();
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, ArrayReplace,
                         // The flag is not consulted: false releases too.
                         ::testing::Values(ReplaceCase{"Release", true, 1},
                                           ReplaceCase{"FlagFalseStillReleases", false, 1}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ArrayTest, ExchangeNeedsBothObjects) {
  auto objs = makeObjects(4);
  CCArray* a = CCArray::create(objs[0], objs[1], objs[2], nullptr);
  // Swapping needs both objects present; if either is absent, the array is left as it was, in
  // either argument order.
  a->exchangeObject(objs[0], objs[3]);  // absent: nothing
  EXPECT_EQ(contents(a), (std::vector<CCObject*>{objs[0], objs[1], objs[2]}));
  a->exchangeObject(objs[3], objs[0]);
  EXPECT_EQ(contents(a), (std::vector<CCObject*>{objs[0], objs[1], objs[2]}));
  a->exchangeObject(objs[0], objs[2]);
  EXPECT_EQ(contents(a), (std::vector<CCObject*>{objs[2], objs[1], objs[0]}));
  // Swapping moves pointers only, so every element keeps count 2: the test's reference plus the
  // array's.
  a->exchangeObjectAtIndex(0, 1);
  EXPECT_EQ(contents(a), (std::vector<CCObject*>{objs[1], objs[2], objs[0]}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(objs[i]->retainCount(), 2u);
  pools()->pop();
  releaseAll(objs);
}

// Each element of minus removes one first occurrence: x, y, x, x loses its front x to give y, x,
// x, then the next front x to give y, x.
TEST_F(ArrayTest, RemoveObjectsInArrayTakesFirstOccurrencesInTurn) {
  auto objs = makeObjects(2);
  CCObject* x = objs[0];
  CCObject* y = objs[1];
  CCArray* a = CCArray::create(x, y, x, x, nullptr);
  CCArray* minus = CCArray::create(x, x, nullptr);
  a->removeObjectsInArray(minus);
  EXPECT_EQ(contents(a), (std::vector<CCObject*>{y, x}));
  EXPECT_EQ(x->retainCount(), 1u + 1u + 2u);  // test + a + minus twice
  pools()->pop();
  releaseAll(objs);
}

// Appending two objects to an array of count 1 and capacity 1 needs room for 3, so capacity
// doubles 1→2→4; objs[2] then has 3 references: test, b and a.
TEST_F(ArrayTest, AddObjectsFromArrayAppendsInOrderAndRetains) {
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create(objs[0], nullptr);
  CCArray* b = CCArray::create(objs[1], objs[2], nullptr);
  a->addObjectsFromArray(b);
  EXPECT_EQ(contents(a), objs);
  EXPECT_EQ(objs[2]->retainCount(), 3u);
  EXPECT_EQ(a->data->capacity, 4u);
  // A null source array is ignored.
  a->addObjectsFromArray(nullptr);
  EXPECT_EQ(a->count(), 3u);
  pools()->pop();
  releaseAll(objs);
}

// Seven calls below are rejected and each logs an assertion message: the out-of-range read,
// remove, exchange, insert at 3 with count 2, and replace, the null add, and removeLastObject on
// the emptied array.
TEST_F(ArrayTest, CallerErrorsAreReportedNotFollowed) {
  // Out-of-range indexes are caller errors; they must not corrupt the array.
  testkit::LogSink sink;
  auto objs = makeObjects(2);
  CCArray* a = CCArray::create(objs[0], objs[1], nullptr);
  EXPECT_EQ(a->objectAtIndex(2), nullptr);
  a->removeObjectAtIndex(5);
  a->exchangeObjectAtIndex(0, 7);
  a->insertObject(objs[0], 3);
  a->replaceObjectAtIndex(2, objs[0]);
  a->addObject(nullptr);
  a->removeAllObjects();
  a->removeLastObject();
  EXPECT_EQ(a->count(), 0u);
  // Counts back at 1 show that the rejected insert and replace retained nothing.
  EXPECT_EQ(objs[0]->retainCount(), 1u);
  EXPECT_EQ(objs[1]->retainCount(), 1u);
  EXPECT_GE(sink.count("Assert failed"), 7);
  releaseAll(objs);
}

// ---------------------------------------------------------------------------
// Deep copy

TEST_F(ArrayTest, CreateWithArrayCopiesEveryElement) {
  // createWithArray copies each element, so the copy's elements are new objects held only by the
  // copy, while the source's strings keep the test's and the source array's references.
  CCString* s1 = new CCString("one");
  CCString* s2 = new CCString("two");
  CCArray* src = CCArray::create(s1, s2, nullptr);
  CCArray* copy = CCArray::createWithArray(src);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, src);
  ASSERT_EQ(copy->count(), 2u);
  // The copy's capacity equals the source's element count, 2.
  EXPECT_EQ(copy->data->capacity, 2u);
  for (unsigned int i = 0; i < 2; ++i) {
    CCString* c = dynamic_cast<CCString*>(copy->objectAtIndex(i));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, src->objectAtIndex(i));
    EXPECT_TRUE(c->isEqual(src->objectAtIndex(i)));
    EXPECT_EQ(c->retainCount(), 1u);  // only the copy holds it
  }
  EXPECT_EQ(s1->retainCount(), 2u);  // source untouched
  EXPECT_EQ(src->count(), 2u);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(copy));
  pools()->pop();
  s1->release();
  s2->release();
}

// Copying an array with capacity 16 but no elements gives an array of capacity 1.
TEST_F(ArrayTest, CopyOfEmptyArrayIsEmptyWithCapacityOne) {
  CCArray* src = CCArray::createWithCapacity(16);
  CCArray* copy = static_cast<CCArray*>(src->copy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count(), 0u);
  EXPECT_EQ(copy->data->capacity, 1u);
  // copy() returns an array not placed in any pool, so the caller must release it.
  EXPECT_EQ(copy->retainCount(), 1u);  // owned by the caller
  copy->release();
}

// Copying descends into element containers: the nested array, the dictionary and the strings
// inside them all come back as distinct objects with equal values.
TEST_F(ArrayTest, DeepCopyDescendsIntoNestedContainers) {
  CCArray* inner = CCArray::create(CCString::create("leaf"), nullptr);
  CCDictionary* dict = CCDictionary::create();
  dict->setObject(CCString::create("v"), "k");
  CCArray* outer = CCArray::create(inner, dict, nullptr);
  CCArray* copy = static_cast<CCArray*>(outer->copy());
  CCArray* innerCopy = dynamic_cast<CCArray*>(copy->objectAtIndex(0));
  CCDictionary* dictCopy = dynamic_cast<CCDictionary*>(copy->objectAtIndex(1));
  ASSERT_NE(innerCopy, nullptr);
  ASSERT_NE(dictCopy, nullptr);
  EXPECT_NE(innerCopy, inner);
  EXPECT_NE(innerCopy->objectAtIndex(0), inner->objectAtIndex(0));
  EXPECT_NE(dictCopy->objectForKey("k"), dict->objectForKey("k"));
  EXPECT_EQ(dictCopy->valueForKey("k")->m_sString, "v");
  copy->release();
}

// CCInteger has no copy support here, so it is dropped from the copy with one logged message, and
// the later string shifts up to index 1.
TEST_F(ArrayTest, ElementsWithoutCopySupportAreLeftOutOfACopy) {
  testkit::LogSink sink;
  CCArray* src =
      CCArray::create(CCString::create("a"), CCInteger::create(1), CCString::create("b"), nullptr);
  CCArray* copy = static_cast<CCArray*>(src->copy());
  ASSERT_EQ(copy->count(), 2u);
  EXPECT_EQ(static_cast<CCString*>(copy->objectAtIndex(1))->m_sString, "b");
  EXPECT_EQ(sink.count("cannot be copied"), 1);
  copy->release();
}

// ---------------------------------------------------------------------------
// Iteration

TEST_F(ArrayTest, ForeachWalksInOrderAndSkipsNullOrEmpty) {
  // The macro visits elements in index order and runs no iterations for a null array or an empty
  // one.
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create(objs[0], objs[1], objs[2], nullptr);
  std::vector<CCObject*> walked;
  CCObject* o = nullptr;
  CCARRAY_FOREACH(a, o) { walked.push_back(o); }
  EXPECT_EQ(walked, objs);

  int steps = 0;
  CCArray* none = nullptr;
  CCARRAY_FOREACH(none, o) { ++steps; }
  CCArray* empty = CCArray::create();
  CCARRAY_FOREACH(empty, o) { ++steps; }
  EXPECT_EQ(steps, 0);
  pools()->pop();
  releaseAll(objs);
}

// ---------------------------------------------------------------------------
// The C records used directly

TEST_F(ArrayTest, RecordFunctionsKeepCountsBalanced) {
  auto objs = makeObjects(4);
  // At capacity 2 the plain append fits; the second resizing append finds count 2 == cap 2 and
  // doubles to 4.
  ccArray* a = ccArrayNew(2);
  ccArrayAppendObject(a, objs[0]);
  ccArrayAppendObjectWithResize(a, objs[1]);
  ccArrayAppendObjectWithResize(a, objs[2]);
  EXPECT_EQ(a->capacity, 4u);
  // Inserting at 1 shifts later elements right, giving objs[0], objs[3], objs[1], objs[2].
  ccArrayInsertObjectAtIndex(a, objs[3], 1);
  EXPECT_EQ(ccArrayGetIndexOfObject(a, objs[3]), 1u);
  EXPECT_EQ(ccArrayGetIndexOfObject(a, objs[1]), 2u);

  ccArray* b = ccArrayNew(1);
  // Copying 4 pointers into capacity 1 doubles it 1→2→4 and retains each, so objs[0] has 3
  // references: test, a and b.
  ccArrayAppendArrayWithResize(b, a);
  EXPECT_EQ(b->count, 4u);
  EXPECT_EQ(b->capacity, 4u);
  EXPECT_EQ(objs[0]->retainCount(), 3u);

  // Swapping exchanges slots without touching counts, leaving b as objs[2], objs[3], objs[1],
  // objs[0].
  ccArraySwapObjectsAtIndexes(b, 0, 3);
  EXPECT_EQ(b->items[0], objs[2]);
  EXPECT_EQ(b->items[3], objs[0]);
  EXPECT_EQ(objs[0]->retainCount(), 3u);

  ccArrayRemoveObject(a, objs[3], false);  // a's reference goes unreleased
  EXPECT_EQ(objs[3]->retainCount(), 3u);
  objs[3]->release();

  // Removes from b every object still in a (objs[0], objs[1], objs[2]), releasing b's references
  // and leaving only objs[3].
  ccArrayRemoveArray(b, a);
  EXPECT_EQ(b->count, 1u);
  EXPECT_EQ(b->items[0], objs[3]);
  ccArrayFree(a);
  ccArrayFree(b);
  EXPECT_EQ(a, nullptr);
  // Freeing both arrays releases their remaining elements, so each object ends with only the
  // test's reference.
  for (CCObject* o : objs) EXPECT_EQ(o->retainCount(), 1u);
  releaseAll(objs);
}

// The pointer array stores raw pointers, here to stack ints, and never retains or releases them.
TEST_F(ArrayTest, PlainPointerArrayKeepsOrderAndRetainsNothing) {
  ccCArray* c = ccCArrayNew(2);
  int v[4] = {0, 1, 2, 3};
  for (int& x : v) ccCArrayAppendValue(c, &x);
  EXPECT_EQ(c->count, 4u);
  EXPECT_TRUE(ccCArrayContainsValue(c, &v[2]));
  // Removal shifts later values left, keeping their order.
  ccCArrayRemoveValue(c, &v[1]);
  ASSERT_EQ(c->count, 3u);
  EXPECT_EQ(c->items[0], &v[0]);
  EXPECT_EQ(c->items[1], &v[2]);
  EXPECT_EQ(c->items[2], &v[3]);
  int other = 9;
  // Removing a value that is not stored changes nothing.
  ccCArrayRemoveValue(c, &other);
  EXPECT_EQ(c->count, 3u);
  EXPECT_FALSE(ccCArrayContainsValue(c, &v[1]));
  ccCArrayRemoveAllValues(c);
  EXPECT_EQ(c->count, 0u);
  EXPECT_FALSE(ccCArrayContainsValue(c, &v[0]));
  ccCArrayFree(c);

  // A CCObject stored in the pointer array keeps count 1 both after the append and after the array
  // is freed.
  CCObject* o = new CCObject();
  ccCArray* d = ccCArrayNew(1);
  ccCArrayAppendValue(d, o);
  EXPECT_EQ(o->retainCount(), 1u);
  ccCArrayFree(d);
  EXPECT_EQ(o->retainCount(), 1u);
  o->release();
}

TEST_F(ArrayTest, ArrayCanBeRemovedFromItselfSafely) {
  testkit::LogSink sink;
  auto objs = makeObjects(3);
  CCArray* a = CCArray::create(objs[0], objs[1], objs[2], nullptr);
  // Appending an array to itself leaves the count at 3, with no element duplicated.
  a->addObjectsFromArray(a);
  EXPECT_EQ(a->count(), 3u);
  // Removing an array's contents from itself empties it, and each element's count returns to the
  // test's single reference.
  a->removeObjectsInArray(a);
  EXPECT_EQ(a->count(), 0u);
  for (CCObject* o : objs) EXPECT_EQ(o->retainCount(), 1u);
  releaseAll(objs);
}

}  // namespace
