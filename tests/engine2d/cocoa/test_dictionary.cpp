// CCDictionary: key kinds, insertion order, replacement, removal and copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa_helpers.h"
#include "engine2d.h"
#include "testkit/LogSink.h"

using namespace engine2d;
using cocoa_test::FreshPools;
using cocoa_test::Probe;

namespace {

using DictionaryTest = FreshPools;

// Exercises CCDictionary through its public calls and two inspected fields, m_eDictType and
// m_pElements, covering key order, retain counts, replacement, removal, mixed key kinds and
// copying. Most tests use the FreshPools fixture. Its pools() lets a test pop the current
// autorelease pool so that objects made with create() are released before counts are checked. Two
// helpers read key order two ways, through allKeys() and through CCDICT_FOREACH, so tests can
// check that both views agree. Probe objects run a callback or set a flag when destroyed, which
// lets tests reenter a dictionary from a value's destructor.
std::vector<std::string> stringKeys(CCDictionary* d) {
  std::vector<std::string> keys;
  CCArray* all = d->allKeys();
  CCObject* o = nullptr;
  // The cast assumes a string-keyed dictionary, where allKeys() holds CCString keys; an
  // integer-keyed one yields CCInteger keys instead, as IntegerKeysMakeAnIntegerDictionary shows.
  CCARRAY_FOREACH(all, o) { keys.push_back(static_cast<CCString*>(o)->m_sString); }
  return keys;
}

// Walks the element chain directly rather than asking for allKeys(), so it reports the order the
// elements are linked in; on an integer-keyed dictionary getStrKey() gives an empty string.
std::vector<std::string> walkKeys(CCDictionary* d) {
  std::vector<std::string> keys;
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(d, e) { keys.push_back(e->getStrKey()); }
  return keys;
}

// A new dictionary has no key kind yet, and lookups or removals of either kind must not fix one.
// allKeys() returns null here rather than an empty array.
TEST_F(DictionaryTest, NewDictionaryIsEmptyAndUndecided) {
  CCDictionary* d = CCDictionary::create();
  EXPECT_EQ(d->count(), 0u);
  EXPECT_EQ(d->objectForKey("k"), nullptr);
  EXPECT_EQ(d->objectForKey(5L), nullptr);
  EXPECT_EQ(d->allKeys(), nullptr);
  EXPECT_EQ(d->m_eDictType, CCDictionary::kCCDictUnknown);
  d->removeObjectForKey("k");
  d->removeObjectForKey(3L);
  EXPECT_EQ(d->m_eDictType, CCDictionary::kCCDictUnknown);
}

// Each object starts at retain count 1 from new, and storing it adds one. Replacing a under "k"
// drops a back to 1 and raises c to 2, and "k" moves behind "j".
TEST_F(DictionaryTest, ReplacedKeyMovesToTheEnd) {
  CCDictionary* d = CCDictionary::create();
  CCObject* a = new CCObject();
  CCObject* b = new CCObject();
  CCObject* c = new CCObject();
  d->setObject(a, "k");
  d->setObject(b, "j");
  EXPECT_EQ(a->retainCount(), 2u);
  d->setObject(c, "k");
  EXPECT_EQ(stringKeys(d), (std::vector<std::string>{"j", "k"}));
  EXPECT_EQ(walkKeys(d), (std::vector<std::string>{"j", "k"}));
  EXPECT_EQ(a->retainCount(), 1u);  // released once
  EXPECT_EQ(c->retainCount(), 2u);  // retained once
  EXPECT_EQ(d->objectForKey("k"), c);
  EXPECT_EQ(d->count(), 2u);
  // Pops the pool that d was autoreleased into, so d lets go of its values before the three
  // references from new are dropped.
  pools()->pop();
  a->release();
  b->release();
  c->release();
}

// order is the expected walk after replacing key index replaced among keys 0 to 3. For example,
// replaced 2 gives 0,1,3,2 because key 2 moves behind 3, while replacing the last key, 3, leaves
// the order unchanged.
TEST_F(DictionaryTest, ReplacingAtEveryPlaceKeepsOrderIndexAndCount) {
  // The replaced key moves to the end from the front, the middle and the
  // end, under both key kinds; lookups, removal and a later walk still agree.
  struct Case {
    int replaced;
    std::vector<int> order;
  } cases[] = {{0, {1, 2, 3, 0}}, {2, {0, 1, 3, 2}}, {3, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    CCDictionary* byText = CCDictionary::create();
    CCDictionary* byNumber = CCDictionary::create();
    for (int i = 0; i < 4; ++i) {
      byText->setObject(CCInteger::create(i), "k" + std::to_string(i));
      byNumber->setObject(CCInteger::create(i), static_cast<long>(i));
    }
    // 40 + replaced marks the new value so the lookups below can tell it from the original value
    // i.
    byText->setObject(CCInteger::create(40 + c.replaced), "k" + std::to_string(c.replaced));
    byNumber->setObject(CCInteger::create(40 + c.replaced), static_cast<long>(c.replaced));
    std::vector<std::string> expectedText;
    std::vector<long> expectedNumber;
    for (int i : c.order) {
      expectedText.push_back("k" + std::to_string(i));
      expectedNumber.push_back(i);
    }
    EXPECT_EQ(walkKeys(byText), expectedText) << c.replaced;
    std::vector<long> walkedNumbers;
    CCDictElement* e = nullptr;
    // The integer dictionary is walked through getIntKey(), because its string keys are empty.
    CCDICT_FOREACH(byNumber, e) { walkedNumbers.push_back(static_cast<long>(e->getIntKey())); }
    EXPECT_EQ(walkedNumbers, expectedNumber) << c.replaced;
    EXPECT_EQ(byText->count(), 4u);
    EXPECT_EQ(byNumber->count(), 4u);
    auto* text = static_cast<CCInteger*>(byText->objectForKey("k" + std::to_string(c.replaced)));
    auto* number = static_cast<CCInteger*>(byNumber->objectForKey(static_cast<long>(c.replaced)));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(text->getValue(), 40 + c.replaced);
    EXPECT_EQ(number->getValue(), 40 + c.replaced);
    // Removing the replaced key and then the rest empties both.
    byText->removeObjectForKey("k" + std::to_string(c.replaced));
    byNumber->removeObjectForKey(static_cast<long>(c.replaced));
    EXPECT_EQ(byText->objectForKey("k" + std::to_string(c.replaced)), nullptr);
    // Three of the four keys remain after the replaced one is removed.
    EXPECT_EQ(walkKeys(byText).size(), 3u);
    byText->removeAllObjects();
    byNumber->removeAllObjects();
    EXPECT_EQ(byText->count() + byNumber->count(), 0u);
    // After removeAllObjects the element chain pointer itself is null, not just the count zero.
    EXPECT_EQ(byText->m_pElements, nullptr);
  }
}

// d is made with new, not create(), so the test decides exactly when it is released.
TEST_F(DictionaryTest, ReplacedObjectsDestructorSeesAConsistentDictionary) {
  // The replaced value's destructor reads and changes the same dictionary.
  CCDictionary* d = new CCDictionary();
  Probe* old = new Probe();
  CCObject* replacement = new CCObject();
  CCObject* seenThere = nullptr;
  old->onDestroy = [d, &seenThere] {
    seenThere = d->objectForKey("k");
    d->removeObjectForKey("other");
  };
  d->setObject(old, "k");
  // Drops the reference from new, leaving d as old's only owner, so the replacement under "k"
  // destroys it.
  old->release();
  d->setObject(new CCObject(), "other");
  // Releasing through the lookup leaves d as the only owner of "other", so the destructor's
  // removal of "other" destroys it.
  d->objectForKey("other")->release();
  // Replacing destroys old. At that moment the lookup of "k" must already give the replacement,
  // and the removal made inside the destructor must leave count and walk consistent.
  d->setObject(replacement, "k");
  EXPECT_EQ(seenThere, replacement);
  EXPECT_EQ(d->count(), 1u);
  EXPECT_EQ(walkKeys(d), std::vector<std::string>{"k"});
  // One reference from new plus d's.
  EXPECT_EQ(replacement->retainCount(), 2u);
  d->release();
  EXPECT_EQ(replacement->retainCount(), 1u);
  replacement->release();
}

// Setting the same object under the same key again adds no reference, keeping a at 2. It also does
// not move "k" behind "z", unlike a replacement with a different object.
TEST_F(DictionaryTest, SettingTheSameObjectAgainChangesNothing) {
  CCDictionary* d = CCDictionary::create();
  CCObject* a = new CCObject();
  CCObject* b = new CCObject();
  d->setObject(a, "k");
  d->setObject(b, "z");
  d->setObject(a, "k");
  EXPECT_EQ(d->count(), 2u);
  EXPECT_EQ(a->retainCount(), 2u);
  EXPECT_EQ(walkKeys(d), (std::vector<std::string>{"k", "z"}));  // keeps its place
  pools()->pop();
  a->release();
  b->release();
}

// Runs without the fixture, and every object is made with new. holder is inner's only owner and d
// is holder's only owner. If the old value were released before the new one is retained, replacing
// holder by inner would free inner along with holder. innerGone staying false and inner ending at
// count 1, held only by d, shows that does not happen.
TEST(DictionaryOwnership, ReplacingAnOwnerByWhatItOwnsIsSafe) {
  CCDictionary* d = new CCDictionary();
  bool innerGone = false;
  Probe* inner = new Probe(&innerGone);
  CCArray* holder = new CCArray();
  holder->addObject(inner);
  inner->release();  // holder is inner's only owner
  d->setObject(holder, "k");
  holder->release();  // d is holder's only owner
  d->setObject(inner, "k");
  EXPECT_FALSE(innerGone);
  EXPECT_EQ(d->objectForKey("k"), inner);
  EXPECT_EQ(inner->retainCount(), 1u);
  d->release();
  // Releasing d drops inner's last reference.
  EXPECT_TRUE(innerGone);
}

// An integer key fixes the kind as kCCDictInt. allKeys() then returns CCInteger keys held only by
// the returned array, and each element reports an empty string key.
TEST_F(DictionaryTest, IntegerKeysMakeAnIntegerDictionary) {
  CCDictionary* d = CCDictionary::create();
  CCObject* o = new CCObject();
  d->setObject(o, 5L);
  EXPECT_EQ(d->m_eDictType, CCDictionary::kCCDictInt);
  EXPECT_EQ(d->objectForKey(5L), o);
  EXPECT_EQ(d->objectForKey(6L), nullptr);
  CCArray* keys = d->allKeys();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->count(), 1u);
  CCInteger* k = dynamic_cast<CCInteger*>(keys->objectAtIndex(0));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->getValue(), 5);
  EXPECT_EQ(k->retainCount(), 1u);  // the array holds the only reference
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(d, e) {
    EXPECT_EQ(e->getIntKey(), 5);
    EXPECT_STREQ(e->getStrKey(), "");
    EXPECT_EQ(e->getObject(), o);
  }
  d->removeObjectForKey(5L);
  // Removal drops d's reference, leaving the 1 from new.
  EXPECT_EQ(o->retainCount(), 1u);
  pools()->pop();
  o->release();
}

