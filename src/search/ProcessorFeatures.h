// What the processor and the system let this program use, for the paths
// chosen at run time. Where the C library has already asked the processor
// (glibc does as it loads the program), its answer is taken: the compiler's
// own check asks again at every start, and on a virtual machine every
// question stops the processor for microseconds.
#pragma once

namespace brevane {

/// The instruction sets that some paths of this program need.
enum class ProcessorFeature { kAvx2, kAvx512F, kAvx512Bw, kAvx512Vl, kPopcnt };

/// True when this program may run instructions of `feature` here: the
/// processor has them and the system keeps their registers.
bool processorHas(ProcessorFeature feature);

}  // namespace brevane
