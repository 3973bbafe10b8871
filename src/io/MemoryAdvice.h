// Advice to the kernel about memory the program is about to fill.
#pragma once

#include <cstddef>

namespace brevane {

/// Asks for the whole huge pages inside `bytes` bytes from `begin`, memory
/// not yet touched: filling tens of megabytes page by small page costs a
/// fault each, which on a virtual machine is most of the time a load takes.
/// Does nothing where the platform has no such advice, and for small ranges.
void preferHugePages(void* begin, size_t bytes);

}  // namespace brevane
