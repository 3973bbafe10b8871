#include "search/CalculateCommand.h"

#include <ostream>

#include "search/OutputFile.h"

namespace brevane {

std::optional<std::string> askSearchFileAndStart(Console& console) {
  std::optional<std::string> fileName =
      console.ask("enter desired file name (leave blank for default): ");
  if (!fileName) return std::nullopt;
  if (!console.ask("Operation may take several minutes.  Please hit enter to start.")) {
    return std::nullopt;
  }
  return fileName;
}

std::string searchRefusalMessage(int result, const std::string& fileName) {
  if (result == -1) return "Could not calculate.  Can not divide by zero\n\n";
  if (result == kOutputFileFailed) {
    return "could not write output file " + search::outputPathFor(fileName) + "\n\n";
  }
  return "";
}

Flow runCalculateCommand(Console& console, Controler& registry) {
  std::optional<std::string> name =
      console.ask("enter the name of the data object that you wish to run calculations: ");
  if (!name) return Flow::kStop;
  std::optional<std::string> fileName = askSearchFileAndStart(console);
  if (!fileName) return Flow::kStop;
  int result = registry.calculateData(*name, *fileName, console.out());
  if (result == 0) {
    // "occured" is the message's own spelling: keep it.
    console.out() << "an error occured\n\n";
  } else {
    console.out() << searchRefusalMessage(result, *fileName);
  }
  return Flow::kContinue;
}

}  // namespace brevane
