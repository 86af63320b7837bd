// The edit box with its in-engine text box: settings passed through, the
// keyboard opened by a tap, text typed through SDL text input (headless),
// composition, maximum length in UTF-16 units, keyboard adjustment and
// pixels.

#include <cstring>
#include "EditBoxTestSupport.h"
#include "GUI/CCEditBox/CCEditBoxImplLinux.h"

using namespace engine2d;
using namespace engine2d::extension;
using editboxtest::RecordingDelegate;

namespace {

using Log = std::vector<std::string>;

class EditBoxTest : public controltest::SceneFixture {
 protected:
  void TearDown() override {
    for (CCEditBox* b : boxes) {
      b->setDelegate(nullptr);
    }
    SceneFixture::TearDown();
  }

  // A 200 x 40 box centred at (240, y): its world rectangle starts at y - 20.
  CCEditBox* addBox(float y = 120) {
    CCEditBox* box =
        CCEditBox::create(CCSize(200, 40), controltest::solidNineSlice(ccc3(0, 0, 160)));
    box->setPosition(CCPoint(240, y));
    box->setDelegate(&delegate);
    scene->addChild(box);
    boxes.push_back(box);
    return box;
  }
  static CCEditBoxImplLinux* impl(CCEditBox* box) {
    return dynamic_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl());
  }
  void send(const SDL_Event& e) { view->handleEvent(e); }
  void type(const char* text) { send(editboxtest::textInput(text)); }
  void showKeyboard(float top, float duration = 0) {
    CCIMEKeyboardNotificationInfo info;
    info.begin = CCRect(0, -top, 480, top);
    info.end = CCRect(0, 0, 480, top);
    info.duration = duration;
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardDidShow(info);
  }
  void hideKeyboard() {
    CCIMEKeyboardNotificationInfo info;
    info.begin = CCRect(0, 0, 480, 216);
    info.end = CCRect(0, -216, 480, 216);
    info.duration = 0;
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
  }

  RecordingDelegate delegate;
  std::vector<CCEditBox*> boxes;
};

TEST_F(EditBoxTest, CreationTakesOptionalBackgroundsForPressedAndDisabled) {
  CCScale9Sprite* normal = controltest::solidNineSlice(ccc3(0, 0, 160));
  CCScale9Sprite* pressed = controltest::solidNineSlice(ccc3(0, 160, 0));
  CCEditBox* box = CCEditBox::create(CCSize(200, 40), normal, pressed, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateHighlighted), pressed);
  EXPECT_EQ(box->getBackgroundSpriteForState(CCControlStateDisabled), normal);
  EXPECT_FALSE(box->greyHighlight);
  EXPECT_FALSE(box->getZoomOnTouchDown());
  EXPECT_TRUE(box->getContentSize().equals(CCSize(200, 40)));
  EXPECT_TRUE(box->getPosition().equals(CCPointZero));
  EXPECT_STREQ(box->getText(), "");
  // The two-argument form.
  EXPECT_NE(CCEditBox::create(CCSize(100, 30), controltest::solidNineSlice(ccc3(9, 9, 9))),
            nullptr);
}

TEST_F(EditBoxTest, SettingsReachTheTextBox) {
  CCEditBox* box = addBox();
  CCEditBoxImplLinux* text = impl(box);
  ASSERT_NE(text, nullptr);
  box->setFontSize(33);  // no name yet: the text box keeps its font
  EXPECT_EQ(text->getFontSize(), 20);
  box->setFontName("Helvetica");
  EXPECT_STREQ(text->getFontName(), "Helvetica");
  EXPECT_EQ(text->getFontSize(), 33);
  box->setText("hello");
  EXPECT_STREQ(box->getText(), "hello");
  box->setText(nullptr);
  box->setPlaceHolder(nullptr);
  EXPECT_STREQ(box->getText(), "hello");
  box->setMaxLength(8);
  EXPECT_EQ(box->getMaxLength(), 8);
  box->setReturnType(kKeyboardReturnTypeDone);
  EXPECT_EQ(text->getReturnType(), kKeyboardReturnTypeDone);
  EXPECT_TRUE(delegate.log.empty());  // setting the text reports nothing
}

TEST_F(EditBoxTest, ATapOpensTheKeyboardAndTypedTextReachesTheDelegate) {
  CCEditBox* box = addBox();
  type("x");  // the keyboard is closed: nothing arrives
  EXPECT_STREQ(box->getText(), "");
  tap(240, 120);
  EXPECT_TRUE(impl(box)->isEditing());
  EXPECT_TRUE(view->isIMEKeyboardOpen());
  type("Hi");
  type(" é");
  EXPECT_STREQ(box->getText(), "Hi é");
  send(editboxtest::keyDown(SDLK_BACKSPACE));  // one character, two bytes
  EXPECT_STREQ(box->getText(), "Hi ");
  send(editboxtest::keyDown(SDLK_RETURN));
  EXPECT_FALSE(impl(box)->isEditing());
  EXPECT_FALSE(view->isIMEKeyboardOpen());
  EXPECT_EQ(delegate.log,
            (Log{"begin", "changed Hi", "changed Hi é", "changed Hi ", "end", "return"}));
  type("more");
  EXPECT_STREQ(box->getText(), "Hi ");
}

