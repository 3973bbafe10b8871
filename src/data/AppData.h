#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace brevane {

namespace search {
/// What a search accepted; the search defines and fills it.
struct SearchSummary;
}  // namespace search

/// What setData fills: one of the four ranges, or the three volumes.
enum FillIndicator : int {
  kR1 = 1,
  kR2 = 2,
  kL1 = 3,
  kL2 = 4,
  kVolumes = 5,
};

// AppData is one named data object: the downdrift direction ("r" or "l"), four
// ranges of eleven values (R1, R2, L1, L2), three volume figures and the three
// scratch results that the budget search leaves behind.
//
// It is a plain value: copying copies every field. The registry keeps objects
// by value and reaches them by name; nothing here prints or touches a file
// except calculate, which writes the search's output file and progress.
//
//   AppData pier("pier");
//   pier.setDirection("l");
//   pier.setData(kR1, 100, 1100, 100);   // R1 = 100, 200, ..., 1100
//   pier.setData(kVolumes, left, right, gross);  // V3 = left, V1 = right, V2 = gross
class AppData {
 public:
  static constexpr int kSlots = 11;
  using Range = std::array<int32_t, kSlots>;

  /// An object with an empty name, direction "r" and every number 0.
  AppData() = default;
  /// As the default object, named `n`.
  explicit AppData(std::string n);

  /// A copy of the name.
  std::string getName() const { return name; }
  /// Renames the object; any text is accepted.
  void setName(std::string s) { name = std::move(s); }

  /// The value table: a header line and eleven rows "R1 ; R2 ; L1 ; L2".
  std::string printData() const;
  /// The most bytes that the value table takes.
  static constexpr size_t kLongestTable = 35 + kSlots * (4 * 11 + 3 * 3 + 1);
  /// Writes the value table to `out`, which has room for kLongestTable
  /// bytes; answers the end of what it wrote.
  char* formatTable(char* out) const;
  /// The number of slots in every range: 11.
  int getLen() const { return kSlots; }
  /// The writable storage of one range: kR1, kR2, kL1, kL2; anything else L1.
  int32_t* getData(int i);

  /// kR1 to kL2 fill that range from min by interval while the value does not
  /// exceed max, at most 11 values. kVolumes stores the volumes: min goes to
  /// deltaV3, max to deltaV1 and interval to deltaV2. Answers 1, or -1 for any
  /// other indicator (nothing changes then).
  int setData(int indicator, int32_t min, int32_t max, int32_t interval);

  /// Store eleven values into one range.
  void setR1(const int32_t* a);
  void setR2(const int32_t* a);
  void setL1(const int32_t* a);
  void setL2(const int32_t* a);

  /// Accepts exactly "r" or "l" and answers 1; anything else answers 0 and
  /// leaves the direction as it was.
  int setDirection(std::string_view dir);

  // Defined in state/RecordBlock.cpp, beside the rest of the saved-state file.

  /// The object's record block in the saved-state file (19 lines).
  std::string printInfo() const;

  // Defined in search/BudgetSearch.cpp, beside the search loops.

  /// True when no slot of R1 and no slot of L2 holds 0: the search's divisors.
  bool canCalculate() const;
  /// Runs the budget search, writing accepted lines to `fileName` ("app.csv"
  /// when empty) and the progress display to `progress`, and what it accepted
  /// to `summary` when given. Answers 1, or search::kOutputFileFailed (with
  /// no search run when the file did not open).
  int calculate(std::string fileName, std::ostream& progress,
                search::SearchSummary* summary = nullptr);

  // Read access for the registry's callers and the tests.
  /// The direction as text: "r" or "l".
  const std::string& getDirection() const;
  int32_t getDeltaV1() const { return deltaV1; }
  int32_t getDeltaV2() const { return deltaV2; }
  int32_t getDeltaV3() const { return deltaV3; }
  int32_t getP1() const { return p1; }
  int32_t getP2() const { return p2; }
  int32_t getDvchk() const { return dvchk; }
  const Range& getR1() const { return R1; }
  const Range& getR2() const { return R2; }
  const Range& getL1() const { return L1; }
  const Range& getL2() const { return L2; }

  bool operator==(const AppData&) const = default;

 private:
  static void storeRange(Range& range, const int32_t* a);

  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t dvchk = 0;
  int32_t deltaV1 = 0;
  int32_t deltaV2 = 0;
  int32_t deltaV3 = 0;
  std::string name;
  // The direction's one letter, 'r' or 'l': a text field would add 31 bytes
  // to every object, a ninth of a registry's memory.
  char direction = 'r';
  Range R1{};
  Range R2{};
  Range L1{};
  Range L2{};
};

}  // namespace brevane
