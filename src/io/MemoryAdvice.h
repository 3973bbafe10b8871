// Advice to the kernel about memory the program is about to fill.
#pragma once

#include <cstddef>

namespace brevane {

/// Asks for the whole huge pages inside `bytes` bytes from `begin`, memory
/// not yet touched: filling tens of megabytes page by small page costs a
/// fault each, which on a virtual machine is most of the time a load takes.
/// Does nothing where the platform has no such advice, and for small ranges.
void preferHugePages(void* begin, size_t bytes);

/// Makes the pages of `bytes` bytes from `begin`, memory not yet touched,
/// ready to be written, where the platform lets a program ask: threads that
/// each ready a part of a large allocation take the cost of its first touch
/// off the thread that then fills it. Does nothing elsewhere.
void prepareMemory(void* begin, size_t bytes);

}  // namespace brevane
