// Object file output of has: serialisation through the suite's object writer and a write
// that is checked to the last byte and the close before the file takes its name.
#include "toolchain/assembler/ObjectOutput.h"

#include "core/HException.h"
#include "core/OutputFile.h"
#include "objfile/VobjWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool serialiseModule(VobjModule *module, std::string &bytes, std::string &message)
{
    try {
        VobjWriter writer(true);
        module->write(writer);
        const HByteStream &out = writer.finish();
        bytes.assign(reinterpret_cast<const char *>(out.start()), out.size());
        return true;
    } catch (const HException &e) {
        message = e.message();
        return false;
    }
}

bool replaceFile(const std::string &path, const std::string &bytes, std::string &message)
{
    bool opened = false;
    if (writeOutputFile(path, bytes.data(), bytes.size(), &opened) == 0)
        return true;
    message = opened ? "can't write to " + path : "can't open " + path + " for writing.";
    return false;
}
