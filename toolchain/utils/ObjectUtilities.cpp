// Reading an input of the object utilities: the whole file into memory, then the reader;
// an input that holds no module is as malformed as a truncated one.
#include "toolchain/utils/ObjectUtilities.h"

#include "core/HException.h"
#include "core/HFileInputByteStream.h"
#include "objfile/VobjMSP430Reader.h"

void ModuleRelease::operator()(VobjModule *module) const
{
    if (module)
        VobjModule::releaseData(module);
}

ModuleHandle readObjectFile(const std::string &path, bool trace)
{
    HFileInputByteStream bytes(path);
    VobjMSP430Reader reader(bytes, true);
    ModuleHandle module(reader.read(trace));
    if (!module)
        throw HException("no module in Vobj file");
    return module;
}
