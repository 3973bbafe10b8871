// brevane: explore the volume budget of a stretch of shoreline, at the console.

#include <iostream>

#include "console/Console.h"
#include "console/MainMenu.h"
#include "registry/Controler.h"

int main() {
  brevane::Console console(std::cin, std::cout);
  brevane::Controler registry;
  return brevane::runMainMenu(console, registry);
}
