// Joining fence and road pieces: the looks chosen from the neighbours, the
// cells between joined pieces handed over and freed, and the tools and
// footprints of joinable pieces.

#include "DecoTestEnv.h"

using TillKeep::TKIsoDecLinkController;
using TillKeep::TKIsoDecoration;
using TillKeep::TKRect;

namespace {

using namespace decotest;

class Links : public DecoTest {
 protected:
  TKIsoDecLinkController* links() { return TKIsoDecLinkController::shared(); }
  TillKeep::TKIsoEntity* owner(int x, int y) { return tile(x, y)->getOwner(); }
  // What putting a piece back into storage does to the joins (the server
  // side is tested with the local game server).
  void putBack(TKIsoDecoration* piece) {
    // The order matters: endRefreshIso(piece, true) first frees the cells the joins handed over,
    // clearTiles frees the piece's own cells, and deleteIsoEntity drops it from the controller's
    // list of its kind. PutBackFreesItsCellsAndUnjoinsTheOthers relies on this: afterwards the
    // list is one shorter and the former partner is back to look 0.
    links()->endRefreshIso(piece, true);
    piece->clearTiles();
    links()->deleteIsoEntity(piece);
    piece->removeFromParentAndCleanup(true);
  }
};

// Pieces stand three cells apart, at x 0, 3 and 6. Each later piece joins towards smaller x and
// takes the two cells between, so b owns x 1 and 2 and c owns x 4 and 5. The first piece has no
// partner at smaller x and keeps look 0.
TEST_F(Links, ThreePiecesInARowAlongX) {
  // Models first (as the world building lists them), looks afterwards.
  TKIsoDecoration* a = place(kFence, 0, 10);
  TKIsoDecoration* b = place(kFence, 3, 10);
  TKIsoDecoration* c = place(kFence, 6, 10);
  EXPECT_EQ(0, a->getLinkSkin());
  EXPECT_EQ(1, b->getLinkSkin());
  EXPECT_EQ(1, c->getLinkSkin());
  EXPECT_EQ(b, owner(2, 10));
  EXPECT_EQ(b, owner(1, 10));
  EXPECT_EQ(c, owner(5, 10));
  EXPECT_EQ(c, owner(4, 10));
  EXPECT_EQ(a, owner(0, 10));
  EXPECT_EQ(nullptr, owner(-1, 10));
  // Joined towards smaller x: drawn as is, footprint widened to the left.
  EXPECT_FLOAT_EQ(1.0f, b->getSprite()->getScaleX());
  TKRect r;
  b->getIsoRect2(r);
  // b's own cell at x 3 plus the two it took gives a footprint from x 1 that is 3 wide and 1 deep;
  // a keeps its single cell.
  EXPECT_EQ("1,10,3,1", rectText(r));
  a->getIsoRect2(r);
  EXPECT_EQ("0,10,1,1", rectText(r));
}

TEST_F(Links, LooksByNeighbours) {
  // Each case places its neighbours first and then the piece at (20, 20). Only a neighbour of the
  // same kind, exactly three cells away towards smaller x or y, changes the look: smaller y gives
  // look 2 drawn mirrored (scaleX -1), and both directions give look 3. A road, a fence four cells
  // away or one towards larger x leaves look 0.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> others;  // fence pieces placed first
    int otherKind;
    int skin;
    float scaleX;
  } cases[] = {
      {"alone", {}, kFence, 0, 1.0f},
      {"towards smaller y, drawn mirrored", {{20, 17}}, kFence, 2, -1.0f},
      {"both ways", {{20, 17}, {17, 20}}, kFence, 3, 1.0f},
      {"another kind three cells away", {{17, 20}}, kRoad, 0, 1.0f},
      {"four cells away", {{16, 20}}, kFence, 0, 1.0f},
      {"towards larger x", {{23, 20}}, kFence, 0, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TKIsoDecoration*> placed;
    for (const auto& p : c.others) placed.push_back(place(c.otherKind, p.first, p.second));
    TKIsoDecoration* piece = place(kFence, 20, 20);
    EXPECT_EQ(c.skin, piece->getLinkSkin());
    EXPECT_FLOAT_EQ(c.scaleX, piece->getSprite()->getScaleX());
    for (TKIsoDecoration* v : placed) putBack(v);
    putBack(piece);
    // Empties the player's entity list and the stage holder, so the next case starts with no
    // pieces left from this one.
    me()->entityList->removeAllObjects();
    holder->removeAllChildrenWithCleanup(true);
  }
}

// Roads join like fences: a partner three cells towards smaller y gives look 2, and the later road
// takes the cells at y 31 and 32.
TEST_F(Links, ARoadJoinsARoad) {
  place(kRoad, 30, 30);
  TKIsoDecoration* second = place(kRoad, 30, 33);
  EXPECT_EQ(2, second->getLinkSkin());
  EXPECT_EQ(second, owner(30, 31));
  EXPECT_EQ(second, owner(30, 32));
}

// The fences at x 9 and 12 leave cells 10 and 11 between them; the letter box on 11 blocks the
// join, so the piece keeps look 0 and doesn't take cell 10.
TEST_F(Links, AnObjectBetweenPreventsTheJoin) {
  // A plain decoration stands on one of the two cells between.
  place(kLetterBox, 11, 40);
  place(kFence, 9, 40);
  TKIsoDecoration* piece = place(kFence, 12, 40);
  EXPECT_EQ(0, piece->getLinkSkin());
  EXPECT_NE(piece, owner(10, 40));
}

TEST_F(Links, LiftingFreesTheCellsOfTheKindAndDroppingTakesThemBack) {
  TKIsoDecoration* a = place(kFence, 0, 50);
  TKIsoDecoration* b = place(kFence, 3, 50);
  TKIsoDecoration* c = place(kFence, 3, 53);
  ASSERT_EQ(b, owner(1, 50));
  ASSERT_EQ(c, owner(3, 52));
  (void)a;
  // Lifting b frees the cells of its kind on both sides: the two it took from a, and also the two
  // c took when it joined towards b.
  links()->endRefreshIso(b, true);
  for (auto cell : {std::make_pair(1, 50), {2, 50}, {3, 51}, {3, 52}}) {
    EXPECT_EQ(nullptr, owner(cell.first, cell.second)) << cell.first << "," << cell.second;
  }
  // Dropping b back re-reads its look, then endRefreshIso(b, false) hands all four cells out again
  // to the same pieces.
  links()->refreshIsoDec(b);
  links()->endRefreshIso(b, false);
  EXPECT_EQ(b, owner(1, 50));
  EXPECT_EQ(b, owner(2, 50));
  EXPECT_EQ(c, owner(3, 51));
  EXPECT_EQ(c, owner(3, 52));
}

// While b is lifted, a cell held by an object of a plain kind, placed far away, still blocks the
// join. Freeing the cell and refreshing restores look 1.
TEST_F(Links, DuringAMoveACellHeldByAnyOtherObjectPreventsTheJoin) {
  place(kFence, 0, 60);
  TKIsoDecoration* b = place(kFence, 3, 60);
  ASSERT_EQ(1, b->getLinkSkin());
  links()->endRefreshIso(b, true);
  TKIsoDecoration* box = place(kLetterBox, 30, 60);
  tile(1, 60)->setOwner(box);
  links()->refreshIsoDec(b);
  EXPECT_EQ(0, b->getLinkSkin());
  tile(1, 60)->setOwner(nullptr);
  links()->refreshIsoDec(b);
  EXPECT_EQ(1, b->getLinkSkin());
}

// A hidden piece is not re-looked: with its partner's cell cleared, the refresh leaves look 1.
// Ending the move still hands it the cells between once the partner is back.
TEST_F(Links, AnInvisiblePieceKeepsItsLookButGetsItsCells) {
  place(kFence, 0, 70);
  TKIsoDecoration* b = place(kFence, 3, 70);
  links()->endRefreshIso(b, true);
  b->setVisible(false);
  // The partner goes: the culled piece is not re-looked...
  TKIsoDecoration* partner = dynamic_cast<TKIsoDecoration*>(owner(0, 70));
  ASSERT_NE(nullptr, partner);
  tile(0, 70)->setOwner(nullptr);
  links()->refreshIsoDec(b);
  EXPECT_EQ(1, b->getLinkSkin());
  // ...and with the partner back, its cells are handed to it all the same.
  tile(0, 70)->setOwner(partner);
  links()->endRefreshIso(b, false);
  EXPECT_EQ(b, owner(1, 70));
  EXPECT_EQ(b, owner(2, 70));
}

TEST_F(Links, PutBackFreesItsCellsAndUnjoinsTheOthers) {
  TKIsoDecoration* a = place(kFence, 0, 80);
  TKIsoDecoration* b = place(kFence, 3, 80);
  // The controller keeps one list for each joinable kind; stop() drops them, so the lookup then
  // gives null.
  ASSERT_EQ(2u, links()->getLinkDecorations(kFence)->count());
  putBack(a);
  EXPECT_EQ(1u, links()->getLinkDecorations(kFence)->count());
  EXPECT_EQ(0, b->getLinkSkin());
  EXPECT_EQ(nullptr, owner(0, 80));
  EXPECT_EQ(nullptr, owner(1, 80));
  EXPECT_EQ(nullptr, owner(2, 80));
  EXPECT_EQ(b, owner(3, 80));
  links()->stop();
  EXPECT_EQ(nullptr, links()->getLinkDecorations(kFence));
}

// currentActionTools gives two arrays: the first is a flat list of name and kind pairs, the second
// is empty here. A fence offers only recover (13), a letter box adds refresh (11) before it, and
// the winnower offers only refresh.
TEST_F(Links, ToolsOfJoinablePlainAndWinnower) {
  struct Case {
    int itemId;
    std::vector<std::pair<std::string, int>> tools;
  } cases[] = {{kFence, {{"dec_recover", 13}}},
               {kLetterBox, {{"refreshBtn", 11}, {"dec_recover", 13}}},
               {TKIsoDecoration::kWinnower, {{"refreshBtn", 11}}}};
  for (const auto& c : cases) {
    // The view gets a model at (5, 90) but no skin, and it is disposed after each case.
    TKIsoDecoration* view = TKIsoDecoration::create();
    view->initData(decorationModel(c.itemId, 5, 90));
    engine2d::CCArray* all = view->currentActionTools();
    ASSERT_EQ(2u, all->count());
    auto* tools = dynamic_cast<engine2d::CCArray*>(all->objectAtIndex(0));
    EXPECT_EQ(0u, dynamic_cast<engine2d::CCArray*>(all->objectAtIndex(1))->count());
    // A flat list of pairs, as the tap menu reads it.
    ASSERT_EQ(2 * c.tools.size(), tools->count()) << c.itemId;
    for (unsigned int i = 0; i < c.tools.size(); ++i) {
      auto* name = dynamic_cast<engine2d::CCString*>(tools->objectAtIndex(2 * i));
      auto* kind = dynamic_cast<engine2d::CCInteger*>(tools->objectAtIndex(2 * i + 1));
      ASSERT_TRUE(name != nullptr && kind != nullptr) << c.itemId << " pair " << i;
      EXPECT_STREQ(c.tools[i].first.c_str(), name->getCString());
      EXPECT_EQ(c.tools[i].second, kind->getValue());
    }
    view->dispose();
  }
}

}  // namespace
