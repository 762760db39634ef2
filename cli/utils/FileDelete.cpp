// filedelete and fileperm: the build steps' way to remove outputs and to set their write
// permission. Removal never follows a link: a link named on the command line, or met inside
// a tree, is removed itself and what it points at stays.
#include "cli/utils/FileUtilities.h"

#include "cli/utils/FilecopyArgParse.h"
#include "cli/utils/UsageText.h"
#include "core/FileOperations.h"
#include "core/ToolDiagnostics.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <sys/stat.h>

namespace {

struct FiledeleteUsageShown {};

void printFiledeleteUsage()
{
    printUsage("filedelete", {"\n", "Usage: filedelete [options] file...\n", "\n",
                              "  -r           Remove directories and their contents recursively\n",
                              "  -help        Print options help\n", "\n"});
}

void printFilepermUsage()
{
    printUsage("fileperm", {"\n", "Usage: fileperm [option] file\n", "\n",
                            "  -help                  Print options help\n",
                            "  +w                     Make file writeable\n", "\n"});
}

bool removePath(const QString &path, bool recursive)
{
    if (!recursive)
        return removeFile(path);
    // removeTree removes a link (also one named with a trailing slash) without following it.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return removeFile(path);
    return removeTree(path);
}

} // namespace

int filedeleteMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "filedelete");
    FilecopyArgParse parser;
    bool recursive = false;
    parser.addOption("-r", ArgParseOption::Switch, &recursive);
    parser.addOption("-help", ArgParseOption::Switch, [](const char *, const char *) {
        printFiledeleteUsage();
        throw FiledeleteUsageShown();
    });
    try {
        if (argc > 1)
            parser.parse(argc - 1, argv + 1, 1);
    } catch (const FiledeleteUsageShown &) {
        return 0;
    }
    if (diagnostics.errorCount() != 0)
        return 1;
    if (parser.files.empty()) {
        printFiledeleteUsage();
        return 0;
    }
    for (const std::string &file : parser.files) {
        if (!removePath(QString::fromLocal8Bit(file.c_str()), recursive)) {
            std::fprintf(stderr, "filedelete failed: can't delete %s", file.c_str());
            std::fflush(stderr);
            return 1;
        }
    }
    return 0;
}

int filepermMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "fileperm");
    FilecopyArgParse parser(true);
    bool writable = false;
    bool readOnly = false;
    parser.addOption("+w", ArgParseOption::Switch, &writable);
    // Accepted for symmetry: without +w the file is made read-only anyway.
    parser.addOption("-w", ArgParseOption::Switch, &readOnly);
    parser.addOption("-help", ArgParseOption::Switch, [](const char *, const char *) {
        printFilepermUsage();
        throw FiledeleteUsageShown();
    });
    try {
        if (argc > 1)
            parser.parse(argc - 1, argv + 1, 1);
    } catch (const FiledeleteUsageShown &) {
        return 0;
    }
    if (diagnostics.errorCount() != 0)
        return 1;
    if (parser.files.empty()) {
        printFilepermUsage();
        return 0;
    }
    const std::string &file = parser.files.back();
    if (!setFileWritable(QString::fromLocal8Bit(file.c_str()), writable)) {
        std::fprintf(stderr, "fileperm failed: can't make %s %s", file.c_str(), writable ? "writable" : "readonly");
        std::fflush(stderr);
        return 1;
    }
    return 0;
}
