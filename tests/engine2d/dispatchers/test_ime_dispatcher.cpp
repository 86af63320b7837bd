// Text-input dispatch: one attached delegate receives the typed text, every
// registered delegate hears the keyboard notices.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text_input_node/CCIMEDelegate.h"
#include "text_input_node/CCIMEDispatcher.h"

using namespace engine2d;

namespace {

// Entries are "name:call", in the order the calls happened.
typedef std::vector<std::string> CallLog;

// A text-input delegate that records every call it gets.
class TextField : public CCIMEDelegate {
 public:
  // The tests rely on the CCIMEDelegate base registering each field with the dispatcher when it is
  // built and removing it when it is destroyed.
  TextField(const std::string& name, CallLog* log) : m_name(name), m_log(log) {}

  // canAttachWithIME and canDetachWithIME return these flags, so a test can make a field refuse.
  bool m_canAttach = true;
  bool m_canDetach = true;
  // When set, this runs after the willShow note, letting a test act in the middle of a dispatch.
  std::function<void()> onWillShow;

  bool canAttachWithIME() override {
    note("canAttach");
    return m_canAttach;
  }
  void didAttachWithIME() override { note("didAttach"); }
  bool canDetachWithIME() override {
    note("canDetach");
    return m_canDetach;
  }
  void didDetachWithIME() override { note("didDetach"); }
  void insertText(const char* text, int len) override {
    // The text is cut at len and need not end in NUL. ("hello", 2) records "insert:he".
    note("insert:" + std::string(text, static_cast<size_t>(len)));
  }
  void deleteBackward() override { note("deleteBackward"); }
  void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override {
    // The integer y of info.end shows that the notice's data reached the delegate: an end rect at
    // y 7 records "willShow@7".
    note("willShow@" + std::to_string(static_cast<int>(info.end.origin.y)));
    if (onWillShow) {
      onWillShow();
    }
  }
  void keyboardDidShow(CCIMEKeyboardNotificationInfo&) override { note("didShow"); }
  void keyboardWillHide(CCIMEKeyboardNotificationInfo&) override { note("willHide"); }
  void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { note("didHide"); }

 private:
  void note(const std::string& what) { m_log->push_back(m_name + ":" + what); }

