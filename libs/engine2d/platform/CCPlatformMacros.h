/*
 * Macros shared by the engine's classes. They open and close the engine namespaces, release or
 * delete pointers, and generate property members and accessors. CREATE_FUNC builds the two-phase
 * factory. The pointer macros are wrapped in do/while(0), so each call is one statement and works
 * after an if without braces. The property macros leave the class in public access after
 * expansion.
 */
#pragma once
// Common macros of the engine: safe release helpers, property generators and
// the two-phase construction factory.

#include <cstddef>

// Every engine type lives in namespace engine2d; these pairs must match, or the braces of the file
// do not balance.
#define NS_CC_BEGIN namespace engine2d {
#define NS_CC_END }
#define USING_NS_CC using namespace engine2d
// The extension namespace is nested inside engine2d, so its end macro closes two braces.
#define NS_CC_EXT_BEGIN \
  namespace engine2d {  \
  namespace extension {
#define NS_CC_EXT_END \
  }                   \
  }

// The pointer is set to null after delete, so repeating the macro deletes null, which does
// nothing.
#define CC_SAFE_DELETE(p) \
  do {                    \
    delete (p);           \
    (p) = nullptr;        \
  } while (0)
// For buffers made with new[]; using CC_SAFE_DELETE on them would mismatch new[] and delete.
#define CC_SAFE_DELETE_ARRAY(p) \
  do {                          \
    delete[](p);                \
    (p) = nullptr;              \
  } while (0)
// For memory from malloc; null is skipped and the pointer is cleared afterwards.
#define CC_SAFE_FREE(p) \
  do {                  \
    if (p) {            \
      free(p);          \
      (p) = nullptr;    \
    }                   \
  } while (0)
// Drops one reference but leaves the pointer as it is; the caller overwrites or clears it, as
// setFilenameLookupDictionary does.
#define CC_SAFE_RELEASE(p) \
  do {                     \
    if (p) {               \
      (p)->release();      \
    }                      \
  } while (0)
// Releases the object and clears the pointer, so a later release through the same member is
// skipped.
#define CC_SAFE_RELEASE_NULL(p) \
  do {                          \
    if (p) {                    \
      (p)->release();           \
      (p) = nullptr;            \
    }                           \
  } while (0)
// Null is skipped, so setters can retain an optional argument without checking first.
#define CC_SAFE_RETAIN(p) \
  do {                    \
    if (p) {              \
      (p)->retain();      \
    }                     \
  } while (0)
// Meant for do { ... } while (0) blocks, where a break jumps to shared cleanup.
#define CC_BREAK_IF(cond) \
  if (cond) break

// The cast to void counts as a use and silences unused-parameter warnings.
#define CC_UNUSED_PARAM(x) (void)(x)

// Two-phase construction: `new`, then init(); autoreleased on success,
// deleted (not released) on failure.
#define CREATE_FUNC(__TYPE__)        \
  static __TYPE__* create() {        \
    __TYPE__* pRet = new __TYPE__(); \
    if (pRet->init()) {              \
      pRet->autorelease();           \
      return pRet;                   \
    }                                \
    delete pRet;                     \
    return nullptr;                  \
  }

// Property generators: a protected member with virtual accessors.
#define CC_PROPERTY_READONLY(varType, varName, funName) \
 protected:                                             \
  varType varName;                                      \
                                                        \
 public:                                                \
  virtual varType get##funName(void);

// Only declares the getter, returning a const reference; the class must define it.
#define CC_PROPERTY_READONLY_PASS_BY_REF(varType, varName, funName) \
 protected:                                                         \
  varType varName;                                                  \
                                                                    \
 public:                                                            \
  virtual const varType& get##funName(void);

// Declares both accessors; the class supplies their bodies, for instance to retain or check the
// value.
#define CC_PROPERTY(varType, varName, funName) \
 protected:                                    \
  varType varName;                             \
                                               \
 public:                                       \
  virtual varType get##funName(void);          \
  virtual void set##funName(varType var);

// The setter takes a const reference, so large values are not copied at the call.
#define CC_PROPERTY_PASS_BY_REF(varType, varName, funName) \
 protected:                                                \
  varType varName;                                         \
                                                           \
 public:                                                   \
  virtual const varType& get##funName(void);               \
  virtual void set##funName(const varType& var);

// The getter is defined inline and is const, so it can be called on const objects.
#define CC_SYNTHESIZE_READONLY(varType, varName, funName) \
 protected:                                               \
  varType varName;                                        \
                                                          \
 public:                                                  \
  virtual varType get##funName(void) const { return varName; }

// Returns a const reference to the member, valid while the object lives.
#define CC_SYNTHESIZE_READONLY_PASS_BY_REF(varType, varName, funName) \
 protected:                                                           \
  varType varName;                                                    \
                                                                      \
 public:                                                              \
  virtual const varType& get##funName(void) const { return varName; }

// The setter assigns without retaining, so this suits plain values, not reference-counted objects.
#define CC_SYNTHESIZE(varType, varName, funName)               \
 protected:                                                    \
  varType varName;                                             \
                                                               \
 public:                                                       \
  virtual varType get##funName(void) const { return varName; } \
  virtual void set##funName(varType var) { varName = var; }

// Both accessors go through const references; the setter still copies into the member by
// assignment.
#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)          \
 protected:                                                           \
  varType varName;                                                    \
                                                                      \
 public:                                                              \
  virtual const varType& get##funName(void) const { return varName; } \
  virtual void set##funName(const varType& var) { varName = var; }

// A retained member: the setter ignores the same value, retains the new one
// and releases the old one.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName)        \
 protected:                                                    \
  varType varName;                                             \
                                                               \
 public:                                                       \
  virtual varType get##funName(void) const { return varName; } \
  virtual void set##funName(varType var) {                     \
    if (varName != var) {                                      \
      CC_SAFE_RETAIN(var);                                     \
      CC_SAFE_RELEASE(varName);                                \
      varName = var;                                           \
    }                                                          \
  }
