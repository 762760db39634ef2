// The host-callback interface's shared pieces: its destructor and the flag word every host
// uses for target-log groups.
#include "target/TargetInterfaceHelperFunctions.h"

TargetInterfaceHelperFunctions::~TargetInterfaceHelperFunctions() = default;

unsigned TargetInterfaceHelperFunctions::logGroupFlags(bool selectable, bool timeStamped, bool third)
{
    return (selectable ? 0x100u : 0u) | (timeStamped ? 0x4000u : 0u) | (third ? 0x8000u : 0u);
}
