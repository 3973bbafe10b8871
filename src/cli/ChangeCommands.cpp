#include "cli/ChangeCommands.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CommandOutput.h"
#include "cli/LoadedObjects.h"
#include "cli/StateChange.h"
#include "data/NameRule.h"
#include "data/NumberText.h"
#include "data/TextRules.h"
#include "platform/System.h"
#include "registry/Session.h"
#include "report/ChangeText.h"
#include "report/Notes.h"
#include "report/PairText.h"
#include "search/BudgetSearch.h"
#include "search/PairShifts.h"

namespace brevane::cli {

namespace {

// The range `word` names ("l1" or "L1"), or nullopt.
std::optional<RangeId> rangeNamed(std::string_view word) {
  for (const RangeInfo& range : kRanges) {
    std::string lower(range.label);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == lower || word == range.label) return range.id;
  }
  return std::nullopt;
}

// The ranges --range names, or all four in order; nullopt, with the usage
// error written, for a word that names none.
std::optional<std::vector<RangeId>> rangesOf(const Arguments& parsed, std::ostream& err) {
  if (!parsed.range)
    return std::vector<RangeId>{RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};
  if (const std::optional<RangeId> range = rangeNamed(*parsed.range)) {
    return std::vector<RangeId>{*range};
  }
  usageError(err, "--range takes r1, r2, l1 or l2, not '" + visibleText(*parsed.range) + "'");
  return std::nullopt;
}

// The two different ranges --ranges names ("r1,l1"); nullopt, with the usage
// error written, otherwise.
std::optional<std::pair<RangeId, RangeId>> pairOf(const std::string& text, std::ostream& err) {
  const size_t comma = text.find(',');
  if (comma != std::string::npos) {
    const std::optional<RangeId> a = rangeNamed(std::string_view(text).substr(0, comma));
    const std::optional<RangeId> b = rangeNamed(std::string_view(text).substr(comma + 1));
    if (a && b && *a != *b) return std::pair{*a, *b};
  }
  usageError(err, "--ranges takes two different ranges of r1, r2, l1 and l2, as r1,l1, not '" +
                      visibleText(text) + "'");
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

// The steps --steps gives, from 1 to `most`, or `fallback` when not given;
// nullopt, with the usage error written, for anything else.
std::optional<int> stepsOf(const Arguments& parsed, int fallback, int most, std::ostream& err) {
  if (!parsed.steps) return fallback;
  const std::optional<int64_t> given = wholeInteger(*parsed.steps);
  if (!given || *given < 1 || *given > most) {
    usageError(err, "--steps takes a whole number from 1 to " + std::to_string(most) + ", not '" +
                        visibleText(*parsed.steps) + "'");
    return std::nullopt;
  }
  return static_cast<int>(*given);
}

// A step --by may give: a whole 32-bit number other than 0.
std::optional<int64_t> stepOf(const std::string& text) {
  const std::optional<int64_t> step = wholeInteger(text);
  if (!step || *step == 0 || *step < INT32_MIN || *step > INT32_MAX) return std::nullopt;
  return step;
}

// The two ranges of --ranges with their steps: --by N,M's, or each range's
// own; nullopt, with the usage error written, when they cannot be had.
std::optional<std::pair<search::PairRange, search::PairRange>> pairRanges(const Arguments& parsed,
                                                                          const AppData& object,
                                                                          std::ostream& err) {
  const std::optional<std::pair<RangeId, RangeId>> pair = pairOf(*parsed.ranges, err);
  if (!pair) return std::nullopt;
  search::PairRange a{pair->first, 0}, b{pair->second, 0};
  if (parsed.by) {
    const size_t comma = parsed.by->find(',');
    const std::optional<int64_t> byA =
        comma == std::string::npos ? std::nullopt : stepOf(parsed.by->substr(0, comma));
    const std::optional<int64_t> byB =
        comma == std::string::npos ? std::nullopt : stepOf(parsed.by->substr(comma + 1));
    if (!byA || !byB) {
      usageError(err,
                 "--by with --ranges takes two whole 32-bit numbers other than 0, as "
                 "1,1000, not '" +
                     visibleText(*parsed.by) + "'");
      return std::nullopt;
    }
    a.step = *byA;
    b.step = *byB;
    return std::pair{a, b};
  }
  for (search::PairRange* range : {&a, &b}) {
    range->step = search::rangeStep(object.values().range(range->range));
    if (range->step == 0) {
      usageError(
          err, std::string(labelOf(range->range)) + "'s step (slot 1 less slot 0) is 0: give --by");
      return std::nullopt;
    }
  }
  return std::pair{a, b};
}

// sweep --ranges: the map of two ranges moved at once.
int sweepPairCommandLine(const Arguments& parsed, std::ostream& err) {
  if (parsed.range) return usageError(err, "--range and --ranges cannot both be given");
  if (!pairOf(*parsed.ranges, err)) return kUsageError;
  const std::optional<int> steps = stepsOf(parsed, 10, 100, err);
  if (!steps) return kUsageError;
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "sweep", "sweep", err, &status);
  if (!object) return status;
  const auto pair = pairRanges(parsed, *object, err);
  if (!pair) return kUsageError;
  const auto [a, b] = *pair;
  const std::vector<search::PairRow> rows = search::sweepPair(object->values(), a, b, *steps);
  return writeAnswer(parsed,
                     parsed.csv ? report::pairSweepCsv(a, b, rows)
                                : report::pairSweepText(*object, a, b, *steps, rows),
                     err);
}

}  // namespace

int runSweepCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  if (parsed.ranges) return sweepPairCommandLine(parsed, err);
  const std::optional<std::vector<RangeId>> ranges = rangesOf(parsed, err);
  if (!ranges) return kUsageError;
  const std::optional<int> givenSteps = stepsOf(parsed, 10, 1000, err);
  if (!givenSteps) return kUsageError;
  const int steps = *givenSteps;
  std::optional<int64_t> by;
  if (parsed.by) {
    by = stepOf(*parsed.by);
    if (!by) {
      return usageError(err, "--by takes a whole 32-bit number other than 0, not '" +
                                 visibleText(*parsed.by) + "'");
    }
  }
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "sweep", "sweep", err, &status);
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
  return writeAnswer(
      parsed, parsed.csv ? report::sweepCsv(sweeps) : report::sweepText(*object, sweeps), err);
}

namespace {

// nearest's answer for `object` over `ranges`.
std::string nearestAnswer(const Arguments& parsed, const AppData& object,
                          const std::vector<RangeId>& ranges) {
  const uint64_t accepted = search::acceptedCount(object.values()).value_or(0);
  std::vector<report::RangeNearest> answers;
  for (RangeId range : ranges) {
    answers.push_back({range, search::nearestShift(object.values(), range, search::kNearestSteps,
                                                   search::ShiftTest::kClosedForm, accepted)});
  }
  if (parsed.csv) return report::nearestCsv(answers);
  std::string text = report::nearestText(object, accepted, answers);
  // Of all four ranges, none alone: the best pair of two.
  const bool noneBalances =
      std::all_of(answers.begin(), answers.end(), [](const report::RangeNearest& answer) {
        return answer.shift.kind == search::NearestShift::kNone;
      });
  if (!parsed.range && noneBalances)
    text += report::pairAdvice(object, givenStateFile(parsed)) + "\n";
  return text;
}

// What nearest --into saves: the object's values moved, what the message
// after "with" says of the move ("L1 moved by -16,291") and what it says
// after the count of objects (where slots that held 0 went); or nullopt,
// with the failure written.
struct NearerCopy {
  ObjectValues moved;
  std::string said;
  std::string after;
};
using MoveToBalance = std::function<std::optional<NearerCopy>(const AppData&, std::ostream&)>;
// The answer nearest writes for the object, as read under the lock.
using NearestAnswer = std::function<std::string(const AppData&)>;

// nearest --into: under the folder's lock from the one read to the write,
// the object is checked, its copy made and saved, and the answer written,
// all from that read. The output is opened before the save, so that one
// that cannot be written changes nothing.
int saveNearerCopy(const Arguments& parsed, const MoveToBalance& move, const NearestAnswer& answer,
                   std::ostream& err) {
  const std::string& file = parsed.stateFile;
  const std::string& name = parsed.words.front();
  const std::string& into = *parsed.into;
  std::optional<AppData> object;
  std::optional<NearerCopy> copy;
  CommandOutput output;
  const std::optional<size_t> saved = changeSavedState(
      file, ChangeFrom::kSavedState,
      [&](Controler& objects) {
        const int slot = objects.slotOf(name);
        if (slot < 0) return refuseMissing(objects, name, file, err);
        object = objects.copyOf(slot);
        if (!object->canCalculate()) {
          return refuseChange(err, "cannot search " + nameText(name) +
                                       ": R1 and L2 must hold no 0 (division by zero)");
        }
        if (Status free = requireFreeName(objects, into, file, err); !free.ok()) return free;
        copy = move(*object, err);
        if (!copy) return Status::refused("no copy of " + nameText(name) + " balances");
        if (!output.open(parsed.output.value_or("-"), file, err)) {
          return Status::refused("the output cannot be written");
        }
        copy->moved.name = into;
        objects.addData(copy->moved);
        return Status();
      },
      err);
  if (!saved) return kFailed;
  err << "brevane: saved " << nameText(into) << ", " << nameText(name) << " with " << copy->said
      << heldText(*saved, file) << copy->after << "\n";
  output.file().append(answer(*object));
  return output.close(err) ? 0 : kFailed;
}

// ": L1's slots 3..11 held 0 and now hold -16291" for each range moved.
std::string movedZeros(const ObjectValues& values, RangeId range, int64_t shift) {
  const std::string zeros = report::movedZerosText(values.range(range), range, shift);
  return zeros.empty() ? "" : ": " + zeros;
}

// nearest --range R --into NEW: the copy with R moved by its nearest shift.
int saveNearerRange(const Arguments& parsed, RangeId range, std::ostream& err) {
  const auto move = [range](const AppData& object, std::ostream& out) -> std::optional<NearerCopy> {
    const search::NearestShift nearest = search::nearestShift(object.values(), range);
    if (nearest.kind == search::NearestShift::kNone) {
      out << "brevane: no shift of " << labelOf(range) << " balances " << nameText(object.getName())
          << ": " << nearest.why << "\n";
      return std::nullopt;
    }
    const int64_t shift = nearest.kind == search::NearestShift::kNearest ? nearest.low : 0;
    return NearerCopy{*search::shiftedObject(object.values(), range, shift),
                      std::string(labelOf(range)) + " moved by " + signedText(shift),
                      movedZeros(object.values(), range, shift)};
  };
  return saveNearerCopy(
      parsed, move, [&](const AppData& object) { return nearestAnswer(parsed, object, {range}); },
      err);
}

// --into's NEW and the object's name are given and NEW is a name that can be
// stored; false, with the usage error written, otherwise.
bool intoNameIsGood(const Arguments& parsed, std::ostream& err) {
  if (!isAcceptedName(*parsed.into)) {
    usageError(err, kNameRule);
    return false;
  }
  if (parsed.words.empty()) {
    usageError(err, "nearest needs the name of an object");
    return false;
  }
  return true;
}

// The nearest pair of `object` within `steps`, and the object's own count.
struct PairAnswer {
  uint64_t accepted;
  search::NearestPair pair;
};

PairAnswer answerPair(const AppData& object, search::PairRange a, search::PairRange b, int steps) {
  return {search::acceptedCount(object.values()).value_or(0),
          search::nearestPair(object.values(), a, b, steps)};
}

std::string pairAnswerText(const Arguments& parsed, const AppData& object, search::PairRange a,
                           search::PairRange b, int steps, const PairAnswer& answer) {
  return parsed.csv ? report::nearestPairCsv(a, b, answer.pair, steps)
                    : report::nearestPairText(object, answer.accepted, a, b, answer.pair, steps);
}

// nearest --ranges: the pair of shifts of fewest steps that balances.
int nearestPairCommandLine(const Arguments& parsed, std::ostream& err) {
  if (parsed.range) return usageError(err, "--range and --ranges cannot both be given");
  if (!pairOf(*parsed.ranges, err)) return kUsageError;
  const std::optional<int> steps = stepsOf(parsed, 100, 1000, err);
  if (!steps) return kUsageError;
  if (parsed.into) {
    if (!intoNameIsGood(parsed, err)) return kUsageError;
    // The steps come from the object as read under the lock; a usage error
    // of --by there is still a usage error.
    int status = kFailed;
    const auto move = [&](const AppData& object, std::ostream& out) -> std::optional<NearerCopy> {
      const auto pair = pairRanges(parsed, object, out);
      if (!pair) {
        status = kUsageError;
        return std::nullopt;
      }
      const auto [a, b] = *pair;
      const search::NearestPair nearest = search::nearestPair(object.values(), a, b, *steps);
      if (nearest.kind == search::NearestPair::kNone) {
        out << "brevane: " << report::pairSentence(a, b, nearest, *steps) << " for "
            << nameText(object.getName()) << "\n";
        return std::nullopt;
      }
      ObjectValues moved = *search::shiftedObject(object.values(), a.range, nearest.shiftA);
      moved = *search::shiftedObject(moved, b.range, nearest.shiftB);
      return NearerCopy{moved,
                        std::string(labelOf(a.range)) + " moved by " + signedText(nearest.shiftA) +
                            " and " + std::string(labelOf(b.range)) + " by " +
                            signedText(nearest.shiftB),
                        movedZeros(object.values(), a.range, nearest.shiftA) +
                            movedZeros(object.values(), b.range, nearest.shiftB)};
    };
    const auto answer = [&](const AppData& object) {
      const auto [a, b] = *pairRanges(parsed, object, err);
      return pairAnswerText(parsed, object, a, b, *steps, answerPair(object, a, b, *steps));
    };
    const int saved = saveNearerCopy(parsed, move, answer, err);
    return saved == 0 ? 0 : status;
  }
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "nearest", "search", err, &status);
  if (!object) return status;
  const auto pair = pairRanges(parsed, *object, err);
  if (!pair) return kUsageError;
  const auto [a, b] = *pair;
  return writeAnswer(
      parsed, pairAnswerText(parsed, *object, a, b, *steps, answerPair(*object, a, b, *steps)),
      err);
}

}  // namespace

int runNearestCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  if (parsed.ranges) return nearestPairCommandLine(parsed, err);
  if (parsed.steps || parsed.by) return usageError(err, "--steps and --by need --ranges");
  const std::optional<std::vector<RangeId>> ranges = rangesOf(parsed, err);
  if (!ranges) return kUsageError;
  if (parsed.into && !parsed.range) return usageError(err, "--into needs --range or --ranges");
  if (parsed.into) {
    if (!intoNameIsGood(parsed, err)) return kUsageError;
    return saveNearerRange(parsed, ranges->front(), err);
  }
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "nearest", "search", err, &status);
  if (!object) return status;
  return writeAnswer(parsed, nearestAnswer(parsed, *object, *ranges), err);
}

}  // namespace brevane::cli
