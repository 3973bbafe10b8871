#include "console/CreateDialogue.h"

#include <optional>
#include <ostream>
#include <string>

#include "console/FillAnswers.h"
#include "data/TextRules.h"
#include "report/Notes.h"

namespace brevane {

namespace {

// The create dialogue's own prompts. "valut" is the dialogue's own spelling:
// keep it.
constexpr FillPrompts kCreateQuestions[] = {
    {kR1, "enter low R1 value: ", "enter high R1 valut: ", "enter R1 increment value: ", true},
    {kR2, "enter low R2 value: ", "enter high R2 value: ", "enter R2 increment value: ", true},
    {kL1, "enter low L1 value: ", "enter high L1 valut: ", "enter L1 increment value: ", true},
    {kL2, "enter low L2 value: ", "enter high L2 valut: ", "enter L2 increment value: ", true},
    {kVolumes, "enter ?Vleft: ", "enter ?Vright: ", "enter ?Vgross: ", false},
};

}  // namespace

Flow runCreateDialogue(Console& console, Controler& registry) {
  std::optional<std::string> name =
      console.ask("please name your data object: ", {AnswerKind::kNewName});
  if (!name) return abandon(console);
  std::optional<std::string> direction =
      console.ask("Is the right or left shoreline downdrift? (r) Right OR (l) Left: ");
  if (!direction) return abandon(console);
  if (registry.newData(*name, *direction) == -1) {
    console.out() << "invalid direction input.  direction has been set to default value (right).\n";
  }
  const int slot = registry.lastSlot();
  if (console.takesNotes() && registry.slotOf(*name) != slot) {
    console.note("note: another object is named " + visibleText(*name) +
                 "; v, r and cl reach the first one");
  }
  // The answers go to the object just stored, even when an earlier object
  // has the same name. Each answer set is stored before the next question, so
  // the values typed so far stay with the object if the input ends halfway.
  for (const FillPrompts& question : kCreateQuestions) {
    std::optional<FillAnswers> fill = askFill(console, question);
    if (!fill) {
      // A cancelled dialogue leaves the registry as it was before "c".
      if (abandon(console) == Flow::kCancelled) registry.cancelAdd();
      return abandon(console);
    }
    registry.editDataAt(slot, fill->indicator, fill->min, fill->max, fill->interval);
    if (const std::optional<RangeId> range = rangeOfIndicator(fill->indicator);
        console.takesNotes() && range) {
      const AppData object = registry.copyOf(slot);
      console.note(fillNote(object, *range, fill->min, fill->max, fill->interval));
      // The slots that the fill did not reach hold 0, which the search takes.
      console.note(
          keptSlotsNote(object, *range, fillCount(fill->min, fill->max, fill->interval), false));
    }
  }
  if (console.takesNotes()) console.note(zeroNotes(registry.copyOf(slot)));
  return Flow::kContinue;
}

}  // namespace brevane
