#include "cli/ChangeCommands.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CommandOutput.h"
#include "data/NameRule.h"
#include "data/TextRules.h"
#include "platform/System.h"
#include "registry/Notes.h"
#include "registry/Session.h"
#include "report/ChangeText.h"
#include "search/BudgetSearch.h"
#include "search/SearchReport.h"

namespace brevane::cli {

namespace {

// The ranges --range names, or all four in order; nullopt, with the usage
// error written, for a word that names none.
std::optional<std::vector<RangeId>> rangesOf(const Arguments& parsed, std::ostream& err) {
  if (!parsed.range)
    return std::vector<RangeId>{RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};
  for (const RangeInfo& range : kRanges) {
    std::string lower(range.label);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (*parsed.range == lower || *parsed.range == range.label) {
      return std::vector<RangeId>{range.id};
    }
  }
  usageError(err, "--range takes r1, r2, l1 or l2, not '" + visibleText(*parsed.range) + "'");
  return std::nullopt;
}

// The integer `text` holds, whole; nullopt when it holds anything else.
std::optional<int64_t> wholeInteger(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] =
      std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

int runSweepCommandLine(std::span<const std::string_view> args, std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "socrkb", 1, err);
  if (!parsed) return kUsageError;
  const std::optional<std::vector<RangeId>> ranges = rangesOf(*parsed, err);
  if (!ranges) return kUsageError;
  int steps = 10;
  if (parsed->steps) {
    const std::optional<int64_t> given = wholeInteger(*parsed->steps);
    if (!given || *given < 1 || *given > 1000) {
      return usageError(err, "--steps takes a whole number from 1 to 1000, not '" +
                                 visibleText(*parsed->steps) + "'");
    }
    steps = static_cast<int>(*given);
  }
  std::optional<int64_t> by;
  if (parsed->by) {
    by = wholeInteger(*parsed->by);
    if (!by || *by == 0 || *by < INT32_MIN || *by > INT32_MAX) {
      return usageError(err, "--by takes a whole 32-bit number other than 0, not '" +
                                 visibleText(*parsed->by) + "'");
    }
  }
  int status = 0;
  const std::optional<AppData> object = searchableObject(*parsed, "sweep", "sweep", err, &status);
  if (!object) return status;
  std::vector<report::RangeSweep> sweeps;
  for (RangeId range : *ranges) {
    const int64_t step = by ? *by : search::rangeStep(object->values().range(range));
    if (step == 0) {
      return usageError(
          err, std::string(labelOf(range)) + "'s step (slot 1 less slot 0) is 0: give --by");
    }
    sweeps.push_back({range, step, search::sweepRange(object->values(), range, step, steps)});
  }
  CommandOutput output;
  if (!output.open(parsed->output.value_or("-"), parsed->stateFile, err)) return kFailed;
  output.file().append(parsed->csv ? report::sweepCsv(sweeps) : report::sweepText(*object, sweeps));
  return output.close(err) ? 0 : kFailed;
}

namespace {

// Writes nearest's answer for `object` over `ranges` to `output`, opened.
bool writeNearest(const Arguments& parsed, const AppData& object,
                  const std::vector<RangeId>& ranges, CommandOutput& output, std::ostream& err) {
  const uint64_t accepted =
      search::acceptedCount(object.values(), search::fastestKernel()).value_or(0);
  std::vector<report::RangeNearest> answers;
  for (RangeId range : ranges) {
    answers.push_back({range, search::nearestShift(object.values(), range, search::kNearestSteps,
                                                   search::ShiftTest::kClosedForm, accepted)});
  }
  output.file().append(parsed.csv ? report::nearestCsv(answers)
                                  : report::nearestText(object, accepted, answers));
  return output.close(err);
}

// nearest --into: under the folder's lock from the one read to the write,
// the object is checked, its copy made and saved, and the answer written,
// all from that read. The output is opened before the save, so that one
// that cannot be written changes nothing.
int saveNearerCopy(const Arguments& parsed, RangeId range, std::ostream& err) {
  const std::string& file = parsed.stateFile;
  const std::string& name = parsed.words.front();
  const std::string& into = *parsed.into;
  const std::string shownFile = visibleText(file);
  Controler registry;
  Session session(registry, file);
  session.sayWhileWaiting(commandLineWaitNotice(err));
  if (const Status held = session.hold(); !held.ok()) {
    err << "brevane: cannot lock " << shownFile << ": " << errorText(held.error()) << "\n";
    return kFailed;
  }
  if (const Status loaded = session.load(); !loaded.ok()) {
    sayCannotLoad(file, loaded, err);
    return kFailed;
  }
  const int slot = registry.slotOf(name);
  if (slot < 0) {
    std::vector<std::string> names;
    for (int n = 0; n < registry.getCount(); ++n) names.push_back(registry.copyOf(n).getName());
    err << "brevane: no object named " << nameText(name) << " in " << shownFile
        << didYouMean(name, names) << "\n";
    return kFailed;
  }
  const AppData object = registry.copyOf(slot);
  if (!object.canCalculate()) {
    err << "brevane: cannot search " << nameText(name)
        << ": R1 and L2 must hold no 0 (division by zero)\n";
    return kFailed;
  }
  if (registry.slotOf(into) >= 0) {
    err << "brevane: an object named " << nameText(into) << " exists in " << shownFile << "\n";
    return kFailed;
  }
  const search::NearestShift nearest = search::nearestShift(object.values(), range);
  if (nearest.kind == search::NearestShift::kNone) {
    err << "brevane: no shift of " << labelOf(range) << " balances " << nameText(name) << ": "
        << nearest.why << "\n";
    return kFailed;
  }
  CommandOutput output;
  if (!output.open(parsed.output.value_or("-"), file, err)) return kFailed;
  const int64_t shift = nearest.kind == search::NearestShift::kNearest ? nearest.low : 0;
  ObjectValues moved = *search::shiftedObject(object.values(), range, shift);
  moved.name = into;
  registry.addData(moved);
  if (const Status saved = session.save(); !saved.ok()) {
    err << "brevane: could not write " << shownFile << ": " << saved.reason() << "\n";
    return kFailed;
  }
  session.release();
  err << "brevane: saved " << nameText(into) << ", " << nameText(name) << " with " << labelOf(range)
      << " moved by " << search::signedText(shift) << " ("
      << objectCount(static_cast<size_t>(registry.getCount())) << " in " << shownFile << ")";
  const std::string zeros = report::movedZerosText(object.values().range(range), range, shift);
  err << (zeros.empty() ? "" : ": " + zeros) << "\n";
  return writeNearest(parsed, object, {range}, output, err) ? 0 : kFailed;
}

}  // namespace

int runNearestCommandLine(std::span<const std::string_view> args, std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "socrij", 1, err);
  if (!parsed) return kUsageError;
  const std::optional<std::vector<RangeId>> ranges = rangesOf(*parsed, err);
  if (!ranges) return kUsageError;
  if (parsed->into && !parsed->range) return usageError(err, "--into needs --range");
  if (parsed->into) {
    if (!isAcceptedName(*parsed->into)) return usageError(err, kNameRule);
    if (parsed->words.empty()) return usageError(err, "nearest needs the name of an object");
    return saveNearerCopy(*parsed, ranges->front(), err);
  }
  int status = 0;
  const std::optional<AppData> object =
      searchableObject(*parsed, "nearest", "search", err, &status);
  if (!object) return status;
  CommandOutput output;
  if (!output.open(parsed->output.value_or("-"), parsed->stateFile, err)) return kFailed;
  return writeNearest(*parsed, *object, *ranges, output, err) ? 0 : kFailed;
}

}  // namespace brevane::cli
