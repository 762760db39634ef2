// The project window's memory commands without the window: unlock, erase, program, verify and
// lock a project's load files on one memory of the connected target, in that order, as one
// target operation. The window supplies the questions and the difference view.
#pragma once

#include "target/TargetInterface.h"

class ProjectElement;
class ProjectLoadFileList;

// What the steps need of the window that started them.
class ProjectProgrammingHost {
public:
    virtual ~ProjectProgrammingHost() = default;
    // Verification of a load file found differences: true to see them.
    virtual bool askCompareDifferences() = 0;
    // expected: the load file's sections; actual: target memory over the same addresses.
    virtual void showDifferences(const QString &fileName, const LoadSectionList &expected,
                                 const LoadSectionList &actual, const QString &title, int wordDigits) = 0;
    // A verify-only command found no errors.
    virtual void verifyComplete() = 0;
    // Target memory changed: memory views must read it again.
    virtual void invalidateMemoryWindows() {}
};

// Step bits of a command identifier; the low byte is the index of the memory type.
enum ProgramProjectStep : unsigned {
    ProgramStepErase = 0x100,
    ProgramStepVerify = 0x200,
    ProgramStepProgram = 0x400,
    ProgramStepLock = 0x800,
    ProgramStepUnlock = 0x1000,
};

// The command identifiers the project window offers for memory type index i.
inline unsigned programCommandId(unsigned step, int memoryIndex)
{
    return step | (step == ProgramStepProgram ? ProgramStepErase | ProgramStepVerify : 0u) | unsigned(memoryIndex);
}

// Runs the steps of commandId on the project's load files; throws HException "invalid file"
// when the project has no load file, and lets every other failure through after closing the
// operation and the open log group.
void programProject(TargetInterface &target, ProjectLoadFileList &loadFiles, ProjectElement *project,
                    const QString &configuration, unsigned commandId, ProjectProgrammingHost &host);
