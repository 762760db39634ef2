// The language windows: the C outline of a 20,000-line source with its parse (goal 150 ms or
// less), the outline of a 2 MB memory map rebuilt from its editor (goal 300 ms or less), and the
// source navigator filling 10,000 rows from its index and narrowing them (goal 200 ms or less), and
// its index of 200 files beside the same libclang work done bare (goal: 5 % more at most).
// Run by hand, offscreen; each figure the fastest, mean and slowest of several runs. Named
// arguments ("c-outline", "memory-map", "navigator", "index") run only those figures.
#include "core/FilePath.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/gui/COutline.h"
#include "ide/language/gui/OutlineWindow.h"
#include "ide/language/gui/SourceBrowserWindow.h"
#include "ide/language/tests/FakeClang.h"
#include "ide/search/LineSource.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double fastest = 1e9, mean = 0, slowest = 0;
    // The thread's processor time of the fastest run: what a shared machine's load changes least.
    double processor = 0;
};

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Figures timeRuns(int runs, const std::function<void()> &run)
{
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        const double cpu = threadMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms < figures.fastest)
            figures.processor = threadMilliseconds() - cpu;
        figures.fastest = std::min(figures.fastest, ms);
        figures.slowest = std::max(figures.slowest, ms);
        figures.mean += ms / runs;
    }
    return figures;
}

// A goal of 0: a figure compared with another, not with a goal of its own.
void report(const char *what, const Figures &figures, int goal)
{
    std::printf("%s: %.1f ms fastest (%.1f ms processor), %.1f mean, %.1f slowest", what, figures.fastest,
                figures.processor, figures.mean, figures.slowest);
    if (goal > 0)
        std::printf(" (goal <= %d)", goal);
    std::printf("\n");
}

class Lines : public OpenDocumentLines {
public:
    bool documentLines(const QString &, QStringList &out) const override
    {
            out = lines;
            return true;
    }
    QStringList lines;
};

// 20,000 lines of the shapes a C file has: includes, defines, conditionals, structs, variables
// and functions with bodies.
QStringList cSource()
{
    QStringList lines;
    for (int i = 0; lines.size() < 20000; ++i) {
        lines << QStringLiteral("#include \"part%1.h\"").arg(i) << QStringLiteral("#define LIMIT_%1 %1").arg(i)
              << QStringLiteral("#ifdef FEATURE_%1").arg(i) << QStringLiteral("static int counter_%1;").arg(i)
              << QStringLiteral("#else") << QStringLiteral("static long counter_%1;").arg(i) << QStringLiteral("#endif")
              << QStringLiteral("typedef struct point_%1 {").arg(i) << QStringLiteral("    int x, y;")
              << QStringLiteral("} point_%1;").arg(i) << QStringLiteral("// FIXME: check the range of %1").arg(i)
              << QStringLiteral("int handler_%1(int channel, const char *name)").arg(i) << QStringLiteral("{")
              << QStringLiteral("    int local = channel * %1;").arg(i)
              << QStringLiteral("    if (local > LIMIT_%1) {").arg(i) << QStringLiteral("        local = 0;")
              << QStringLiteral("    }") << QStringLiteral("    return local + counter_%1;").arg(i) << QStringLiteral("}")
              << QString();
    }
    return lines;
}

// A memory map of about 2 MB: peripherals of registers with bit fields and comments.
QString memoryMap()
{
    QString text = QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"Bench\">\n");
    for (int p = 0; text.size() < 2 * 1024 * 1024; ++p) {
        text += QStringLiteral("  <!-- peripheral %1 and what its registers do -->\n").arg(p);
        text += QStringLiteral("  <Peripheral name=\"P%1\" start=\"0x%2\" size=\"0x40\">\n").arg(p).arg(0x100 + p * 0x40, 0, 16);
        for (int r = 0; r < 8; ++r) {
            text += QStringLiteral("    <Register name=\"P%1R%2\" address=\"0x%3\" size=\"2\" access=\"ReadWrite\">\n")
                        .arg(p).arg(r).arg(0x100 + p * 0x40 + r * 2, 0, 16);
            for (int f = 0; f < 4; ++f)
                text += QStringLiteral("      <Field name=\"F%1\" start=\"%2\" size=\"4\">Bits of field %1</Field>\n").arg(f).arg(f * 4);
            text += QStringLiteral("    </Register>\n");
        }
        text += QStringLiteral("  </Peripheral>\n");
    }
    return text + QStringLiteral("</Root>\n");
}

