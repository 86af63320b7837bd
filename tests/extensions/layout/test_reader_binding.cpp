// Member and callback binding, custom properties, the loaded notice and
// nested layout files.

#include "LayoutTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;
using layouttest::RecordingTarget;

namespace {

// Fixture for tests that read a compiled JSON layout while supplying an owner plus optional
// reader-level member assigner, selector resolver and loader listener. Each test then checks where
// the bindings landed.
class LayoutBinding : public layouttest::LayoutFixture {
 protected:
  // Compiles the JSON and reads the bytes at a 480 by 320 size with the test loader library, then
  // passes the result through keep. A null hook means the reader has none of that kind. Tests
  // assert non-null before using the result, because a failed read returns null.
  CCNode* loadWith(const std::string& json, CCObject* owner,
                   CCBMemberVariableAssigner* assigner = nullptr,
                   CCBSelectorResolver* resolver = nullptr,
                   CCNodeLoaderListener* listener = nullptr) {
    return keep(layouttest::readBytes(layouttest::compile(json), owner, CCSize(480, 320), assigner,
                                      resolver, listener, layouttest::testLibrary()));
  }
  // No bounds check: callers use it only for children the layout declares. The cast assumes every
  // child is a CCNode.
  static CCNode* child(CCNode* node, unsigned int i) {
    return static_cast<CCNode*>(node->getChildren()->objectAtIndex(i));
  }
};

// A member record goes to the owner or to the root node, as its target says. Document order is
// kept: the root's list holds m_self first, then m_toRoot from child 1.
TEST_F(LayoutBinding, MembersBindToTheOwnerOrTheRoot) {
  RecordingTarget* owner = RecordingTarget::create();
  CCNode* root = loadWith(R"({"root": {"class": "RecordingTarget",
      "member": {"name": "m_self", "target": "root"},
      "children": [{"class": "CCNode", "member": {"name": "m_toOwner", "target": "owner"}},
                   {"class": "CCNode", "member": {"name": "m_toRoot", "target": "root"}}]}})",
                          owner);
  ASSERT_NE(root, nullptr);
  auto* rootTarget = static_cast<RecordingTarget*>(root);
  // Both "root" records stay off the owner; it receives only the record that names it.
  ASSERT_EQ(owner->members.size(), 1u);
  EXPECT_EQ(owner->members[0].first, "m_toOwner");
  EXPECT_EQ(owner->members[0].second, child(root, 0));
  ASSERT_EQ(rootTarget->members.size(), 2u);
  EXPECT_EQ(rootTarget->members[0].first, "m_self");  // the root record binds to itself
  EXPECT_EQ(rootTarget->members[0].second, root);
  EXPECT_EQ(rootTarget->members[1].second, child(root, 1));
}

// With no owner, an owner-targeted record is dropped outright. The reader's own assigner is not
// offered it as a substitute.
TEST_F(LayoutBinding, OwnerBindingsWithoutAnOwnerBindNothing) {
  RecordingTarget* readerAssigner = RecordingTarget::create();
  CCNode* root = loadWith(R"({"root": {"class": "CCNode",
      "member": {"name": "m_x", "target": "owner"}}})",
                          nullptr, readerAssigner);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(readerAssigner->members.empty());
}

// The owner's refusal is the only thing that passes an owner-targeted member on to the reader's
// assigner.
TEST_F(LayoutBinding, AnOwnerThatRefusesIsFollowedByTheReadersAssigner) {
  RecordingTarget* owner = RecordingTarget::create();
  owner->acceptMembers = false;
  RecordingTarget* readerAssigner = RecordingTarget::create();
  ASSERT_NE(loadWith(R"({"root": {"class": "CCNode",
      "member": {"name": "m_x", "target": "owner"}}})",
                     owner, readerAssigner),
            nullptr);
  // The refusing owner still records the offer, so a count of 1 shows it was asked first, before
  // the reader's assigner.
  EXPECT_EQ(owner->members.size(), 1u);
  ASSERT_EQ(readerAssigner->members.size(), 1u);
  EXPECT_EQ(readerAssigner->members[0].first, "m_x");

  // An owner that takes the member leaves the reader's assigner out.
  RecordingTarget* taking = RecordingTarget::create();
  // This second assigner stays empty, because the accepting owner ends the search.
  RecordingTarget* second = RecordingTarget::create();
  loadWith(R"({"root": {"class": "CCNode", "member": {"name": "m_y", "target": "owner"}}})", taking,
           second);
  EXPECT_EQ(taking->members.size(), 1u);
  EXPECT_TRUE(second->members.empty());
}