TEST_F(EditBoxTest, ControlCharactersOfAnInsertAreDroppedAndANewlineEndsTheInput) {
  CCEditBox* box = addBox();
  tap(240, 120);
  type("a\tb\nc");
  EXPECT_STREQ(box->getText(), "ab");
  EXPECT_FALSE(impl(box)->isEditing());
  EXPECT_EQ(delegate.log, (Log{"begin", "changed ab", "end", "return"}));
}

TEST_F(EditBoxTest, MaximumLengthCountsUtf16Units) {
  struct Case {
    int max;
    std::vector<const char*> typed;
    const char* text;
  };
  const Case cases[] = {
      {3, {"ab", "\xF0\x9F\x98\x80", "c", "d"}, "abc"},  // the emoji needs 2 units
      {4, {"ab", "\xF0\x9F\x98\x80", "c"}, "ab\xF0\x9F\x98\x80"},
      {2, {"\xE4\xBD\xA0\xE5\xA5\xBD", "x"}, "\xE4\xBD\xA0\xE5\xA5\xBD"},  // two BMP characters
      {2, {"abc"}, "ab"},  // the characters that fit go in, the rest is dropped
      {3, {"a\xF0\x9F\x98\x80" "b"}, "a\xF0\x9F\x98\x80"},
      {-1, {"abcdefghijklmnopqrstuvwxyz"}, "abcdefghijklmnopqrstuvwxyz"},
  };
  CCEditBox* box = addBox();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    box->setText("");
    box->setMaxLength(k.max);
    tap(240, 120);
    for (const char* t : k.typed) {
      type(t);
    }
    EXPECT_STREQ(box->getText(), k.text);
    send(editboxtest::keyDown(SDLK_RETURN));
  }
  EXPECT_EQ(CCEditBoxImplLinux::utf16Length("a\xF0\x9F\x98\x80\xC3\xA9"), 4);
}

TEST_F(EditBoxTest, CompositionShowsUntilTheInputMethodCommits) {
  CCEditBox* box = addBox();
  tap(240, 120);
  type("ab");
  send(editboxtest::textEditing("ni"));
  EXPECT_EQ(impl(box)->getCompositionText(), "ni");
  EXPECT_STREQ(box->getText(), "ab");
  send(editboxtest::textEditing(""));
  type("\xE4\xBD\xA0");
  EXPECT_EQ(impl(box)->getCompositionText(), "");
  EXPECT_STREQ(box->getText(), "ab\xE4\xBD\xA0");
  EXPECT_EQ(delegate.log.back(), "changed ab\xE4\xBD\xA0");
}

// While the input method composes, Backspace and Return are its own: the
// committed text under the composition stays and the editing goes on.
TEST_F(EditBoxTest, BackspaceAndReturnDuringACompositionLeaveTheCommittedText) {
  CCEditBox* box = addBox();
  tap(240, 120);
  type("ab");
  send(editboxtest::textEditing("ni"));
  delegate.log.clear();
  send(editboxtest::keyDown(SDLK_BACKSPACE));
  send(editboxtest::keyDown(SDLK_RETURN));
  EXPECT_STREQ(box->getText(), "ab");
  EXPECT_EQ(impl(box)->getCompositionText(), "ni");
  EXPECT_TRUE(impl(box)->isEditing());
  EXPECT_TRUE(delegate.log.empty());
  // Text set from outside ends the composition.
  box->setText("xyz");
  EXPECT_EQ(impl(box)->getCompositionText(), "");
  send(editboxtest::keyDown(SDLK_BACKSPACE));
  EXPECT_STREQ(box->getText(), "xy");
}

// A composition longer than SDL's 32-byte event arrives whole.
TEST_F(EditBoxTest, ALongCompositionArrivesWhole) {
  CCEditBox* box = addBox();
  tap(240, 120);
  std::string phrase;
  for (int i = 0; i < 20; ++i) {
    phrase += "\xE4\xBD\xA0";  // 60 bytes
  }
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTEDITING_EXT;
  e.editExt.text = static_cast<char*>(SDL_malloc(phrase.size() + 1));
  std::memcpy(e.editExt.text, phrase.c_str(), phrase.size() + 1);
  send(e);  // the view frees the text
  EXPECT_EQ(impl(box)->getCompositionText(), phrase);
  EXPECT_STREQ(box->getText(), "");
}

// The input method's commit of 13 characters (39 bytes) reaches the box as
// two inserts; with room for 12 the text is the first 12 either way.
TEST_F(EditBoxTest, ACommitCutIntoSeveralInsertsFillsUpToTheMaximumLength) {
  CCEditBox* box = addBox();
  std::string chars[13];
  std::string whole;
  for (int i = 0; i < 13; ++i) {
    chars[i] = std::string("\xE4\xB8") + static_cast<char>(0x80 + i);
    whole += chars[i];
  }
  std::string first, second, twelve;
  for (int i = 0; i < 13; ++i) {
    (i < 10 ? first : second) += chars[i];
    if (i < 12) {
      twelve += chars[i];
    }
  }
  for (int max : {12, 8}) {
    SCOPED_TRACE(max);
    const std::string expected = twelve.substr(0, 3 * max);
    box->setText("");
    box->setMaxLength(max);
    tap(240, 120);
    type(first.c_str());
    type(second.c_str());
    EXPECT_EQ(box->getText(), expected);
    box->setText("");
    impl(box)->insertText(whole.c_str(), static_cast<int>(whole.size()));
    EXPECT_EQ(box->getText(), expected);
    send(editboxtest::keyDown(SDLK_RETURN));
  }
}

