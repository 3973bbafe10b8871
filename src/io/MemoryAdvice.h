// Advice to the kernel about memory the program is about to fill.
#pragma once

#include <cstddef>

namespace brevane {

/// Asks for the whole huge pages inside `bytes` bytes from `begin`, memory
/// not yet touched: filling tens of megabytes page by small page costs a
/// fault each, which on a virtual machine is most of the time a load takes.
/// Does nothing where the platform has no such advice, and for small ranges.
void preferHugePages(void* begin, size_t bytes);

/// Touches every page of the `bytes` bytes from `begin`, memory not yet
/// used, on up to `threads` threads at once, so that the kernel clears the
/// new pages side by side instead of one fault after another as the memory
/// is first written: the bytes may change.
void touchPagesOnThreads(void* begin, size_t bytes, unsigned threads);

}  // namespace brevane
