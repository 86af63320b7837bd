/*
 * Resolves the animal row through TKModelRows and takes itemId from the row itself rather than
 * from the argument.
 */
#include "Model/TKPastureAnimal.h"

#include "Model/TKModelRows.h"

namespace TillKeep {

void TKPastureAnimal::setanimalItem(int id) {
  animalRow = TKModelRows::animal(id);
  if (animalRow != nullptr) {
    itemId = TKModelRows::idOf(animalRow);
  }
}

}  // namespace TillKeep
