#include "console/ViewMenu.h"

#include <array>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/CalculateCommand.h"
#include "console/FillAnswers.h"
#include "report/Notes.h"

namespace brevane {

namespace {

// The view's volume questions, in the order asked: Vr, Vl, then Vg.
constexpr FillPrompts kVolumeQuestions = {
    kVolumes, "enter new value for delta Vr: ", "enter new value for delta Vl: ",
    "enter new value for delta Vg: ", false};

struct RangeChoice {
  std::string_view subChoice;
  FillPrompts prompts;
};

// The view's range questions; unlike the create dialogue, every high prompt
// says "value".
constexpr RangeChoice kRangeChoices[] = {
    {"r1",
     {kR1, "enter low R1 value: ", "enter high R1 value: ", "enter R1 increment value: ", true}},
    {"r2",
     {kR2, "enter low R2 value: ", "enter high R2 value: ", "enter R2 increment value: ", true}},
    {"l1",
     {kL1, "enter low L1 value: ", "enter high L1 value: ", "enter L1 increment value: ", true}},
    {"l2",
     {kL2, "enter low L2 value: ", "enter high L2 value: ", "enter L2 increment value: ", true}},
};

// The edit-values choices, for completing the answer: "dv" and the ranges'.
constexpr auto kEditValuesWords = [] {
  std::array<std::string_view, std::size(kRangeChoices) + 1> words{"dv"};
  for (size_t n = 0; n < std::size(kRangeChoices); ++n) words[n + 1] = kRangeChoices[n].subChoice;
  return words;
}();
constexpr AnswerKind kEditValuesChoice = {AnswerKind::kWords, kEditValuesWords, true};

constexpr std::string_view kEditValuesPrompt =
    "Which value do you want to edit?\n\t\t(dv) delta volumes \n\t\t(r1) R1 values \n"
    "\t\t(r2) R2 values \n\t\t(l1) L1 values, \n\t\t(l2) L2 values\n\t\t () to go back\n>> ";

// The object on view is the one in `slot` for as long as the view is open,
// whatever it or the others are renamed to: nothing inside the view removes
// or loads objects, so the slot cannot change.
struct View {
  Console& console;
  Controler& registry;
  int slot;
  std::string viewedName;
};

Flow renameObject(View& view) {
  std::optional<std::string> newName = view.console.ask("new name: ", {AnswerKind::kNewName});
  if (!newName) return abandon(view.console);
  view.registry.editNameAt(view.slot, *newName);
  view.viewedName = *newName;
  return Flow::kContinue;
}

Flow editValues(View& view) {
  std::optional<std::string> subChoice = view.console.ask(kEditValuesPrompt, kEditValuesChoice);
  if (!subChoice) return abandon(view.console);
  const FillPrompts* prompts = nullptr;
  if (*subChoice == "dv") prompts = &kVolumeQuestions;
  for (const RangeChoice& choice : kRangeChoices) {
    if (*subChoice == choice.subChoice) prompts = &choice.prompts;
  }
  if (prompts == nullptr) return Flow::kContinue;
  std::optional<FillAnswers> fill = askFill(view.console, *prompts);
  if (!fill) return abandon(view.console);
  if (fill->indicator == kVolumes) {
    // Vr is asked first and Vl second, but the volumes are stored as the
    // create dialogue stores them (min is the left volume, max the right),
    // so that editing one never overwrites the other.
    std::swap(fill->min, fill->max);
  }
  view.registry.editDataAt(view.slot, fill->indicator, fill->min, fill->max, fill->interval);
  if (const std::optional<RangeId> range = rangeOfIndicator(fill->indicator);
      view.console.takesNotes() && range) {
    const AppData object = view.registry.copyOf(view.slot);
    view.console.note(fillNote(object, *range, fill->min, fill->max, fill->interval));
    if (*range == RangeId::kR1 || *range == RangeId::kL2) {
      view.console.note(zeroNote(object, *range));
    }
  }
  return Flow::kContinue;
}

Flow printObject(View& view) {
  view.console.out() << view.registry.printDataAt(view.slot) << "\n";
  if (view.console.takesNotes()) view.console.note(objectNote(view.registry.copyOf(view.slot)));
  return Flow::kContinue;
}

Flow calculateObject(View& view) {
  std::optional<std::string> fileName = askSearchFileAndStart(view.console);
  if (!fileName) return abandon(view.console);
  return calculateAndReport(view.console, view.registry, view.slot, *fileName);
}

struct Option {
  std::string_view text;
  Flow (*run)(View&);
};

constexpr Option kOptions[] = {
    {"en", renameObject},
    {"ev", editValues},
    {"p", printObject},
    {"c", calculateObject},
};

// The options, "b" included, for completing the view's answer.
constexpr auto kOptionWords = [] {
  std::array<std::string_view, std::size(kOptions) + 1> words{};
  for (size_t n = 0; n < std::size(kOptions); ++n) words[n] = kOptions[n].text;
  words.back() = "b";
  return words;
}();
constexpr AnswerKind kOptionChoice = {AnswerKind::kWords, kOptionWords, true};

}  // namespace

Flow runViewMenu(Console& console, Controler& registry) {
  std::optional<std::string> name =
      console.ask("name of data object you wish to view: ", {AnswerKind::kObjectName});
  if (!name) return abandon(console);
  const int slot = registry.slotOf(*name);
  if (console.takesNotes()) console.note(missingNameNote(registry, *name));
  if (slot < 0) {
    console.out() << *name << " does not exist\n\n";
    return Flow::kContinue;
  }
  View view{console, registry, slot, *name};
  for (;;) {
    console.out() << "\ncurrently viewing: " << view.viewedName << "\n"
                  << "\t(en) Edit Name \n\t(ev) Edit Values \n\t(p) PRINT data \n"
                     "\t(c) CALCULATE budget data \n\t(b) go BACK, done viewing\n";
    std::optional<std::string> option = console.ask(">> ", kOptionChoice);
    if (!option) return abandon(console);
    if (*option == "b") return Flow::kContinue;
    const Option* chosen = nullptr;
    for (const Option& candidate : kOptions) {
      if (*option == candidate.text) chosen = &candidate;
    }
    if (chosen == nullptr) {
      console.out() << "invalid input \n\n";
    } else if (Flow flow = chosen->run(view); flow != Flow::kContinue) {
      return flow;
    }
  }
}

}  // namespace brevane
