/*
 * Implements script handler entries and the process-wide holder of the script engine. Each handler
 * entry takes the next id from a file-wide counter when it is constructed. On destruction it asks
 * the installed engine, if there is one, to release its nonzero handler. Both create functions
 * build an entry and autorelease it; the touch variant also stores its multi-touch, priority and
 * swallow settings through init. The manager is created lazily by sharedManager and owns the
 * engine it is given, deleting it on replacement, on removal or when the manager itself is
 * destroyed.
 */
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {
CCScriptEngineManager* s_pSharedScriptEngineManager = nullptr;
// Ids of handler entries; the first entry gets 1.
int s_nNewHandlerEntryId = 0;
}  // namespace

// ---------------------------------------------------------------------------
// CCScriptHandlerEntry

CCScriptHandlerEntry::CCScriptHandlerEntry(int nHandler) : m_nHandler(nHandler) {
  // The counter is never reset or decremented, so ids stay distinct across both entry types, since
  // touch entries also pass through this constructor.
  m_nEntryId = ++s_nNewHandlerEntryId;
}

CCScriptHandlerEntry::~CCScriptHandlerEntry() {
  // sharedManager creates a manager when none exists, so an entry destroyed after
  // purgeSharedManager gets a fresh, empty manager and makes no call.
  CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
  // Handler 0 stands for no script function, so nothing is released for it.
  if (engine && m_nHandler != 0) {
    engine->removeScriptHandler(m_nHandler);
  }
}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int nHandler) {
  CCScriptHandlerEntry* entry = new CCScriptHandlerEntry(nHandler);
  entry->autorelease();
  return entry;
}

// ---------------------------------------------------------------------------
// CCTouchScriptHandlerEntry

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int nHandler)
    : CCScriptHandlerEntry(nHandler),
      m_bIsMultiTouches(false),
      m_nPriority(0),
      m_bSwallowsTouches(false) {}

CCTouchScriptHandlerEntry::~CCTouchScriptHandlerEntry() {}

bool CCTouchScriptHandlerEntry::init(bool bIsMultiTouches, int nPriority, bool bSwallowsTouches) {
  m_bIsMultiTouches = bIsMultiTouches;
  m_nPriority = nPriority;
  m_bSwallowsTouches = bSwallowsTouches;
  return true;
}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches,
                                                             int nPriority, bool bSwallowsTouches) {
  CCTouchScriptHandlerEntry* entry = new CCTouchScriptHandlerEntry(nHandler);
  entry->init(bIsMultiTouches, nPriority, bSwallowsTouches);
  entry->autorelease();
  return entry;
}

// ---------------------------------------------------------------------------
// CCScriptEngineManager

CCScriptEngineManager::~CCScriptEngineManager() { removeScriptEngine(); }

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* pScriptEngine) {
  // Reinstalling the same engine has to return here; otherwise removeScriptEngine would delete the
  // very object that is then stored again.
  if (pScriptEngine == m_pScriptEngine) {
    return;
  }
  removeScriptEngine();
  m_pScriptEngine = pScriptEngine;
}

void CCScriptEngineManager::removeScriptEngine() {
  if (m_pScriptEngine) {
    delete m_pScriptEngine;
    m_pScriptEngine = nullptr;
  }
}

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
  if (!s_pSharedScriptEngineManager) {
    s_pSharedScriptEngineManager = new CCScriptEngineManager();
  }
  return s_pSharedScriptEngineManager;
}

void CCScriptEngineManager::purgeSharedManager() {
  // Deleting the manager runs its destructor, which deletes the installed engine; the next
  // sharedManager call starts with no engine.
  delete s_pSharedScriptEngineManager;
  s_pSharedScriptEngineManager = nullptr;
}

NS_CC_END
