#pragma once
// Counts how often the zoo animals are called home: a zoo-animal house on
// the game's stage and one zoo animal of it in the animal manager, whose
// call-home counter rises by one for every call. Gone with the object.
//
//   gamekit::ZooCallProbe zoo;
//   ... code that may call the animals home ...
//   EXPECT_EQ(zoo.calls(), 1);

namespace TillKeep {
class TKIsoNewAnimalHouse;
class TKIsoPet;
}  // namespace TillKeep

namespace gamekit {

class ZooCallProbe {
 public:
  ZooCallProbe();
  ~ZooCallProbe();
  ZooCallProbe(const ZooCallProbe&) = delete;
  ZooCallProbe& operator=(const ZooCallProbe&) = delete;

  /// Calls home since the probe was made.
  int calls() const;

 private:
  TillKeep::TKIsoNewAnimalHouse* house_ = nullptr;
  TillKeep::TKIsoPet* animal_ = nullptr;
};

}  // namespace gamekit
