// Fuzz target of solution files through the project loader, as projmake loads them: the XML
// reader, the preprocessor's conditionals, loops and includes, and the solution model built
// from the result. The input is the solution; the part after its first NUL byte, when there
// is one, is the file "included.xml" beside it, so that includes read hostile text too. Any
// text must load or be refused with a SolutionLoadError: no crash, no hang, no unbounded
// growth, however deeply it nests.
#include "FuzzInput.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_solution_file";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    static MacroSystem macros;
    static StandardProjectSystem *system = [] {
        setMacroSystem(&macros);
        return new StandardProjectSystem(QString(), {}, QString());
    }();
    const auto *nul = static_cast<const uint8_t *>(std::memchr(data, 0, size));
    const size_t solutionSize = nul ? size_t(nul - data) : size;
    const QString solution = dir.filePath(QStringLiteral("input.kxp"));
    const QString included = dir.filePath(QStringLiteral("included.xml"));
    if (!writeFuzzInput(solution, data, solutionSize))
        return 0;
    if (nul) {
        if (!writeFuzzInput(included, nul + 1, size - solutionSize - 1))
            return 0;
    } else {
        QFile::remove(included);
    }
    try {
        std::unique_ptr<ProjectElement> root(system->loadSolution(dir.path(), solution, nullptr, nullptr, QString()));
    } catch (const SolutionLoadError &) {
    }
    return 0;
}