// The keys include a negative one, zero and a large one. allKeys() must return them in insertion
// order, 7, -1, 0, 100000, 3, and each key maps to its doubled value, for example -1 to -2.
TEST_F(DictionaryTest, IntegerKeysKeepOrderAndNegativeValues) {
  CCDictionary* d = CCDictionary::create();
  const long keys[] = {7, -1, 0, 100000, 3};
  for (long k : keys) d->setObject(CCInteger::create(static_cast<int>(k) * 2), k);
  CCArray* all = d->allKeys();
  ASSERT_EQ(all->count(), 5u);
  for (unsigned int i = 0; i < 5; ++i) {
    EXPECT_EQ(static_cast<CCInteger*>(all->objectAtIndex(i))->getValue(), keys[i]);
    EXPECT_EQ(static_cast<CCInteger*>(d->objectForKey(keys[i]))->getValue(), keys[i] * 2);
  }
}

TEST_F(DictionaryTest, MixingKeyKindsIsRefused) {
  // One dictionary never holds both kinds; a call of the other kind is a
  // caller error that must leave the dictionary intact.
  testkit::LogSink sink;
  CCDictionary* d = CCDictionary::create();
  CCObject* o = new CCObject();
  d->setObject(o, "k");
  d->setObject(o, 1L);
  EXPECT_EQ(d->objectForKey(1L), nullptr);
  d->removeObjectForKey(1L);
  EXPECT_EQ(d->count(), 1u);
  // One reference from new plus the "k" entry; the refused integer set added none.
  EXPECT_EQ(o->retainCount(), 2u);
  CCDictionary* i = CCDictionary::create();
  i->setObject(o, 1L);
  i->setObject(o, "k");
  EXPECT_EQ(i->objectForKey("k"), nullptr);
  EXPECT_EQ(i->count(), 1u);
  // Five refusals, one logged failed assert each: the set, lookup and removal with 1L on the
  // string dictionary, then the set and lookup with "k" on the integer one.
  EXPECT_EQ(sink.count("Assert failed"), 5);
  pools()->pop();
  // Popping releases d and i, each holding one reference to o.
  EXPECT_EQ(o->retainCount(), 1u);
  o->release();
}