  std::string m_name;
  CallLog* m_log;
};

// A delegate that keeps every default of the interface.
class PlainDelegate : public CCIMEDelegate {};

// Every test goes through this one shared dispatcher, so each field's registration lasts only as
// long as its stack scope.
CCIMEDispatcher* ime() { return CCIMEDispatcher::sharedDispatcher(); }

TEST(IMEDispatcher, DefaultDelegateCanNeverBeAttached) {
  CallLog log;
  PlainDelegate plain;
  // The default canAttachWithIME refuses, so attach fails. Detach fails because nothing is
  // attached.
  EXPECT_FALSE(plain.attachWithIME());
  EXPECT_FALSE(plain.detachWithIME());
  ime()->dispatchInsertText("abc", 3);  // reaches nobody, and must not crash
  ime()->dispatchDeleteBackward();

  // A field attached later works normally: the refused attach left no trace.
  TextField a("A", &log);
  EXPECT_TRUE(a.attachWithIME());
  ime()->dispatchInsertText("x", 1);
  EXPECT_EQ(log, (CallLog{"A:canAttach", "A:didAttach", "A:insert:x"}));
}

TEST(IMEDispatcher, AttachAsksBeforeItTellsAndTextGoesToTheAttachedOnly) {
  CallLog log;
  TextField a("A", &log);
  TextField b("B", &log);

  EXPECT_TRUE(a.attachWithIME());
  EXPECT_EQ(log, (CallLog{"A:canAttach", "A:didAttach"}));

  log.clear();
  ime()->dispatchInsertText("hello", 5);
  // A length of 2 sends only the first two bytes, "he".
  ime()->dispatchInsertText("hello", 2);
  ime()->dispatchDeleteBackward();
  EXPECT_EQ(log, (CallLog{"A:insert:hello", "A:insert:he", "A:deleteBackward"}));

  // Handing over: the old one is asked, the new one is asked, then told.
  log.clear();
  EXPECT_TRUE(b.attachWithIME());
  // Both consents are gathered before either field is told. A refusal at either step therefore
  // leaves the attachment unchanged.
  EXPECT_EQ(log, (CallLog{"A:canDetach", "B:canAttach", "A:didDetach", "B:didAttach"}));
  log.clear();
  ime()->dispatchInsertText("z", 1);
  EXPECT_EQ(log, (CallLog{"B:insert:z"}));

  log.clear();
  EXPECT_TRUE(b.detachWithIME());
  EXPECT_EQ(log, (CallLog{"B:canDetach", "B:didDetach"}));
  log.clear();
  ime()->dispatchInsertText("z", 1);
  ime()->dispatchDeleteBackward();
  EXPECT_TRUE(log.empty());
}

TEST(IMEDispatcher, RefusalsLeaveTheAttachmentAsItWas) {
  struct Case {
    const char* title;
    bool aCanDetach;
    bool bCanAttach;
    CallLog expectedAttachLog;
  };
  // In the first case B is never asked, because A's refusal stops the hand-over. In the second,
  // both are asked and B refuses. Neither case calls didDetach or didAttach.
  const std::vector<Case> cases = {
      {"the attached one refuses to let go", false, true, {"A:canDetach"}},
      {"the new one refuses", true, false, {"A:canDetach", "B:canAttach"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CallLog log;
    TextField a("A", &log);
    TextField b("B", &log);
    ASSERT_TRUE(a.attachWithIME());
    a.m_canDetach = c.aCanDetach;
    b.m_canAttach = c.bCanAttach;
    log.clear();

    EXPECT_FALSE(b.attachWithIME());
    EXPECT_EQ(log, c.expectedAttachLog);

    log.clear();
    ime()->dispatchInsertText("q", 1);
    EXPECT_EQ(log, (CallLog{"A:insert:q"}));
  }
}

TEST(IMEDispatcher, DetachNeedsTheAttachedDelegateAndItsConsent) {
  CallLog log;
  TextField a("A", &log);
  TextField b("B", &log);
  EXPECT_FALSE(a.detachWithIME()) << "not attached";
  ASSERT_TRUE(a.attachWithIME());
  log.clear();
  // The log afterwards holds only A:canDetach, so B, which is not attached, is refused without
  // being asked.
  EXPECT_FALSE(b.detachWithIME()) << "another one is attached";
  a.m_canDetach = false;
  EXPECT_FALSE(a.detachWithIME());
  EXPECT_EQ(log, (CallLog{"A:canDetach"}));
  ime()->dispatchInsertText("k", 1);
  EXPECT_EQ(log.back(), "A:insert:k");
}

TEST(IMEDispatcher, InsertTextIgnoresEmptyAndNullInput) {
  CallLog log;
  TextField a("A", &log);
  ASSERT_TRUE(a.attachWithIME());
  log.clear();
  struct Case {
    const char* text;
    int len;
  };
  // A null pointer, a zero length and a negative length are each dropped before reaching the
  // attached field.
  for (const Case& c : {Case{nullptr, 3}, Case{"abc", 0}, Case{"abc", -1}}) {
    ime()->dispatchInsertText(c.text, c.len);
  }
  EXPECT_TRUE(log.empty());
}

// Notices go to every registered field, attached or not, in the order they were built. B being
// attached changes nothing here.
TEST(IMEDispatcher, KeyboardNoticesReachEveryDelegateInConstructionOrder) {
  CallLog log;
  TextField a("A", &log);
  TextField b("B", &log);
  TextField c("C", &log);
  ASSERT_TRUE(b.attachWithIME());
  log.clear();

  CCIMEKeyboardNotificationInfo info;
  info.begin = CCRect(0, -216, 320, 216);
  info.end = CCRect(0, 7, 320, 216);
  info.duration = 0.25f;
  ime()->dispatchKeyboardWillShow(info);
  ime()->dispatchKeyboardDidShow(info);
  ime()->dispatchKeyboardWillHide(info);
  ime()->dispatchKeyboardDidHide(info);
  EXPECT_EQ(log, (CallLog{"A:willShow@7", "B:willShow@7", "C:willShow@7", "A:didShow", "B:didShow",
                          "C:didShow", "A:willHide", "B:willHide", "C:willHide", "A:didHide",
                          "B:didHide", "C:didHide"}));
}

TEST(IMEDispatcher, RegistrationIsOncePerDelegateAndEndsWithIt) {
  CallLog log;
  TextField a("A", &log);
  auto b = std::make_unique<TextField>("B", &log);
  // A duplicate registration and a null one are both ignored, so each field hears didShow once.
  ime()->addDelegate(&a);  // already registered by its constructor
  ime()->addDelegate(nullptr);
  CCIMEKeyboardNotificationInfo info{};
  ime()->dispatchKeyboardDidShow(info);
  EXPECT_EQ(log, (CallLog{"A:didShow", "B:didShow"}));

  // Removed and registered again: it goes to the end of the order.
  ime()->removeDelegate(&a);
  // Removing a field that is already removed, or null, has no effect.
  ime()->removeDelegate(&a);
  ime()->removeDelegate(nullptr);
  ime()->addDelegate(&a);
  log.clear();
  ime()->dispatchKeyboardDidShow(info);
  EXPECT_EQ(log, (CallLog{"B:didShow", "A:didShow"}));

  // An unregistered delegate cannot attach.
  ime()->removeDelegate(&a);
  // A field removed from the dispatcher cannot attach. It is registered again afterwards for the
  // rest of the test.
  EXPECT_FALSE(a.attachWithIME());
  ime()->addDelegate(&a);

  // Destroying B unregisters it, so only A is left to hear the notice.
  b.reset();
  log.clear();
  ime()->dispatchKeyboardDidShow(info);
  EXPECT_EQ(log, (CallLog{"A:didShow"}));
}

TEST(IMEDispatcher, DestroyingTheAttachedDelegateDropsTheAttachmentSilently) {
  CallLog log;
  TextField a("A", &log);
  {
    TextField b("B", &log);
    ASSERT_TRUE(b.attachWithIME());
  }
  log.clear();
  // B died while attached. The attachment was cleared without didDetach, so the text goes nowhere.
  ime()->dispatchInsertText("lost", 4);
  EXPECT_TRUE(log.empty());

  // Nobody is attached: the next attach asks only the newcomer.
  EXPECT_TRUE(a.attachWithIME());
  EXPECT_EQ(log, (CallLog{"A:canAttach", "A:didAttach"}));
}

TEST(IMEDispatcher, RemovingTheAttachedDelegateDoesNotTellIt) {
  CallLog log;
  TextField a("A", &log);
  ASSERT_TRUE(a.attachWithIME());
  log.clear();
  // Removal clears the attachment but calls neither canDetach nor didDetach, which the empty log
  // confirms.
  ime()->removeDelegate(&a);
  EXPECT_TRUE(log.empty());
  ime()->dispatchInsertText("x", 1);
  EXPECT_TRUE(log.empty());
  ime()->addDelegate(&a);
}

TEST(IMEDispatcher, ADelegateDestroyedDuringANoticeIsNotCalled) {
  CallLog log;
  TextField a("A", &log);
  auto b = std::make_unique<TextField>("B", &log);
  TextField c("C", &log);
  // A's willShow handler destroys B mid-dispatch. The dispatcher skips B and goes on to C.
  a.onWillShow = [&]() { b.reset(); };
  CCIMEKeyboardNotificationInfo info{};
  ime()->dispatchKeyboardWillShow(info);
  EXPECT_EQ(log, (CallLog{"A:willShow@0", "C:willShow@0"}));
}

}  // namespace