// Block properties are resolved when the layout loads, so activating the item afterwards calls
// whatever target was resolved then.
TEST_F(LayoutBinding, CallbacksAskTheTargetFirstThenTheReadersResolver) {
  const char* json = R"({"root": {"class": "CCMenu", "children": [
      {"class": "CCMenuItemImage", "properties": [
        {"name": "block", "type": "Block", "value": {"selector": "onTap", "target": "owner"}}]}]}})";
  // The owner knows the selector.
  RecordingTarget* owner = RecordingTarget::create();
  RecordingTarget* readerResolver = RecordingTarget::create();
  CCNode* root = loadWith(json, owner, nullptr, readerResolver);
  ASSERT_NE(root, nullptr);
  // The menu-item selector is recorded with a "menu:" prefix. The "onControl:32" form used for
  // control callbacks later in this file tells the two resolver paths apart.
  EXPECT_EQ(owner->resolved, std::vector<std::string>{"menu:onTap"});
  EXPECT_TRUE(readerResolver->resolved.empty());
  // Activating the item runs the callback fixed at load time. The owner records the selector name
  // as a call.
  static_cast<CCMenuItem*>(child(root, 0))->activate();
  EXPECT_EQ(owner->calls, std::vector<std::string>{"onTap"});

  // The owner does not know it: the reader's resolver is asked with the same
  // target, so the owner still receives the call.
  RecordingTarget* blankOwner = RecordingTarget::create();
  blankOwner->knowsSelectors = false;
  RecordingTarget* resolver2 = RecordingTarget::create();
  root = loadWith(json, blankOwner, nullptr, resolver2);
  // The reader's resolver did the lookup, but the target stays the owner, so the later call lands
  // on blankOwner.
  EXPECT_EQ(resolver2->resolved, std::vector<std::string>{"menu:onTap"});
  static_cast<CCMenuItem*>(child(root, 0))->activate();
  EXPECT_EQ(blankOwner->calls, std::vector<std::string>{"onTap"});

  // No owner: no record, the item keeps no callback (and no resolver is asked).
  RecordingTarget* resolver3 = RecordingTarget::create();
  // The record is skipped before any resolver is asked. Activate must then find no callback, and
  // it must not fail.
  root = loadWith(json, nullptr, nullptr, resolver3);
  EXPECT_TRUE(resolver3->resolved.empty());
  static_cast<CCMenuItem*>(child(root, 0))->activate();  // nothing to call
}

// The "events" list masks which control events fire the action. A touch-down therefore reaches
// nothing, and only touch-up-inside calls the owner.
TEST_F(LayoutBinding, ControlCallbacksCarryTheirEvents) {
  RecordingTarget* owner = RecordingTarget::create();
  CCNode* root = loadWith(R"({"root": {"class": "CCControlButton", "properties": [
      {"name": "ccControl", "type": "BlockCCControl",
       "value": {"selector": "onControl", "target": "owner", "events": ["touchUpInside"]}}]}})",
                          owner);
  ASSERT_NE(root, nullptr);
  auto* button = static_cast<CCControlButton*>(root);
  button->sendActionsForControlEvents(CCControlEventTouchDown);
  EXPECT_TRUE(owner->calls.empty());
  button->sendActionsForControlEvents(CCControlEventTouchUpInside);
  // The number after the colon is the event the action received. CCControlEventTouchUpInside is
  // the bit 1 << 5, which is 32.
  EXPECT_EQ(owner->calls, std::vector<std::string>{"onControl:32"});
}

// "tag" is a known node property and sets the tag. The other names are unknown, so they are
// offered to the node as custom properties, with values turned to text: Integer 3 gives "3", Float
// 1.5 gives "1.5", and Check true gives "true".
TEST_F(LayoutBinding, CustomPropertiesReachOnlyNodesThatAreAssigners) {
  RecordingTarget* readerAssigner = RecordingTarget::create();
  CCNode* root = loadWith(R"({"root": {"class": "RecordingTarget", "properties": [
      {"name": "tag", "type": "Integer", "value": -5},
      {"name": "level", "type": "Integer", "value": 3},
      {"name": "speed", "type": "Float", "value": 1.5},
      {"name": "tame", "type": "Check", "value": true},
      {"name": "kind", "type": "String", "value": "hen"}],
    "children": [{"class": "CCNode", "properties": [
      {"name": "secret", "type": "Integer", "value": 9}]}]}})",
                          nullptr, readerAssigner);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getTag(), -5);
  auto* target = static_cast<RecordingTarget*>(root);
  // Expected in document order, and without "tag", which the node consumed itself.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"level", "3"}, {"speed", "1.5"}, {"tame", "true"}, {"kind", "hen"}};
  EXPECT_EQ(target->custom, want);
  // The plain child is no assigner: its property goes nowhere, even though
  // the reader has an assigner.
  EXPECT_TRUE(readerAssigner->custom.empty());
}