// valueForKey returns the stored CCString itself. For a non-string or absent value it returns an
// empty string placed in the current autorelease pool, never null.
TEST_F(DictionaryTest, ValueForKeyReturnsOnlyStrings) {
  CCDictionary* d = CCDictionary::create();
  CCString* s = CCString::create("text");
  d->setObject(s, "str");
  d->setObject(CCArray::create(), "arr");
  d->setObject(CCInteger::create(4), "int");
  struct Case {
    const char* key;
    bool same;  // the stored string itself
  } cases[] = {{"str", true}, {"arr", false}, {"int", false}, {"absent", false}};
  for (const Case& c : cases) {
    CCString* v = d->valueForKey(c.key);
    ASSERT_NE(v, nullptr) << c.key;
    if (c.same) {
      EXPECT_EQ(v, s);
    } else {
      EXPECT_EQ(v->length(), 0u) << c.key;
      EXPECT_TRUE(pools()->getCurReleasePool()->contains(v));
    }
  }
}

// removeAllObjects empties the elements and releases the values but leaves m_eDictType as it was.
// Storing o under two keys brings it to count 3: one from new and one per key.
TEST_F(DictionaryTest, RemoveAllKeepsTheKeyKind) {
  struct Case {
    bool intKeys;
    CCDictionary::CCDictType kind;
  } cases[] = {{false, CCDictionary::kCCDictStr}, {true, CCDictionary::kCCDictInt}};
  for (const Case& c : cases) {
    CCDictionary* d = CCDictionary::create();
    CCObject* o = new CCObject();
    if (c.intKeys) {
      d->setObject(o, 1L);
      d->setObject(o, 2L);
    } else {
      d->setObject(o, "a");
      d->setObject(o, "b");
    }
    EXPECT_EQ(o->retainCount(), 3u);
    d->removeAllObjects();
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(d->m_eDictType, c.kind);
    EXPECT_EQ(d->allKeys(), nullptr);
    EXPECT_EQ(d->m_pElements, nullptr);
    EXPECT_EQ(o->retainCount(), 1u);
    o->release();
  }
}

