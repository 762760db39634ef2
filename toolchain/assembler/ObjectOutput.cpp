// Object file output of has: serialisation through the suite's object writer and a write
// that is checked to the last byte and the close before the file takes its name.
#include "toolchain/assembler/ObjectOutput.h"

#include "core/HException.h"
#include "core/OutputFailure.h"
#include "core/OutputFile.h"
#include "objfile/VobjWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool writeModuleFile(VobjModule *module, const std::string &path, std::string &message)
{
    bool opened = false;
    int error = 0;
    try {
        VobjWriter writer(true);
        module->write(writer);
        error = writer.writeFileReturningError(path, &opened);
        if (error == 0)
            return true;
    } catch (const HException &e) {
        message = e.message();
        return false;
    }
    // The system's reason tells a missing directory from a full disk or a read-only file.
    message = outputFailure(path, opened, error);
    return false;
}