// A node that refuses a custom property still records the offer. The property then goes on to the
// reader's assigner, mirroring the member fallback above.
TEST_F(LayoutBinding, ARefusedCustomPropertyGoesToTheReadersAssigner) {
  RecordingTarget* readerAssigner = RecordingTarget::create();
  CCNodeLoaderLibrary* library = layouttest::testLibrary();
  // The node refuses; build it through a loader whose nodes refuse.
  struct RefusingLoader : public layouttest::RecordingTargetLoader {
    CCNode* createCCNode(CCNode* p, CCBReader* r) override {
      auto* node = static_cast<RecordingTarget*>(RecordingTargetLoader::createCCNode(p, r));
      node->acceptCustom = false;
      return node;
    }
  };
  // The loader is autoreleased and registered under "Refusing", so that class name in the layout
  // selects it.
  RefusingLoader* loader = new RefusingLoader();
  loader->autorelease();
  library->registerCCNodeLoader("Refusing", loader);
  CCNode* root = keep(
      layouttest::readBytes(layouttest::compile(R"({"root": {"class": "Refusing", "properties": [
          {"name": "level", "type": "Integer", "value": 3}]}})"),
                            nullptr, CCSize(480, 320), readerAssigner, nullptr, nullptr, library));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(static_cast<RecordingTarget*>(root)->custom.size(), 1u);
  ASSERT_EQ(readerAssigner->custom.size(), 1u);
  EXPECT_EQ(readerAssigner->custom[0].first, "level");
}

// Two separate reads on the same library. If custom properties left over from the first read
// carried into the next, the second node would also hold "level".
TEST_F(LayoutBinding, CustomPropertiesOfOneNodeAreNotOfferedToTheNext) {
  CCNodeLoaderLibrary* library = layouttest::testLibrary();
  auto read = [&](const char* json) {
    return static_cast<RecordingTarget*>(keep(layouttest::readBytes(
        layouttest::compile(json), nullptr, CCSize(480, 320), nullptr, nullptr, nullptr, library)));
  };
  RecordingTarget* first = read(R"({"root": {"class": "RecordingTarget", "properties": [
      {"name": "level", "type": "Integer", "value": 3}]}})");
  RecordingTarget* second = read(R"({"root": {"class": "RecordingTarget", "properties": [
      {"name": "kind", "type": "String", "value": "cow"}]}})");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->custom.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> want = {{"kind", "cow"}};
  EXPECT_EQ(second->custom, want);
}

// The root is a RecordingTarget and so is told about itself rather than through the reader's
// listener. The order {0, 0, 2, 0} is post-order: the two grandchildren, then their parent with 2
// children, then the second child.
TEST_F(LayoutBinding, EachNodeIsToldOnceWithItsChildrenPresent) {
  RecordingTarget* listener = RecordingTarget::create();
  CCNode* root = loadWith(R"({"root": {"class": "RecordingTarget", "children": [
      {"class": "CCNode", "children": [{"class": "CCNode"}, {"class": "CCNode"}]},
      {"class": "CCNode"}]}})",
                          nullptr, nullptr, nullptr, listener);
  ASSERT_NE(root, nullptr);
  // The root listens itself: it is told once, with both children; the
  // reader's listener hears the other three nodes, innermost first.
  EXPECT_EQ(static_cast<RecordingTarget*>(root)->loadedChildCounts, std::vector<unsigned int>{2});
  EXPECT_EQ(listener->loadedChildCounts, (std::vector<unsigned int>{0, 0, 2, 0}));
}