TEST_F(DictionaryTest, LongKeysAreKeptWhole) {
  // Keys longer than 256 characters are neither truncated nor merged: the
  // full key finds its value and setting it again replaces it.
  std::string prefixA(44, 'a');
  std::string prefixB(44, 'b');
  std::string tail(256, 't');
  std::string keyA = prefixA + tail;  // 300 characters
  std::string keyB = prefixB + tail;  // same last 256 characters
  CCDictionary* d = CCDictionary::create();
  CCString* v1 = CCString::create("1");
  CCString* v2 = CCString::create("2");
  CCString* v3 = CCString::create("3");
  d->setObject(v1, keyA);
  EXPECT_EQ(d->objectForKey(keyA), v1);
  // The shared 256-character tail alone finds nothing.
  EXPECT_EQ(d->objectForKey(tail), nullptr);
  d->setObject(v2, keyB);
  EXPECT_EQ(d->count(), 2u);
  EXPECT_EQ(d->objectForKey(keyB), v2);
  d->setObject(v3, keyA);
  EXPECT_EQ(d->count(), 2u);
  EXPECT_EQ(d->objectForKey(keyA), v3);
  // Replacing keyA moves it behind keyB.
  EXPECT_EQ(stringKeys(d), (std::vector<std::string>{keyB, keyA}));
  d->removeObjectForKey(keyA);
  EXPECT_EQ(d->count(), 1u);
  EXPECT_EQ(d->objectForKey(keyA), nullptr);
}

