#include "Model/TKActivityGarbages.h"

#include "Model/TKModelRows.h"

namespace TillKeep {

// Reads the clearing tool's item id from the debris row; 0 without a row.
int TKActivityGarbages::getInputId() {
  return activityGarbageRow == nullptr ? 0 : TKModelRows::firstInputIdOf(activityGarbageRow);
}

}  // namespace TillKeep
