// Reading the inputs of a link: object files, then archive members, each a module of its own.
#include "toolchain/linker/LinkInputs.h"

#include "toolchain/linker/LinkContext.h"

#include "core/HException.h"
#include "core/HFileBatchReader.h"
#include "core/NameTable.h"
#include "objfile/HArchive.h"
#include "objfile/VobjMSP430Reader.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

// A module of assembled code names its path and file, two publics and what it calls; the
// table grows as it always did for objects that name more.
constexpr size_t kNewNamesPerObject = 4;

} // namespace

void LinkInputs::readObjectFiles()
{
    // One reader for every file, which keeps its storage from one file to the next; the files
    // are read a batch at a time.
    VobjMSP430Reader reader(nullptr, nullptr, true);
    reader.setRegisterValues(&m_registerValues);
    reader.setModuleArena(m_moduleArena);
    HFileBatchReader files(m_context.options.objectPaths);
    // Each object file brings a few names of its own (its path, its publics, what it calls):
    // the name table is made that large at once instead of growing through every size, each
    // time walking every name interned so far.
    reserveInternedNames(m_context.options.objectPaths.size() * kNewNamesPerObject);
    modules.reserve(modules.size() + m_context.options.objectPaths.size());
    for (const std::string &path : m_context.options.objectPaths) {
        try {
            const HFileReader::Bytes bytes = files.next();
            reader.restart(bytes.begin, bytes.end);
            VobjModule *module = reader.read();
            if (!module)
                continue;
            module->fileName = vobjIntern(path);
            modules.push_back(module);
        } catch (const HException &e) {
            m_context.fatal(e.message() + " [" + path + "]");
        }
    }
}

void LinkInputs::readArchives()
{
    const LinkOptions &options = m_context.options;
    std::vector<std::string> paths = options.archivePaths;
    std::vector<VobjName> libraryNames = options.libraryNames;
    if (options.automaticLibraries) {
        // Only object files named on the command line ask for libraries.
        for (VobjModule *module : modules)
            for (VobjName name : module->libraries())
                if (std::find(libraryNames.begin(), libraryNames.end(), name) == libraryNames.end())
                    libraryNames.push_back(name);
    }
    for (VobjName name : libraryNames)
        paths.push_back(options.libraryDirectory + "/lib" + vobjNameText(name) + ".kxa");
    for (const std::string &path : paths)
        readArchive(path);
}

void LinkInputs::readArchive(const std::string &path)
{
    HArchiveContents contents;
    const int result = contents.read(std::fopen(path.c_str(), "rb"), path);
    if (result != 0) {
        contents.close();
        if (std::ostream *message = m_context.warnOrError(false))
            *message << "can't open archive file " << path << std::endl;
        return;
    }
    try {
        VobjMSP430Reader reader(nullptr, nullptr, true);
        reader.setRegisterValues(&m_registerValues);
        reader.setModuleArena(m_moduleArena);
        for (const HArchiveEntry &entry : contents.entries) {
            HArchiveInputByteStream stream(contents, entry);
            reader.restart(stream);
            VobjModule *module = reader.read();
            if (!module)
                continue;
            module->fileName = vobjIntern(entry.nameText());
            archiveModules.push_back(module);
        }
    } catch (const HException &e) {
        contents.close();
        m_context.fatal(e.message() + " [" + path + "]");
    }
    contents.close();
}