// Keys that differ only by case, by a trailing space, by an embedded NUL or by length must stay
// distinct. The std::string built with an explicit length keeps its NUL, so that key is three
// bytes long, not "a".
TEST_F(DictionaryTest, KeysCompareByLengthAndBytes) {
  CCDictionary* d = CCDictionary::create();
  const std::string keys[] = {"", "a", "A", "a ", std::string("a\0b", 3), "ab"};
  for (const std::string& k : keys) d->setObject(CCString::create(k), k);
  EXPECT_EQ(d->count(), 6u);
  for (const std::string& k : keys) {
    CCString* v = dynamic_cast<CCString*>(d->objectForKey(k));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_sString, k);
  }
}

// Removing an absent key or passing a null element changes neither the count nor o's retain count.
TEST_F(DictionaryTest, RemovingAbsentKeysChangesNothing) {
  CCDictionary* d = CCDictionary::create();
  CCObject* o = new CCObject();
  d->setObject(o, "present");
  d->removeObjectForKey("absent");
  d->removeObjectForElememt(nullptr);
  EXPECT_EQ(d->count(), 1u);
  EXPECT_EQ(o->retainCount(), 2u);
  d->removeObjectForKey("present");
  EXPECT_EQ(d->count(), 0u);
  EXPECT_EQ(o->retainCount(), 1u);
  o->release();
}

// Keys in the list that are absent, like "zz", are skipped, and a null array removes nothing.
TEST_F(DictionaryTest, RemoveObjectsForKeys) {
  CCDictionary* d = CCDictionary::create();
  for (const char* k : {"a", "b", "c", "d"}) d->setObject(CCString::create(k), k);
  CCArray* keys = CCArray::create(CCString::create("c"), CCString::create("a"),
                                  CCString::create("zz"), nullptr);
  d->removeObjectsForKeys(keys);
  EXPECT_EQ(walkKeys(d), (std::vector<std::string>{"b", "d"}));
  d->removeObjectsForKeys(nullptr);
  EXPECT_EQ(d->count(), 2u);
}

// Removing the element being visited must not stop or skip the walk. All 50 keys are seen in
// order, and the 25 even values are removed.
TEST_F(DictionaryTest, WalkMayRemoveTheCurrentElement) {
  CCDictionary* d = CCDictionary::create();
  for (int i = 0; i < 50; ++i) d->setObject(CCInteger::create(i), "k" + std::to_string(i));
  std::vector<std::string> seen;
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(d, e) {
    seen.push_back(e->getStrKey());
    if (static_cast<CCInteger*>(e->getObject())->getValue() % 2 == 0) {
      d->removeObjectForElememt(e);
    }
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen.front(), "k0");
  EXPECT_EQ(seen.back(), "k49");
  EXPECT_EQ(d->count(), 25u);
  // A second walk removes every remaining element by key.
  CCDICT_FOREACH(d, e) { d->removeObjectForKey(e->getStrKey()); }
  EXPECT_EQ(d->count(), 0u);
  CCDictionary* none = nullptr;
  int steps = 0;
  // Walking a null dictionary runs no steps.
  CCDICT_FOREACH(none, e) { ++steps; }
  EXPECT_EQ(steps, 0);
}

// 5000 keys force the table to grow. Every third key is then removed: 1667 keys, i = 0, 3, ...,
// 4998, leaving 3333. The walk must still rise strictly, so order survives both growth and
// removal.
TEST_F(DictionaryTest, ManyKeysSurviveGrowthAndRemovalInOrder) {
  CCDictionary* d = CCDictionary::create();
  const int n = 5000;
  for (int i = 0; i < n; ++i) d->setObject(CCInteger::create(i), "key/" + std::to_string(i));
  for (int i = 0; i < n; i += 3) d->removeObjectForKey("key/" + std::to_string(i));
  for (int i = 0; i < n; ++i) {
    CCObject* o = d->objectForKey("key/" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(o, nullptr) << i;
    } else {
      ASSERT_NE(o, nullptr) << i;
      EXPECT_EQ(static_cast<CCInteger*>(o)->getValue(), i);
    }
  }
  std::vector<std::string> keys = walkKeys(d);
  ASSERT_EQ(keys.size(), d->count());
  int prev = -1;
  for (const std::string& k : keys) {
    // substr(4) drops the "key/" prefix.
    int v = std::stoi(k.substr(4));
    EXPECT_GT(v, prev);
    prev = v;
  }
}