// A CCBFile container is replaced by the nested file's root. The container's own position,
// rotation, scale and tag are applied to that root.
TEST_F(LayoutBinding, ANestedFileTakesItsContainersPlace) {
  layouttest::writeFile("panel.ccbi", layouttest::compile(R"({
      "sequences": [{"name": "Wave", "duration": 1}], "autoPlay": "Wave",
      "root": {"class": "CCSprite",
      "properties": [{"name": "visible", "type": "Check", "value": false},
                     {"name": "opacity", "type": "Byte", "value": 10}],
      "extraProperties": [{"name": "anchorPoint", "type": "Point", "value": [0.5, 0.5]}],
      "children": [{"class": "CCNode"}]}})"));
  // The name "panel.ccb" loads the panel.ccbi written above, since nested names always end in
  // .ccbi.
  CCNode* root = load(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
      "properties": [{"name": "position", "type": "Position", "value": [30, 40]},
                     {"name": "rotation", "type": "Degrees", "value": 15},
                     {"name": "scale", "type": "ScaleLock", "value": [2, 3]},
                     {"name": "tag", "type": "Integer", "value": 77},
                     {"name": "ccbFile", "type": "CCBFile", "value": "panel.ccb"}],
      "extraProperties": [{"name": "anchorPoint", "type": "Point", "value": [0, 1]},
                          {"name": "contentSize", "type": "Size", "value": [33, 44]}]}]}})");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->getChildrenCount(), 1u);
  auto* panel = dynamic_cast<CCSprite*>(child(root, 0));
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->getPosition().x, 30);
  EXPECT_FLOAT_EQ(panel->getPosition().y, 40);
  EXPECT_FLOAT_EQ(panel->getRotation(), 15);
  EXPECT_FLOAT_EQ(panel->getScaleX(), 2);
  EXPECT_FLOAT_EQ(panel->getScaleY(), 3);
  EXPECT_EQ(panel->getTag(), 77);
  // The nested file sets visible to false, yet the sprite ends up visible. Its opacity of 10, set
  // only by the nested file, survives.
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->getChildrenCount(), 1u);
  // "anchorPoint" is declared by the nested file and overridden; the later
  // extra entry is applied to the nested root without that check.
  EXPECT_FLOAT_EQ(panel->getAnchorPoint().x, 0);
  EXPECT_FLOAT_EQ(panel->getAnchorPoint().y, 1);
  EXPECT_FLOAT_EQ(panel->getContentSize().width, 33);
  EXPECT_EQ(panel->getOpacity(), 10);
  // Each file's root carries its own timelines.
  auto* outer = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
  auto* inner = dynamic_cast<CCBAnimationManager*>(panel->getUserObject());
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(inner->getRootNode(), panel);
  EXPECT_STREQ(inner->getRunningSequenceName(), "Wave");  // its own auto-play
}

// plain.ccbi sets anchorPoint as a regular property, not in extraProperties. It therefore does not
// count as a declaration, and the container's first extra entry is skipped.
TEST_F(LayoutBinding, TheFirstExtraPropertyNeedsTheNestedFilesDeclaration) {
  layouttest::writeFile("plain.ccbi", layouttest::compile(R"({"root": {"class": "CCSprite",
      "properties": [{"name": "anchorPoint", "type": "Point", "value": [0.25, 0.25]}]}})"));
  CCNode* root = load(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
      "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "plain"}],
      "extraProperties": [{"name": "anchorPoint", "type": "Point", "value": [1, 1]},
                          {"name": "contentSize", "type": "Size", "value": [33, 44]}]}]}})");
  ASSERT_NE(root, nullptr);
  auto* sprite = dynamic_cast<CCSprite*>(child(root, 0));
  ASSERT_NE(sprite, nullptr);
  // Not declared by plain.ccbi: not applied; the next extra entry is.
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.25f);
  EXPECT_FLOAT_EQ(sprite->getContentSize().height, 44);
}

// Whatever the given name, with or without .ccb and with dots inside directory names, the nested
// file read is the .ccbi beside it.
TEST_F(LayoutBinding, NestedFileNamesAlwaysEndInCcbi) {
  struct Case {
    const char* given;
    const char* file;
  };
  const Case cases[] = {{"panel.ccb", "names/panel.ccbi"},
                        {"names/dir/panel", "names/dir/panel.ccbi"},
                        {"names/dir.old/panel", "names/dir.old/panel.ccbi"},
                        {"names/dir.old/panel.ccb", "names/dir.old/panel.ccbi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    layouttest::writeFile(c.file, layouttest::compile(R"({"root": {"class": "CCLayer"}})"));
    // Names without a slash get a "names/" prefix, so every case reads a file under that
    // directory.
    const std::string given = std::string(c.given).find('/') == std::string::npos
                                  ? std::string("names/") + c.given
                                  : std::string(c.given);
    CCNode* root =
        load(std::string(R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
        "properties": [{"name": "ccbFile", "type": "CCBFile", "value": ")") +
             given + R"("}]}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<CCLayer*>(child(root, 0)), nullptr);
  }
  // Only an extension in the last component is removed. The dot in "dir.old" is left alone.
  EXPECT_EQ(CCBReader::deletePathExtension("dir.old/panel"), "dir.old/panel");
  EXPECT_EQ(CCBReader::deletePathExtension("dir/panel.ccb"), "dir/panel");
  // Returns the text after the last slash, or the whole string when there is no slash.
  EXPECT_EQ(CCBReader::lastPathComponent("a/b/c.plist"), "c.plist");
  EXPECT_EQ(CCBReader::lastPathComponent("c.plist"), "c.plist");
}

}  // namespace