// One file whose index holds 10,000 declarations of every kind the navigator lists.
class ManyDeclarations : public FakeClang {
public:
    int collectDiagnostics(uint32_t) override { return 0; }
    const DiagnosticRecord *nextDiagnostic() override { return nullptr; }
    void collectDeclarations(uint32_t, bool) override { m_next = 0; }
    const DeclarationRecord *nextDeclaration() override
    {
            if (m_next >= 10000)
                return nullptr;
            const int i = m_next++;
            static const int kinds[] = {ClangKindFunctionDecl, ClangKindVarDecl, ClangKindTypedefDecl, ClangKindClassDecl};
            m_record.kind = kinds[i % 4];
            m_record.usr = QStringLiteral("c:@F@symbol_%1").arg(i);
            m_record.displayName = QStringLiteral("symbol_%1(int channel, const char *name)").arg(i);
            m_record.fileName = QStringLiteral("/bench/symbols.c");
            m_record.line = i + 1;
            m_record.column = 5;
            m_record.isDefinition = 1;
            return &m_record;
    }

private:
    int m_next = 0;
    DeclarationRecord m_record;
};

// Files of a project on disk, parsed with their directory.
class ProjectFiles : public QObject, public KestLanguageHost {
public:
    ProjectFiles(QObject *parent, QString directory, QStringList files)
        : QObject(parent), directory(std::move(directory)), files(std::move(files))
    {
            setObjectName(QLatin1String(hostObjectName));
    }
    QStringList indexableSourceFiles() override { return files; }
    QStringList compilerArguments(const FilePath &file) override
    {
            return {QStringLiteral("-working-directory=") + directory, file.path()};
    }
    QString directory;
    QStringList files;
};

