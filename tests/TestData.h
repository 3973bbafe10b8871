// The sample objects and the fixed console texts that the tests and the
// benchmark share. Nothing here needs GoogleTest.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "registry/AppData.h"

namespace brevane::testing {

/// The demo object "demo", as the create dialogue answers kDemoAnswers make
/// it: direction "l", R1 1..11, R2 300000 and 400000, L1 450000 and 451000,
/// L2 1..5001 by 500, volumes 1, 2, 3. Its search accepts four lines.
AppData demoObject();
/// The create dialogue's answers for the demo object, "c" and the name included.
extern const std::string kDemoAnswers;
/// The four lines that the demo object's search accepts.
extern const std::string kDemoLines;

/// The worked example "site": R1 5..15, R2 100000..600000 by 50000, L1
/// 400000..410000 by 1000, L2 2000..7000 by 500. It accepts nothing, no one
/// range moved balances it, and R1 by -3 with L1 by +40,000 does.
AppData siteObject();

/// An object whose search accepts nothing.
AppData nothingAccepted();
/// An object whose search accepts all 1,771,561 combinations.
AppData everythingAccepted();
/// The line that every combination of everythingAccepted() gives.
extern const std::string kEverythingAcceptedLine;
/// The create dialogue's answers for everythingAccepted(), "c" and the name included.
extern const std::string kEverythingAcceptedAnswers;

/// A random name of the kinds users type (blanks, semicolons, carriage
/// returns, header-like text), never with a line feed.
std::string randomName(std::mt19937& random);
/// A random value, often at or next to the ends of the 32-bit range.
int32_t randomValue(std::mt19937& random);
/// R1 and L2 of four kinds (`kind` 0 to 3): near the demo's (where the
/// first condition of the balance holds now and then), large (where it
/// always holds), either sign and the 32-bit ends (where it seldom does), and
/// few values repeated. Never 0.
std::pair<Range, Range> randomDivisors(std::mt19937& random, int kind);
/// A range of values at `edges` (windows' ends) and next to them, and random values.
Range edgesAndRandom(std::mt19937& random, const std::vector<int64_t>& edges);
/// `count` objects whose records differ, in runs that share their values
/// (the alternatives of one site), named by their number and randomName().
std::vector<ObjectValues> objectsInRuns(int count, uint32_t seed);
/// `count` random objects named "random0", ... from `seed`, none with a 0 in
/// R1 or L2 (so each can be searched), of three kinds in turn: small values
/// near the demo's (some combinations pass), values anywhere in the 32-bit
/// range, and small values of either sign (where the tables vary most).
std::vector<AppData> randomSearchableObjects(int count, uint32_t seed);

/// The heading of a search output file.
std::string searchHeading(const std::string& fileName, const std::string& name);
/// The progress display of one whole search.
std::string fullProgress();

/// The create dialogue's prompts, name and direction first; kValuePrompts is
/// their tail, the fifteen number questions.
extern const std::string kCreatePrompts;
extern const std::string kValuePrompts;
/// The view's header and option block for the object on view.
std::string viewHeader(const std::string& name);

/// The banner and main menu, as written before every command prompt.
extern const std::string kMenu;
/// kMenu followed by the command prompt.
extern const std::string kMenuPrompt;

}  // namespace brevane::testing
