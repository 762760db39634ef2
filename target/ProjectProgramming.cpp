// The memory commands of a project, step by step over each load file; one outer operation
// keeps the erased ranges of the erase step for the program and verify steps that follow.
#include "target/ProjectProgramming.h"

#include "core/HException.h"
#include "target/ProjectLoadFileList.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetMemoryInterface.h"

namespace {

uint32_t totalOf(const LoadSectionList &sections)
{
    uint64_t total = 0;
    for (const auto &section : sections)
        total += uint32_t(std::max<int32_t>(section->size(), 0));
    return uint32_t(total);
}

} // namespace

void programProject(TargetInterface &target, ProjectLoadFileList &loadFiles, ProjectElement *project,
                    const QString &configuration, unsigned commandId, ProjectProgrammingHost &host)
{
    const unsigned steps = commandId & ~0xFFu;
    const QStringList names = target.memoryRegionNames();
    const int index = int(commandId & 0xFF);
    target.selectMemoryRegion(index < names.size() ? names[index] : QString());
    ProjectLoadFiles files;
    bool inOperation = false;
    try {
        target.reset(true, true);
        target.beginOperation();
        inOperation = true;
        TargetMemoryInterface *memory = target.currentMemoryInterface();
        TargetAddressRanges ranges;
        if (!loadFiles.hasMainLoadFile(project, configuration)
            || !loadFiles.loadFilesOfProject(project, configuration, files))
            throw HException("invalid file");
        for (const LoadFileListEntry &entry : files) {
            LoadFileInterface *file = entry.loadFile;
            if (!file || !file->isEnabled())
                continue;
            const LoadSectionList &sections = file->sections().program;
            const uint32_t total = totalOf(sections);
            target.checkSectionsFit(memory, sections);
            if (steps & ProgramStepUnlock)
                target.unlockSections(memory, sections, total);
            if (steps & ProgramStepErase)
                target.eraseSections(memory, ranges, sections, total, false, false, steps != ProgramStepErase);
            if (steps & ProgramStepProgram)
                target.programSections(memory, ranges, sections, total, false, false);
            if (steps & ProgramStepVerify) {
                if (!target.verifySections(memory, ranges, sections, total, false, false)) {
                    if (host.askCompareDifferences()) {
                        LoadSectionList actual;
                        target.uploadSections(memory, sections, total, actual);
                        host.showDifferences(TargetInterface::fileNamePart(entry.fileName), sections, actual,
                                             target.deviceType() + QStringLiteral(" - ") + target.name(),
                                             memory ? int(2 * memory->wordSize()) : 4);
                    }
                } else if (steps == ProgramStepVerify) {
                    host.verifyComplete();
                }
            }
            if (steps & ProgramStepLock)
                target.lockSections(memory, sections, total);
        }
    } catch (...) {
        if (inOperation) {
            try {
                target.endOperation();
            } catch (...) {
            }
        }
        if (target.helpers())
            target.helpers()->endLogGroup(QString());
        target.selectMemoryRegion(QString());
        loadFiles.releaseLoadFiles(files);
        throw;
    }
    target.endOperation();
    target.selectMemoryRegion(QString());
    loadFiles.releaseLoadFiles(files);
    host.invalidateMemoryWindows();
}
