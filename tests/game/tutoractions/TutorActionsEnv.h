#pragma once
// Set-up of the tutorial action, character and dialog tests: the game's
// configuration and scene with an empty stage (the tutorial tests' own), no
// popup, an empty click-permission table for the keys used here, the design
// resolution as found. Notifications of the tutorials are recorded; time
// runs by stepping the director's scheduler with every map object awake.

#include <string>
#include <vector>

#include "Controller/TKTAConfig.h"
#include "Util/NotifyUtil.h"
#include "engine2d.h"
#include "game/tutorial/TutorialTestEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/GuideKit.h"

namespace tutoractions {

/// Records the texts posted on one notification name.
class NoteLog : public engine2d::CCObject {
 public:
  explicit NoteLog(const char* name) : m_name(name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(NoteLog::got), name,
                                                nullptr);
  }
  ~NoteLog() override { TillKeep::NotifyUtil::shared()->removeObserver(this, m_name.c_str()); }
  void got(engine2d::CCObject* object) {
    auto* text = dynamic_cast<engine2d::CCString*>(object);
    texts.push_back(text != nullptr ? text->m_sString : std::string("<not text>"));
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& t : texts) n += t == text ? 1 : 0;
    return n;
  }
  std::vector<std::string> texts;

 private:
  std::string m_name;
};

class TutorTest : public tutorialtest::TutorialTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Sets the design resolution (the aspect class follows).
  void design(float width, float height);
  /// Runs the scheduler for `seconds` in steps of `step`, waking the map
  /// objects, the stage's containers and the popups first.
  void run(float seconds, float step = 0.05f);
  /// Lets a node and everything under it run actions and timers.
  static void wakeAll(engine2d::CCNode* node);

  /// Takes the test scene's standing tap-menu layer (2403) out of the popup
  /// layer: in the game it is there only while the tap menu shows. Put back
  /// by TearDown.
  void closeTapMenuLayer();

  NoteLog* newbieNotes = nullptr;  // "NEW_TUTORIALNOTIFY"
  NoteLog* guideNotes = nullptr;   // "TUTORIALNOTIFY"

 private:
  engine2d::CCNode* tapMenuLayer = nullptr;
  engine2d::CCSize savedDesign;
  int savedPolicy = 0;
};

}  // namespace tutoractions
