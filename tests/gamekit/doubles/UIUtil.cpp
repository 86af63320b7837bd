/*
 * Layer-stack and label helpers for tests. Containers come from a tag-to-node map that tests fill,
 * so adding and removing children needs no scene. The label helpers cut or shrink text to fit the
 * box a label already has, and outline white labels.
 */
#include "gamekit/doubles/UIUtil.h"

#include <map>

using namespace engine2d;

namespace {
std::map<int, CCNode*> g_containers;

// Near-white counts as white because every channel must be at least 250: (250,255,255) matches and
// (249,255,255) does not.
bool isWhite(const ccColor3B& c) { return c.r >= 250 && c.g >= 250 && c.b >= 250; }

// The box of a label: its dimensions, the content size where they are 0.
CCSize boxOf(CCLabelTTF* label) {
  CCSize box = label->getDimensions();
  // The small threshold, rather than an exact 0, also sends tiny float dimensions to the content
  // size.
  if (box.width < 0.00001f) box.width = label->getContentSize().width;
  if (box.height < 0.00001f) box.height = label->getContentSize().height;
  return box;
}
}  // namespace

namespace gamekit {
// Null erases the entry, so a later lookup of that tag returns null rather than an old pointer.
void setContainer(int tag, CCNode* node) {
  if (node == nullptr) {
    g_containers.erase(tag);
  } else {
    g_containers[tag] = node;
  }
}
void resetContainers() { g_containers.clear(); }
}  // namespace gamekit

namespace TillKeep {

CCNode* UIUtil::getContainerByTag(int tag) {
  auto it = g_containers.find(tag);
  return it == g_containers.end() ? nullptr : it->second;
}

void UIUtil::addChildToLayer(int containerTag, CCNode* node, int tag, int z) {
  CCNode* container = getContainerByTag(containerTag);
  // Without a registered container the node is not added and nothing is reported.
  if (container == nullptr) return;
  // A child already holding the tag is removed with cleanup first, so repeated adds replace it
  // rather than stack beside it.
  if (container->getChildByTag(tag) != nullptr) container->removeChildByTag(tag, true);
  container->addChild(node, z, tag);
}

void UIUtil::removeChildFromLayer(int containerTag, int childTag) {
  CCNode* container = getContainerByTag(containerTag);
  if (container != nullptr) container->removeChildByTag(childTag, true);
}

void UIUtil::removePopupChildren(bool, bool) {}

void UIUtil::fitLabelText(CCLabelTTF* label, std::string text, bool cut) {
  const CCSize box = boxOf(label);
  // Dimensions are cleared first so the content size gives the text's natural one-line width.
  label->setDimensions(CCSize(0, 0));
  label->setString(text.c_str());
  if (label->getContentSize().width > box.width) {
    if (cut) {
      // Keeps a share of bytes in proportion to the fit: 20 characters measuring 200 in a 100-wide
      // box give n = 10, cut to 7 plus "..."; when n is 3 or less, all n are kept before the
      // "...".
      const size_t n = static_cast<size_t>(text.size() * box.width / label->getContentSize().width);
      label->setString((text.substr(0, n > 3 ? n - 3 : n) + "...").c_str());
    } else {
      // Otherwise the font shrinks one point per step, for at most 10 steps and never to 0: at
      // size 20 the sizes tried are 19 down to 10.
      int size = static_cast<int>(label->getFontSize()) - 1;
      for (int i = 0; i < 10 && label->getContentSize().width >= box.width && size > 0;
           ++i, --size) {
        label->setFontSize(static_cast<float>(size));
      }
    }
  }
  // Cut text gets back the full box; shrunk or already fitting text keeps the box width with a
  // height of 0.
  label->setDimensions(cut ? box : CCSize(box.width, 0));
}

void UIUtil::fitlabelForHeight(CCLabelTTF* label, std::string text) {
  const CCSize box = boxOf(label);
  // Fixing only the width makes the text wrap, so the content height follows the number of lines.
  label->setDimensions(CCSize(box.width, 0));
  label->setString(text.c_str());
  int size = static_cast<int>(label->getFontSize()) - 1;
  // Unlike fitLabelText there is no step limit: the font drops one point at a time until the text
  // fits or the size reaches 1.
  while (label->getContentSize().height > box.height && size > 0) {
    label->setFontSize(static_cast<float>(size--));
  }
  label->setDimensions(box);
}

void UIUtil::embedStroke(CCNode* node, const char*, ccColor3B) {
  if (node == nullptr || node->getChildren() == nullptr) return;
  CCArray* children = node->getChildren();
  // The child count is reread on every pass, and a null child ends the walk.
  for (unsigned int i = 0; i < children->count(); ++i) {
    CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) break;
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(child);
    // Non-label nodes are walked recursively, so labels at any depth are reached, but a label's
    // own children are not visited; the font name and colour arguments are not used.
    if (label == nullptr) {
      embedStroke(child, nullptr, ccBLACK);
    } else if (isWhite(label->getColor())) {
      // Only near-white labels get a black stroke a tenth of the font size wide, 2 for a 20-point
      // font.
      label->enableStroke(ccBLACK, label->getFontSize() / 10.0f, false);
    }
  }
}

void UIUtil::standardLabelTTF(CCLabelTTF* label, const char* fontName, ccColor3B colour) {
  label->setFontName(fontName);
  // This one font forces white text with a black stroke and ignores `colour`; any other font takes
  // the given colour.
  if (std::string(fontName) == "SecOrigBB.ttf") {
    label->setColor(ccWHITE);
    label->enableStroke(ccBLACK, label->getFontSize() / 10.0f, true);
  } else {
    label->setColor(colour);
  }
}

}  // namespace TillKeep