class OneFile : public QObject, public KestLanguageHost {
public:
    explicit OneFile(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(hostObjectName)); }
    QStringList indexableSourceFiles() override { return {QStringLiteral("/bench/symbols.c")}; }
    QStringList compilerArguments(const FilePath &) override { return {QStringLiteral("/bench/symbols.c")}; }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList only = app.arguments().mid(1);
    const auto wanted = [&only](const char *figure) { return only.isEmpty() || only.contains(QLatin1String(figure)); };

    Lines source;
    source.lines = cSource();
    if (wanted("c-outline")) {
        int rows = 0;
        const Figures outline = timeRuns(5, [&] {
            KestListView list;
            LanguageIcons icons;
            buildCOutline(&list, &icons, [](const QString &) { return true; }, QStringLiteral("/bench/source.c"),
                          &source, {QStringLiteral("FIXME")});
            rows = list.topLevelItemCount();
        });
        std::printf("C outline of %d lines (%d top-level rows):\n", int(source.lines.size()), rows);
        report("  parse and rows", outline, 150);
    }

    // The windows of each figure go before the next, so their timers and paints stay out of it.
    if (wanted("c-outline")) {
        QWidget holder;
        holder.resize(400, 800);
        auto *window = new OutlineWindow(QStringLiteral("Code O&utline"), QPixmap(), QStringLiteral("OutlineWindow"),
                                         &holder, QStringLiteral("outline"));
        auto *sourceEditor = new CodeEdit(&holder);
        sourceEditor->setFileName(FilePath(QStringLiteral("/bench/source.c")), true);
        sourceEditor->setText(source.lines.join(QLatin1Char('\n')));
        holder.show();
        window->setEditor(sourceEditor);
        report("  the outline window's rebuild of the editor, the documentation preview included",
               timeRuns(5, [&] { window->refresh(); }), 150);
    }
    if (wanted("memory-map")) {
        QWidget holder;
        holder.resize(400, 800);
        auto *window = new OutlineWindow(QStringLiteral("Code O&utline"), QPixmap(), QStringLiteral("OutlineWindow"),
                                         &holder, QStringLiteral("outline"));
        auto *editor = new CodeEdit(&holder);
        editor->setFileName(FilePath(QStringLiteral("/bench/map.xml")), true);
        const QString map = memoryMap();
        editor->setText(map);
        holder.show();
        window->setEditor(editor);
        const Figures xml = timeRuns(5, [&] { window->refresh(); });
        std::printf("XML outline of a %.1f MB memory map (%d rows):\n", map.toUtf8().size() / 1048576.0,
                    int(window->rowText().count(QLatin1Char('\n')) + 1));
        report("  rebuild", xml, 300);
    }
    if (wanted("navigator")) {
        ManyDeclarations clang;
        setClangService(&clang);
        QWidget parent;
        new OneFile(&parent);
        auto *navigator = new SourceBrowserWindow(QStringLiteral("Source &Navigator"), QPixmap(),
                                                  QStringLiteral("SourceNavigatorWindow"), &parent,
                                                  QStringLiteral("navigator"));
        parent.resize(400, 800);
        parent.show();
        QApplication::processEvents();
        const Figures fill = timeRuns(5, [&] {
            navigator->invalidate();
            navigator->update();
        });
        std::printf("source navigator, %d rows:\n", int(navigator->symbols().size()));
        report("  index and fill", fill, 200);
        const Figures filter = timeRuns(5, [&] {
            navigator->searchBox()->lineEdit()->setText(QStringLiteral("symbol_12"));
            navigator->searchBox()->lineEdit()->clear();
        });
        report("  narrow to \"symbol_12\" and back", filter, 200);
        setClangService(nullptr);
    }

    if (!wanted("index"))
        return 0;
    // 200 files indexed by the navigator against the same parses and walks done bare.
    QTemporaryDir directory;
    QStringList files;
    QString header;
    for (int i = 0; i < 200; ++i) {
        header += QStringLiteral("int shared_%1(int x);\n").arg(i);
        files << directory.filePath(QStringLiteral("file_%1.c").arg(i));
        QFile file(files.last());
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("#include \"shared.h\"\ntypedef unsigned type_%1;\nstatic int counter_%1;\n"
                                  "int shared_%1(int x)\n{\n    return x + counter_%1;\n}\n")
                       .arg(i)
                       .toUtf8());
    }
    {
            QFile file(directory.filePath(QStringLiteral("shared.h")));
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            file.write(header.toUtf8());
    }
    ClangDLL libclang(defaultClangLibraryPath());
    const Figures bare = timeRuns(3, [&] {
        for (const QString &file : files) {
            const uint32_t unit = libclang.parseTranslationUnit(
                0, nullptr, 0, {QStringLiteral("-working-directory=") + directory.path(), file}, true, false);
            libclang.collectDiagnostics(unit);
            while (libclang.nextDiagnostic()) {
            }
            libclang.collectDeclarations(unit, false);
            while (libclang.nextDeclaration()) {
            }
            libclang.disposeTranslationUnit(unit);
        }
    });
    setClangService(&libclang);
    QWidget project;
    new ProjectFiles(&project, directory.path(), files);
    auto *indexer = new SourceBrowserWindow(QStringLiteral("Source &Navigator"), QPixmap(),
                                            QStringLiteral("SourceNavigatorWindow"), &project, QStringLiteral("indexer"));
    const Figures indexed = timeRuns(3, [&] {
        indexer->invalidate();
        indexer->update();
    });
    std::printf("200 files through libclang in process:\n");
    report("  bare parses and walks", bare, 0);
    report("  the navigator's index", indexed, 0);
    std::printf("  overhead %.1f %% on the fastest runs (goal <= 5 %%)\n", (indexed.fastest / bare.fastest - 1) * 100);
    setClangService(nullptr);
    return 0;
}
