// What a command handler tells the loop that called it.
#pragma once

#include "console/Console.h"

namespace brevane {

enum class Flow {
  kContinue,   ///< show the menu again
  kStop,       ///< end the program: "q", or the input has ended
  kCancelled,  ///< the person cancelled the command: say so, show the menu again
};

/// What a dialogue whose answer did not come answers to the loop: off a
/// terminal the input has ended and the program ends; at one the person
/// cancelled, and the main menu comes back.
inline Flow abandon(const Console& console) {
  return console.interactive() ? Flow::kCancelled : Flow::kStop;
}

}  // namespace brevane
