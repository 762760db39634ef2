// filecopy: copies files as bytes, or as text with $(macro) expansion and #include "file"
// processing. Every copy is written beside its target and renamed over it, so a failed copy
// leaves the old target, and a copy onto its own source is refused instead of emptying it.
#include "cli/utils/FileUtilities.h"

#include "cli/utils/FilecopyArgParse.h"
#include "cli/utils/UsageText.h"
#include "cli/utils/UtilityFailure.h"
#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/OutputFile.h"
#include "core/SaveFile.h"
#include "core/ToolDiagnostics.h"
#include "properties/MacroSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deeper inclusion than this is taken to be a file including itself.
constexpr int maximumIncludeDepth = 64;
// A line whose expansion still changes after this many passes defines a macro through
// itself ("A=x$(A)") and would grow without end.
constexpr int maximumExpansionPasses = 64;

void printFilecopyUsage()
{
    printUsage("filecopy", {"\n", "Usage: filecopy [option] source... destination\n", "\n",
                            "  -D macro=value         Define macro\n",
                            "  -M macro=file          Define 'macro' as contents of 'file'\n",
                            "  -help                  Print options help\n",
                            "  -expandmacros          Copy file as text file and expand macros\n",
                            "  -includes              Copy file as text file and process #include directives\n",
                            "  -makedir               Create destination directory if it doesn't exist\n",
                            "  -verbose               Produce verbose output\n", "\n"});
}

QByteArray local(const QString &text)
{
    return text.toLocal8Bit();
}

struct FilecopyUsageShown {};

class TextCopy {
public:
    TextCopy(const MacroMap &macros, bool expand, bool includes)
        : m_macros(macros), m_expand(expand), m_includes(includes)
    {
    }

    // The lines of `text` into `out`; relative names of included files are taken against
    // `directory` (empty: the current directory), as if it were the current directory.
    void processLines(const QByteArray &text, const QString &directory, QByteArray &out, int depth)
    {
        qsizetype start = 0;
        const qsizetype size = text.size();
        while (start < size) {
            qsizetype end = text.indexOf('\n', start);
            const qsizetype next = end < 0 ? size : end + 1;
            if (end < 0)
                end = size;
            const QByteArray line = QByteArray::fromRawData(text.constData() + start, end - start);
            start = next;
            QByteArray name;
            if (m_includes && includedName(line, name)) {
                include(name, directory, out, depth);
                continue;
            }
            if (m_expand && line.contains("$"))
                out += expanded(line);
            else
                out += line;
            out += '\n';
        }
    }

private:
    static bool includedName(const QByteArray &line, QByteArray &name)
    {
        const qsizetype word = line.indexOf("#include");
        if (word < 0)
            return false;
        const qsizetype open = line.indexOf('"', word + 8);
        if (open < 0)
            return false;
        const qsizetype close = line.indexOf('"', open + 1);
        if (close < 0)
            return false;
        name = line.mid(open + 1, close - open - 1);
        return true;
    }

    void include(const QByteArray &name, const QString &directory, QByteArray &out, int depth)
    {
        if (depth > maximumIncludeDepth)
            failWith("filecopy failed: #include recursion depth exceeded\n");
        const QString written = QString::fromLocal8Bit(name);
        const QString path = directory.isEmpty() || QDir::isAbsolutePath(written)
                                 ? written
                                 : directory + QLatin1Char('/') + written;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            failWith("filecopy failed: can't read from \"%s\" \n", name.constData());
        const QByteArray text = file.readAll();
        file.close();
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString inner = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : path.left(slash));
        processLines(text, inner, out, depth + 1);
    }

    QByteArray expanded(const QByteArray &line)
    {
        // Text that is not UTF-8 goes through Latin-1, which keeps every byte it does not expand.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(line);
        const bool latin1 = utf8.hasError();
        if (latin1)
            text = QString::fromLatin1(line);
        MacroSystem *system = macroSystem();
        for (int pass = 0;; ++pass) {
            const QString next = system->expandMacros(text, m_macros, true, true);
            if (next == text)
                break;
            if (pass + 1 >= maximumExpansionPasses)
                failWith("filecopy failed: macro expansion does not end in \"%s\"\n", line.constData());
            text = next;
        }
        return latin1 ? text.toLatin1() : text.toUtf8();
    }

    const MacroMap &m_macros;
    bool m_expand;
    bool m_includes;
};

void giveTimesAndMode(const QString &source, const QString &target)
{
    struct stat st;
    const QByteArray from = QFile::encodeName(source);
    if (::stat(from.constData(), &st) != 0)
        return;
    const QByteArray to = QFile::encodeName(target);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.constData(), times, 0);
    ::chmod(to.constData(), (st.st_mode & 07777) & ~mode_t(currentUmask()));
}

// The old target gives way as if deleted first: a link is removed (the copy becomes a file
// of its own, the link's target is left alone) and a read-only file is made writable, so
// that the replacement may be renamed over it.
void clearWayFor(const QString &target)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(target);
    if (::lstat(name.constData(), &st) != 0)
        return;
    if (S_ISLNK(st.st_mode))
        removeFile(target);
    else if (S_ISREG(st.st_mode) && ::access(name.constData(), W_OK) != 0)
        setFileWritable(target, true);
}