namespace {

// In a script-controlled file, outlets and callbacks are collected as names and nodes instead of
// being bound. The auto-play sequence is not started.
TEST_F(LayoutBinding, ScriptControlledFilesCollectBindingsByName) {
  RecordingTarget* owner = RecordingTarget::create();
  const layouttest::Bytes bytes = layouttest::compile(R"({"scriptControlled": true,
    "sequences": [{"name": "Pop", "duration": 1, "callbacks": [
      {"time": 0.5, "name": "onHalf", "target": "root"}]}],
    "autoPlay": "Pop",
    "root": {"class": "RecordingTarget", "controller": "DialogController",
      "member": {"name": "m_root", "target": "root"},
      "properties": [{"name": "level", "type": "Integer", "value": 3}],
      "children": [
        {"class": "CCNode", "member": {"name": "m_icon", "target": "owner"}},
        {"class": "CCMenuItemImage", "properties": [
          {"name": "block", "type": "Block", "value": {"selector": "onTap", "target": "root"}},
          {"name": "block", "type": "Block", "value": {"selector": "onBuy", "target": "owner"}}]}]}})");
  // The reader is built directly so its script-control lists can be queried after the read. Both
  // objects are released at the end.
  CCData* data = new CCData(bytes.data(), bytes.size());
  CCBReader* reader = new CCBReader(layouttest::testLibrary());
  CCNode* root = keep(reader->readNodeGraphFromData(data, owner, CCSize(480, 320)));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(reader->isJSControlled());
  auto* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
  ASSERT_NE(manager, nullptr);
  // The controller name comes from the root's "controller" entry.
  EXPECT_EQ(manager->getDocumentControllerName(), "DialogController");
  EXPECT_EQ(manager->getRunningSequence(), nullptr);  // no auto-play
  // Root-targeted outlets go to the animation manager's document lists: m_root maps to the root.
  // Owner-targeted outlets go to the reader's owner lists: child 0.
  ASSERT_EQ(manager->getDocumentOutletNames()->count(), 1u);
  EXPECT_STREQ(
      static_cast<CCString*>(manager->getDocumentOutletNames()->objectAtIndex(0))->getCString(),
      "m_root");
  EXPECT_EQ(manager->getDocumentOutletNodes()->objectAtIndex(0), root);
  ASSERT_EQ(reader->getOwnerOutletNames()->count(), 1u);
  EXPECT_EQ(reader->getOwnerOutletNodes()->objectAtIndex(0), child(root, 0));
  // The same split applies to callbacks. The root-targeted onTap is held by the manager, and the
  // owner-targeted onBuy by the reader, together with the menu item (child 1).
  EXPECT_STREQ(
      static_cast<CCString*>(manager->getDocumentCallbackNames()->objectAtIndex(0))->getCString(),
      "onTap");
  EXPECT_STREQ(
      static_cast<CCString*>(reader->getOwnerCallbackNames()->objectAtIndex(0))->getCString(),
      "onBuy");
  EXPECT_EQ(reader->getOwnerCallbackNodes()->objectAtIndex(0), child(root, 1));
  // The keyframe callback is kept as a string with a numeric prefix rather than being scheduled on
  // any target.
  ASSERT_EQ(manager->getKeyframeCallbacks()->count(), 1u);
  EXPECT_STREQ(
      static_cast<CCString*>(manager->getKeyframeCallbacks()->objectAtIndex(0))->getCString(),
      "1:onHalf");
  // The only pair recorded is the root with its manager, since there is no nested file here.
  ASSERT_EQ(reader->getNodesWithAnimationManagers()->count(), 1u);
  EXPECT_EQ(reader->getAnimationManagersForNodes()->objectAtIndex(0), manager);
  // Nothing was bound or delivered.
  EXPECT_TRUE(owner->members.empty());
  EXPECT_TRUE(static_cast<RecordingTarget*>(root)->members.empty());
  EXPECT_TRUE(static_cast<RecordingTarget*>(root)->custom.empty());
  reader->release();
  data->release();
}

}  // namespace
