/*
 * Finds the object to search, solves its balance and passes the result to writeAnswer as CSV or
 * text; a failed lookup ends the command with the status that searchableObject set.
 */
#include "cli/SolveCommand.h"

#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/CommandOutput.h"
#include "cli/LoadedObjects.h"
#include "report/SolveText.h"

namespace brevane::cli {

int runSolveCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "solve", "solve", err, &status);
  if (!object) return status;
  const search::BalanceSolution solution = search::solveBalance(object->values());
  // Only the text form needs the object and state file.
  return writeAnswer(parsed,
                     parsed.csv ? report::solveCsv(solution)
                                : report::solveText(*object, solution, givenStateFile(parsed)),
                     err);
}

}  // namespace brevane::cli
