/*
 * Keeps the registry of text-input delegates and the one attached delegate. It also implements the
 * delegate's register, unregister, attach and detach calls by forwarding them to the shared
 * dispatcher. Each delegate registers itself in its constructor and leaves in its destructor, and
 * leaving also clears its attachment. Typed text, deletions and composition go to the attached
 * delegate only. Keyboard notices go to every registered delegate through a copied list.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>
#include <vector>

NS_CC_BEGIN

// ---------------------------------------------------------------------------
// CCIMEDelegate

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() {
  return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool CCIMEDelegate::detachWithIME() {
  return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

// ---------------------------------------------------------------------------
// CCIMEDispatcher

class CCIMEDispatcher::Impl {
 public:
  typedef std::vector<CCIMEDelegate*> DelegateList;

  DelegateList::iterator find(CCIMEDelegate* pDelegate) {
    return std::find(m_delegates.begin(), m_delegates.end(), pDelegate);
  }
  bool contains(CCIMEDelegate* pDelegate) { return find(pDelegate) != m_delegates.end(); }

  /// Calls fn on every delegate registered now, in registration order. A
  /// delegate that leaves the list while the notice runs (a callback removed
  /// or destroyed it) is not called any more.
  template <typename Fn>
  void forEach(Fn fn) {
    // The copy lets callbacks add or remove delegates without invalidating this loop; a delegate
    // added during a notice is first called at the next one.
    DelegateList snapshot = m_delegates;
    for (CCIMEDelegate* pDelegate : snapshot) {
      if (contains(pDelegate)) {
        fn(pDelegate);
      }
    }
  }

  DelegateList m_delegates;
  // Either null or a registered delegate, because attaching requires registration and
  // removeDelegate clears this pointer.
  CCIMEDelegate* m_pAttached = nullptr;
};

CCIMEDispatcher::CCIMEDispatcher() : m_pImpl(new Impl()) {}

CCIMEDispatcher::~CCIMEDispatcher() { delete m_pImpl; }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
  // Lives for the whole process: delegates may unregister from destructors
  // that run during shut-down, after any static object would be gone.
  static CCIMEDispatcher* s_pInstance = new CCIMEDispatcher();
  return s_pInstance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate) {
  // Duplicates are refused, so each delegate appears once and the single erase in removeDelegate
  // removes it fully.
  if (!pDelegate || m_pImpl->contains(pDelegate)) {
    return;
  }
  m_pImpl->m_delegates.push_back(pDelegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* pDelegate) {
  if (!pDelegate) {
    return;
  }
  Impl::DelegateList::iterator it = m_pImpl->find(pDelegate);
  if (it == m_pImpl->m_delegates.end()) {
    return;
  }
  // removeDelegate is called from the delegate's destructor, where its overrides would no longer
  // run, so the attachment is cleared without a didDetachWithIME call.
  if (m_pImpl->m_pAttached == pDelegate) {
    m_pImpl->m_pAttached = nullptr;
  }
  m_pImpl->m_delegates.erase(it);
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* pDelegate) {
  if (!pDelegate || !m_pImpl->contains(pDelegate)) {
    return false;
  }
  CCIMEDelegate* pOld = m_pImpl->m_pAttached;
  if (pOld) {
    // Both checks pass before anything changes, so a refusal leaves the old delegate attached.
    // Re-attaching the attached delegate takes this path too: it must both let go and accept, then
    // hears didDetachWithIME followed by didAttachWithIME.
    if (!pOld->canDetachWithIME() || !pDelegate->canAttachWithIME()) {
      return false;
    }
    // Cleared before the callback, so during didDetachWithIME the old delegate is no longer
    // attached and text dispatched meanwhile goes nowhere.
    m_pImpl->m_pAttached = nullptr;
    pOld->didDetachWithIME();
    m_pImpl->m_pAttached = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
  }
  if (!pDelegate->canAttachWithIME()) {
    return false;
  }
  m_pImpl->m_pAttached = pDelegate;
  pDelegate->didAttachWithIME();
  return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* pDelegate) {
  if (!pDelegate || m_pImpl->m_pAttached != pDelegate || !pDelegate->canDetachWithIME()) {
    return false;
  }
  // Cleared first, so a detachWithIME from inside didDetachWithIME returns false.
  m_pImpl->m_pAttached = nullptr;
  pDelegate->didDetachWithIME();
  return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* pText, int nLen) {
  // A zero or negative length is dropped before it reaches the delegate.
  if (!pText || nLen <= 0 || !m_pImpl->m_pAttached) {
    return;
  }
  m_pImpl->m_pAttached->insertText(pText, nLen);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
  if (m_pImpl->m_pAttached) {
    m_pImpl->m_pAttached->deleteBackward();
  }
}

void CCIMEDispatcher::dispatchCompositionText(const char* pText) {
  if (pText && m_pImpl->m_pAttached) {
    m_pImpl->m_pAttached->setCompositionText(pText);
  }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
  m_pImpl->forEach([&info](CCIMEDelegate* d) { d->keyboardWillShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
  m_pImpl->forEach([&info](CCIMEDelegate* d) { d->keyboardDidShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
  m_pImpl->forEach([&info](CCIMEDelegate* d) { d->keyboardWillHide(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
  m_pImpl->forEach([&info](CCIMEDelegate* d) { d->keyboardDidHide(info); });
}

NS_CC_END