TEST_F(EditBoxTest, TheKeyboardMovesTheViewUpForTheEditedBoxAndBackOnHide) {
  CCEditBox* box = addBox(120);  // world rectangle from y 100
  addBox(40);                    // another low box, not edited
  tap(240, 120);
  ASSERT_TRUE(impl(box)->isEditing());
  EXPECT_FLOAT_EQ(scene->getPositionY(), 0);  // the desktop's notice: no keyboard
  showKeyboard(216);
  EXPECT_FLOAT_EQ(scene->getPositionY(), 120);  // 216 - (100 - 4); once, not per box
  EXPECT_FLOAT_EQ(box->getAdjustHeight(), 120);
  hideKeyboard();
  EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
  // The box moves out of the keyboard's reach: no move on show, none on hide.
  box->setPosition(CCPoint(240, 280));
  showKeyboard(216);
  EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
  hideKeyboard();
  EXPECT_FLOAT_EQ(scene->getPositionY(), 0);
}

TEST_F(EditBoxTest, TheMoveFollowsTheKeyboardsAnimation) {
  CCEditBox* box = addBox(120);
  tap(240, 120);
  ASSERT_TRUE(impl(box)->isEditing());
  showKeyboard(216, 0.25f);
  pump.step(30);
  EXPECT_NEAR(scene->getPositionY(), 120, 0.01);
}

TEST_F(EditBoxTest, LeavingTheSceneClosesTheKeyboard) {
  CCEditBox* box = addBox();
  tap(240, 120);
  ASSERT_TRUE(view->isIMEKeyboardOpen());
  box->removeFromParent();
  EXPECT_FALSE(impl(box)->isEditing());
  EXPECT_FALSE(view->isIMEKeyboardOpen());
  EXPECT_EQ(delegate.log, (Log{"begin", "end"}));
}

TEST_F(EditBoxTest, TappingAnotherBoxMovesTheKeyboardToIt) {
  CCEditBox* first = addBox(120);
  CCEditBox* second = addBox(200);
  tap(240, 120);
  tap(240, 200);
  EXPECT_FALSE(impl(first)->isEditing());
  EXPECT_TRUE(impl(second)->isEditing());
  type("z");
  EXPECT_STREQ(second->getText(), "z");
  EXPECT_STREQ(first->getText(), "");
}

TEST_F(EditBoxTest, ShowsThePlaceholderInGreyThenTheTypedText) {
  CCEditBox* box = addBox(160);
  box->setFontName("Helvetica");
  box->setFontSize(24);
  box->setFontColor(ccc3(255, 255, 255));
  box->setPlaceHolder("Name");
  pump.step();
  // The box covers 140..340 x 140..180.
  EXPECT_GT(editboxtest::countPixels(140, 140, 200, 40, editboxtest::greyish), 20);
  EXPECT_EQ(editboxtest::countPixels(140, 140, 200, 40, editboxtest::whitish), 0);
  tap(240, 160);
  type("WWW");
  pump.step();
  EXPECT_GT(editboxtest::countPixels(140, 140, 200, 40, editboxtest::whitish), 40);
  EXPECT_EQ(editboxtest::countPixels(140, 140, 200, 40, editboxtest::greyish), 0);
  // Long text stays inside the box.
  type("WWWWWWWWWWWWWWWWWWWW");
  pump.step();
  EXPECT_EQ(editboxtest::countPixels(100, 140, 40, 40, editboxtest::whitish), 0);
  EXPECT_EQ(editboxtest::countPixels(340, 140, 40, 40, editboxtest::whitish), 0);
  EXPECT_GT(editboxtest::countPixels(300, 140, 40, 40, editboxtest::whitish), 10);
}

TEST_F(EditBoxTest, TextWithoutAColourOfItsOwnIsDarkOnALightField) {
  // A box on a white field whose owner sets no colour: the typed text and the
  // caret must show on it.
  CCEditBox* box =
      CCEditBox::create(CCSize(200, 40), controltest::solidNineSlice(ccc3(255, 255, 255)));
  box->setPosition(CCPoint(240, 160));
  box->setDelegate(&delegate);
  scene->addChild(box);
  boxes.push_back(box);
  box->setFontName("Helvetica");
  box->setFontSize(24);
  tap(240, 160);
  type("WWW");
  pump.step();
  auto dark = [](uint8_t r, uint8_t g, uint8_t b) { return r < 90 && g < 90 && b < 90; };
  EXPECT_GT(editboxtest::countPixels(140, 140, 200, 40, dark), 40);
}

}  // namespace