void copyAsText(const QString &source, const QString &target, TextCopy &copy)
{
    const QByteArray sourceName = local(source);
    QFile in(source);
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly))
        failWith("filecopy failed: can't read from \"%s\" \n", sourceName.constData());
    const QByteArray text = in.readAll();
    in.close();
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 64);
    copy.processLines(text, QString(), out, 0);
    OutputSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        failWith("filecopy failed: can't write to \"%s\" \n", local(target).constData());
    giveTimesAndMode(source, target);
}

void copyAsBytes(const QString &source, const QString &target)
{
    constexpr std::size_t bufferSize = 128 * 1024;
    auto buffer = std::make_unique<char[]>(bufferSize);
    if (copyFileContents(source, target, buffer.get(), bufferSize) != 1)
        failWith("filecopy failed: can't copy \"%s\" to \"%s\"\n", local(source).constData(),
                 local(target).constData());
}

} // namespace

int filecopyMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "filecopy");
    try {
        FilecopyArgParse parser;
        std::vector<std::string> definitions;
        bool expand = false, includes = false, makeDirectory = false, verbose = false;
        const int next = ArgParseOption::NextWord;
        const int flag = ArgParseOption::Switch;
        parser.addOption("-D", next, [&](const char *, const char *value) { definitions.emplace_back(value); });
        parser.addOption("-M", next, [&](const char *option, const char *value) {
            const QStringList pieces = QString::fromLocal8Bit(value).split(QLatin1Char('='), Qt::SkipEmptyParts);
            if (pieces.size() != 2)
                failWith("filecopy failed: syntax error in argument to \"%s\"\n", option);
            QFile file(pieces[1]);
            if (!file.open(QIODevice::ReadOnly))
                failWith("filecopy failed: can't open \"%s\"\n", local(pieces[1]).constData());
            definitions.push_back(local(pieces[0]).toStdString() + '=' + file.readAll().toStdString());
        });
        parser.addOption("-expandmacros", flag, &expand);
        parser.addOption("-includes", flag, &includes);
        parser.addOption("-makedir", flag, &makeDirectory);
        parser.addOption("-verbose", flag, &verbose);
        parser.addOption("-help", flag, [](const char *, const char *) {
            printFilecopyUsage();
            throw FilecopyUsageShown();
        });
        if (argc <= 1) {
            printFilecopyUsage();
            return 0;
        }
        parser.parse(argc - 1, argv + 1, 1);
        if (diagnostics.errorCount() != 0)
            return 1;
        if (parser.files.size() < 2) {
            printFilecopyUsage();
            return 0;
        }

        QString destination = QString::fromLocal8Bit(parser.files.back().c_str());
        QStringList sources;
        for (std::size_t i = 0; i + 1 < parser.files.size(); ++i) {
            const QString source = QString::fromLocal8Bit(parser.files[i].c_str());
            if (source.contains(QLatin1Char('*')) || source.contains(QLatin1Char('?'))) {
                QList<FilePath> matches;
                expandWildcards(source, matches);
                QStringList paths;
                for (const FilePath &match : matches)
                    paths.append(match.path());
                paths.sort();
                sources += paths;
            } else {
                sources.append(source);
            }
        }
        bool toDirectory = false;
        if (destination.endsWith(QLatin1Char('/')) || destination.endsWith(QLatin1Char('\\'))) {
            destination.chop(1);
            toDirectory = true;
        } else {
            toDirectory = QFileInfo(destination).isDir();
        }
        if (makeDirectory)
            makeDirectoryPath(toDirectory ? destination : QFileInfo(destination).path());

        std::unique_ptr<MacroSystem> macros;
        MacroMap macroMap;
        std::unique_ptr<TextCopy> textCopy;
        if (expand || includes) {
            macros = std::make_unique<MacroSystem>();
            setMacroSystem(macros.get());
            setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
            macros->addSystemPathMacro(QStringLiteral("KestDir"), installationDirectory(),
                                       QStringLiteral("The install directory of the product."));
            QStringList list;
            for (const std::string &definition : definitions)
                list.append(QString::fromLocal8Bit(definition.c_str()));
            macroMap = MacroSystem::macroMapFromList(list);
            textCopy = std::make_unique<TextCopy>(macroMap, expand, includes);
        }
        struct RegistryReset {
            bool active;
            ~RegistryReset()
            {
                if (active)
                    setMacroSystem(nullptr);
            }
        } reset{bool(macros)};

        for (const QString &source : sources) {
            const QString target = toDirectory ? destination + QLatin1Char('/') + QFileInfo(source).fileName()
                                               : destination;
            if (isSameRegularFile(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString()))
                failWith("filecopy failed: can't copy \"%s\" to \"%s\"\n", local(source).constData(),
                         local(target).constData());
            clearWayFor(target);
            if (verbose) {
                std::printf("Copying %s to %s\n", local(source).constData(), local(target).constData());
                std::fflush(stdout);
            }
            if (textCopy)
                copyAsText(source, target, *textCopy);
            else
                copyAsBytes(source, target);
        }
        return 0;
    } catch (const FilecopyUsageShown &) {
        return 0;
    } catch (const UtilityFailure &) {
        return 1;
    }
}
