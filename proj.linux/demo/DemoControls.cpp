// GUI controls: a scrolling table of 1,000 rows (drag it, or turn the mouse
// wheel over it; a tap on a row names it below the edit box) and an edit box
// to type into (click it, type, Return ends the input).

#include <string>

#include "DemoRegistry.h"
#include "extensions.h"

// Brings the engine's cocos-style classes into scope unqualified.
USING_NS_CC;
using namespace engine2d::extension;

namespace {

const int kRows = 1000;
const CCSize kRowSize(200, 36);

// One row: a coloured strip with its number.
class RowCell : public CCTableViewCell {
 public:
  static RowCell* create() {
    RowCell* cell = new RowCell();
    cell->init();
    // The strip is 2 points shorter than the row, leaving a dark gap between rows.
    cell->m_strip = CCLayerColor::create(ccc4(0, 0, 0, 255), kRowSize.width, kRowSize.height - 2);
    cell->addChild(cell->m_strip);
    cell->m_label = CCLabelTTF::create("", "Helvetica", 18);
    cell->m_label->setAnchorPoint(CCPoint(0, 0.5f));
    cell->m_label->setPosition(CCPoint(12, kRowSize.height / 2));
    cell->addChild(cell->m_label);
    cell->autorelease();
    return cell;
  }
  // Even rows use shade 70, giving (70,90,110); odd rows use shade 55, giving (55,75,95). A lit
  // row is amber. The label is 1-based, so idx 0 reads "Row 1".
  void show(unsigned int idx, bool lit) {
    const GLubyte shade = idx % 2 == 0 ? 70 : 55;
    m_strip->setColor(lit ? ccc3(200, 150, 60) : ccc3(shade, shade + 20, shade + 40));
    m_label->setString(("Row " + std::to_string(idx + 1)).c_str());
  }

 private:
  CCLayerColor* m_strip = nullptr;
  CCLabelTTF* m_label = nullptr;
};

// Serves as the table's data source and delegate and as the edit box's delegate; every callback
// writes its feedback into the one status label.
class ControlsDemo : public CCLayerColor,
                     public CCTableViewDataSource,
                     public CCTableViewDelegate,
                     public CCEditBoxDelegate {
 public:
  // build() runs only after initWithColor succeeds. On any failure the object is deleted directly
  // because it was never autoreleased.
  static ControlsDemo* create() {
    ControlsDemo* layer = new ControlsDemo();
    if (layer->initWithColor(ccc4(25, 30, 40, 255)) && layer->build()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  // --- table ---
  CCSize cellSizeForTable(CCTableView*) override { return kRowSize; }
  // dequeueCell hands back a cell scrolled out of view. The cast holds because this table only
  // ever gets RowCells from here, and show() repaints the cell unlit because a reused cell may
  // still carry a highlight.
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    RowCell* cell = static_cast<RowCell*>(table->dequeueCell());
    if (cell == nullptr) {
      cell = RowCell::create();
    }
    cell->show(idx, false);
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return kRows; }
  void scrollViewDidScroll(CCScrollView*) override {}
  void scrollViewDidZoom(CCScrollView*) override {}
  void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override {
    static_cast<RowCell*>(cell)->show(cell->getIdx(), true);
  }
  void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override {
    static_cast<RowCell*>(cell)->show(cell->getIdx(), false);
  }
  // getIdx() is 0-based, so adding 1 matches the row label.
  void tableCellTouched(CCTableView*, CCTableViewCell* cell) override {
    m_status->setString(("Tapped row " + std::to_string(cell->getIdx() + 1)).c_str());
  }

  // --- edit box ---
  void editBoxTextChanged(CCEditBox*, const std::string& text) override {
    m_status->setString(("Typing: " + text).c_str());
  }
  // Fires when Return ends the input and greets whatever text the box holds.
  void editBoxReturn(CCEditBox* box) override {
    m_status->setString((std::string("Hello, ") + box->getText() + "!").c_str());
  }

 private:
  // The table is one row wide and window height minus 40 tall, placed at (20,20), leaving 20
  // points above and below. The controls column starts at right = 20 + 200 + 30 = 250; on a
  // 960-point-wide window its width is 960 - 250 - 20 = 690.
  bool build() {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();

    CCTableView* table = new CCTableView();
    table->initWithViewSize(CCSize(kRowSize.width, size.height - 40), nullptr);
    table->autorelease();
    table->setDataSource(this);
    table->setDelegate(this);
    table->setDirection(kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->setPosition(CCPoint(20, 20));
    addChild(table);
    table->reloadData();

    const float right = 20 + kRowSize.width + 30;
    const float width = size.width - right - 20;
    CCLabelTTF* caption = CCLabelTTF::create("Your farm's name:", "Helvetica", 18);
    caption->setAnchorPoint(CCPoint(0, 0.5f));
    caption->setPosition(CCPoint(right, size.height - 40));
    addChild(caption);

    // The two backgrounds are the normal and the pressed look. If the box cannot be made, build()
    // fails and create() returns null.
    CCEditBox* box = CCEditBox::create(CCSize(width, 44), background(ccc3(240, 240, 235)),
                                       background(ccc3(255, 250, 220)));
    if (box == nullptr) {
      return false;
    }
    box->setFontName("Helvetica");
    box->setFontSize(22);
    box->setFontColor(ccc3(30, 30, 30));
    box->setPlaceHolder("Sunny Acres");
    // Input is capped at 20 characters.
    box->setMaxLength(20);
    box->setReturnType(kKeyboardReturnTypeDone);
    box->setDelegate(this);
    box->setPosition(CCPoint(right + width / 2, size.height - 85));
    addChild(box);

    m_status = CCLabelTTF::create("Tap a row or type a name", "Helvetica", 14);
    m_status->setAnchorPoint(CCPoint(0, 0.5f));
    m_status->setPosition(CCPoint(right, size.height - 140));
    addChild(m_status);
    return true;
  }

  // A nine-slice background of one colour with a darker one-point border.
  static CCScale9Sprite* background(const ccColor3B& fill) {
    // A 6x6 RGBA texture with a one-pixel (90,110,90) border. Alias filtering keeps the border
    // edge sharp instead of blending it into the fill.
    unsigned char pixels[6 * 6 * 4];
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool edge = x == 0 || y == 0 || x == 5 || y == 5;
        unsigned char* p = &pixels[(y * 6 + x) * 4];
        p[0] = edge ? 90 : fill.r;
        p[1] = edge ? 110 : fill.g;
        p[2] = edge ? 90 : fill.b;
        p[3] = 255;
      }
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 6, 6, CCSize(6, 6));
    texture->setAliasTexParameters();
    texture->autorelease();
    // The inset rect (2,2,2,2) marks the middle 2x2 pixels as the stretchable part, so the border
    // and its adjoining fill pixel keep their size at any box size.
    return CCScale9Sprite::createWithSpriteFrame(
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 6, 6)), CCRect(2, 2, 2, 2));
  }

  CCLabelTTF* m_status = nullptr;
};

// Returns null when the demo layer cannot be built.
CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene) {
    ControlsDemo* demo = ControlsDemo::create();
    if (demo == nullptr) {
      return nullptr;
    }
    scene->addChild(demo);
  }
  return scene;
}

// Registers makeScene under the name "Controls" during static initialization.
demo::Registration reg("Controls", &makeScene);

}  // namespace
