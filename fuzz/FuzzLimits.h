// The preprocessor's bounds for the fuzz targets that run it: the real ones are tested
// elsewhere; smaller ones keep every input within the fuzzer's time limit under the
// sanitizers, and bring the bounds within reach of inputs of a few kilobytes.
#pragma once

#include "toolchain/preprocessor/Preprocessor.h"

inline Preprocessor::Limits fuzzPreprocessorLimits()
{
    Preprocessor::Limits limits;
    limits.expansionTokens = std::size_t(1) << 14;
    limits.expansionWork = std::uint64_t(1) << 20;
    limits.pastedBytes = std::size_t(1) << 16;
    limits.heldArgumentTokens = std::size_t(1) << 16;
    limits.unitExpansionWork = std::uint64_t(1) << 21;
    limits.outputSize = std::size_t(1) << 18;
    return limits;
}