// copy() returns a dictionary at count 1, not autoreleased, holding copies of each value. The
// copies are distinct pointers, equal by isEqual, and held only by the copy. Elements of nested
// arrays are copied too.
TEST_F(DictionaryTest, CopyIsDeepAndKeepsOrder) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create("1"), "one");
  d->setObject(CCString::create("2"), "two");
  d->setObject(CCArray::create(CCString::create("x"), nullptr), "list");
  CCDictionary* c = static_cast<CCDictionary*>(d->copy());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->retainCount(), 1u);
  EXPECT_EQ(c->m_eDictType, CCDictionary::kCCDictStr);
  EXPECT_EQ(walkKeys(c), (std::vector<std::string>{"one", "two", "list"}));
  for (const char* k : {"one", "two"}) {
    EXPECT_NE(c->objectForKey(k), d->objectForKey(k));
    EXPECT_TRUE(c->objectForKey(k)->isEqual(d->objectForKey(k)));
    EXPECT_EQ(c->objectForKey(k)->retainCount(), 1u);
  }
  CCArray* listCopy = static_cast<CCArray*>(c->objectForKey("list"));
  EXPECT_NE(listCopy->objectAtIndex(0),
            static_cast<CCArray*>(d->objectForKey("list"))->objectAtIndex(0));
  // Independent: changing the copy leaves the source alone.
  c->removeObjectForKey("one");
  c->setObject(CCString::create("9"), "two");
  EXPECT_EQ(d->count(), 3u);
  EXPECT_EQ(d->valueForKey("two")->m_sString, "2");
  c->release();
}

// Copying keeps the key kind, including kCCDictUnknown for an empty dictionary.
TEST_F(DictionaryTest, CopyOfIntegerAndUndecidedDictionaries) {
  CCDictionary* d = CCDictionary::create();
  CCDictionary* c0 = static_cast<CCDictionary*>(d->copy());
  EXPECT_EQ(c0->count(), 0u);
  EXPECT_EQ(c0->m_eDictType, CCDictionary::kCCDictUnknown);
  c0->release();
  d->setObject(CCString::create("a"), 10L);
  d->setObject(CCString::create("b"), 20L);
  CCDictionary* c = static_cast<CCDictionary*>(d->copy());
  EXPECT_EQ(c->m_eDictType, CCDictionary::kCCDictInt);
  EXPECT_EQ(static_cast<CCString*>(c->objectForKey(20L))->m_sString, "b");
  EXPECT_NE(c->objectForKey(10L), d->objectForKey(10L));
  c->release();
}

// The CCBool value is dropped from the copy with one logged message, while the string is kept.
TEST_F(DictionaryTest, ObjectsWithoutCopySupportAreLeftOutOfACopy) {
  testkit::LogSink sink;
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCBool::create(true), "flag");
  d->setObject(CCString::create("s"), "text");
  CCDictionary* c = static_cast<CCDictionary*>(d->copy());
  EXPECT_EQ(walkKeys(c), (std::vector<std::string>{"text"}));
  EXPECT_EQ(sink.count("cannot be copied"), 1);
  c->release();
}

// The same object stored under two keys is retained twice, and destroying d releases both
// references.
TEST_F(DictionaryTest, DestructionReleasesEveryObject) {
  CCObject* o = new CCObject();
  CCDictionary* d = new CCDictionary();
  d->setObject(o, "a");
  d->setObject(o, "b");
  EXPECT_EQ(o->retainCount(), 3u);
  d->release();
  EXPECT_EQ(o->retainCount(), 1u);
  o->release();
}

// removeAllObjects destroys first, whose callback removes "second" while clearing is under way.
// second must still end up destroyed and the dictionary empty.
TEST_F(DictionaryTest, ClearingWhileAnObjectRemovesAnotherIsSafe) {
  // A value whose destructor removes another element of the same dictionary.
  CCDictionary* d = new CCDictionary();
  Probe* first = new Probe();
  first->onDestroy = [d] { d->removeObjectForKey("second"); };
  d->setObject(first, "first");
  first->release();
  bool secondGone = false;
  Probe* second = new Probe(&secondGone);
  d->setObject(second, "second");
  second->release();
  d->removeAllObjects();
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(d->count(), 0u);
  d->release();
}

}  // namespace
