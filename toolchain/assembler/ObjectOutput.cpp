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

bool writeModuleFile(VobjModule *module, const std::string &path, std::string &message)
{
    bool opened = false;
    try {
        VobjWriter writer(true);
        module->write(writer);
        if (writer.writeFileReturningError(path, &opened) == 0)
            return true;
    } catch (const HException &e) {
        message = e.message();
        return false;
    }
    message = opened ? "can't write to " + path : "can't open " + path + " for writing.";
    return false;
}
