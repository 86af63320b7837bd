// Developer panel action for the newspaper: the front page always covers the
// left half of page 1 in the game, so the daily deal (which sits under it) has
// no way in. This switch takes the front page off (or puts it back); the next
// newspaper opened from the mailbox building shows the deal on page 1.

#include "Dev/TKDevPanel.h"
#include "View/Dlg/Newspaper/Newspaper.h"

namespace TillKeep {

void addDevPanelNewspaperEntries() {
  TKDevPanel::addEntry("Newspaper", "Front page off/on (shows the daily deal)", [] {
    Newspaper* paper = Newspaper::shared();
    paper->setFrontPageOn(!paper->isFrontPageOn());
  });
}

}  // namespace TillKeep
