// The IDE editor's libclang answers, in process: typing-to-popup on a 2,000-line C file after a
// warm-up (each keystroke: the unsaved text, a fresh translation unit, the completion, its
// collation; aim p50 under 300 ms), the same through a shown KestCodeEdit from the key events of
// "->" until its suggestion popup is visible (aim p50 under 300 ms), and go to definition from a
// header's function into the source of the same base name in a 50-file project (aim under 2 s).
// Run by hand, offscreen.
//
// Recorded on the shared 8-core development machine (load about 16, other helpers building and
// testing), libclang 14 in process: typing to suggestions p50 20.7 ms, p90 31.2 ms, max 50.6 ms
// over 35 keystrokes; go to definition across the 50 files 19.5 ms median (one file parsed
// besides the own, the header's namesake).
//
// Later, at load about 2 and on cores 5-9 of the shared machine: "->" to the editor's popup
// p50 24.1 ms, p90 24.9 ms, max 26.2 ms over 30 runs; in the same run typing to suggestions
// p50 7.0 ms, p90 7.4 ms, and go to definition 6.8 ms median.
#include "BenchIde.h"

#include "core/FilePath.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/SuggestionPopup.h"
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/SourceNavigation.h"
#include "ide/editor/kest/assist/SuggestionSet.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// 2,000 lines: a record type, 400 small functions over it, and the function being typed in last.
QString completionSource()
{
    QStringList lines;
    lines << "struct sample { int value; int count; const char *name; struct sample *next; };";
    for (int i = 0; lines.size() < 1994; ++i) {
        lines << QStringLiteral("static int step_%1(struct sample *s, int k)").arg(i) << "{"
              << QStringLiteral("    return s->value * %1 + k;").arg(i) << "}" << "";
    }
    lines << "int main(void)" << "{" << "    struct sample s = {0};" << "    struct sample *p = &s;"
          << "    p" << "}";
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void benchCompletion(ClangInterface &clang, const QString &directory)
{
    const QString file = directory + QStringLiteral("/typing.c");
    QString text = completionSource();
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(text.toUtf8());
    out.close();
    const int line = int(text.count(QLatin1Char('\n'))) - 1; // "    p", 1-based
    const QByteArray name = file.toUtf8();
    CompletionRequest request;
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        // One more keystroke on the line: "->" then the start of a member name.
        QStringList lines = text.split(QLatin1Char('\n'));
        const QString typed = QStringLiteral("    p->") + QString(QLatin1String("value")).left(i % 4);
        lines[line - 1] = typed;
        const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
        const ClangUnsavedFile unsaved{name.constData(), bytes.constData(), static_cast<unsigned long>(bytes.size())};
        const auto start = Clock::now();
        const CompletionContext context = completionContextAt(typed, int(typed.size()));
        SuggestionSet set;
        set.prefix = context.prefix;
        set.memberContext = context.memberContext;
        if (!request.start(clang, {file}, &unsaved, 1, file, line, context.requestColumn + 1, context.prefix,
                           context.memberContext, false)) {
            std::printf("completion request failed\n");
            return;
        }
        while (!request.poll())
            QCoreApplication::processEvents();
        collateClangSuggestions(clang, set, false);
        CompletionRequest::disposeUnit(&clang);
        const double ms = milliseconds(start);
        if (i >= 5) // after the warm-up
            times.push_back(ms);
        if (set.items.isEmpty())
            std::printf("no suggestions at keystroke %d\n", i);
    }
    std::printf("typing to suggestions, 2,000-line file: p50 %.1f ms, p90 %.1f ms, max %.1f ms (%zu keystrokes)\n",
                percentile(times, 0.5), percentile(times, 0.9), percentile(times, 1.0), times.size());
}

// The file is in a project whose arguments are the file alone, as the completion tests have it.
// A top-level window of its own (never shown), so the editor finds it as its host.
class BenchLanguageHost : public QWidget, public KestLanguageHost {
public:
    QString file;
    QStringList compilerArguments(const FilePath &path) override
    {
        return path.path() == file ? QStringList{file} : QStringList();
    }
};

// The same typing as the user does it: "->" as key events into a shown editor, until the
// suggestion popup is on the screen. Everything between counts: the key handling, the suggestion
// timer, the unsaved text, the parse, the polls of the completion timer, the collation and the
// popup's layout.
void benchEditorCompletion(const QString &directory)
{
    const QString file = directory + QStringLiteral("/editor.c");
    const QString text = completionSource();
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(text.toUtf8());
    out.close();
    const int line = int(text.count(QLatin1Char('\n'))) - 1; // "    p", 1-based
    BenchLanguageHost host;
    host.file = file;
    auto editor = std::make_unique<KestCodeEdit>();
    editor->resize(800, 600);
    if (!editor->load(FilePath(file))) {
        std::printf("cannot load %s\n", qPrintable(file));
        return;
    }
    editor->show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 35; ++i) {
        // Back to "    p" with the caret after it and no popup.
        delete KestCodeEdit::suggestionPopup();
        editor->setText(text);
        editor->gotoLine(line, 6);
        QApplication::processEvents();
        const auto start = Clock::now();
        QTest::keyClicks(editor.get(), QStringLiteral("->"));
        bool shown = false;
        while (!shown && milliseconds(start) < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
            shown = popup && popup->isVisible();
        }
        const double ms = milliseconds(start);
        if (!shown) {
            std::printf("no suggestion popup at run %d\n", i);
            break;
        }
        if (i >= 5) // after the warm-up
            times.push_back(ms);
    }
    delete KestCodeEdit::suggestionPopup();
    editor.reset();
    if (times.empty())
        return;
    std::printf("\"->\" to the suggestion popup in an editor, 2,000-line file: p50 %.1f ms, p90 %.1f ms, max %.1f ms "
                "(%zu runs; aim p50 < 300 ms)\n",
                percentile(times, 0.5), percentile(times, 0.9), percentile(times, 1.0), times.size());
}

void benchDefinition(ClangInterface &clang, const QString &directory)
{
    QStringList files;
    for (int i = 0; i < 50; ++i) {
        const QString base = directory + QStringLiteral("/unit%1").arg(i);
        QFile header(base + QStringLiteral(".h"));
        header.open(QIODevice::WriteOnly);
        header.write(QStringLiteral("int work_%1(int v);\nint twice_%1(int v);\n").arg(i).toUtf8());
        QFile source(base + QStringLiteral(".c"));
        source.open(QIODevice::WriteOnly);
        QString body = QStringLiteral("#include \"unit%1.h\"\n").arg(i);
        if (i > 0)
            body += QStringLiteral("#include \"unit%1.h\"\n").arg(i - 1);
        body += QStringLiteral("int twice_%1(int v)\n{\n    return v * 2;\n}\n").arg(i);
        body += QStringLiteral("int work_%1(int v)\n{\n    return twice_%1(v)%2;\n}\n")
                    .arg(i)
                    .arg(i > 0 ? QStringLiteral(" + work_%1(v)").arg(i - 1) : QString());
        source.write(body.toUtf8());
        files << base + QStringLiteral(".c");
    }
    // From the last unit's call of the previous unit's work function (declared in its header).
    const QString from = files.last();
    const int line = 9, column = 26;
    NavigationProject project;
    project.indexableFiles = files;
    int parsed = 0;
    project.argumentsOf = [&parsed](const QString &file) {
        ++parsed;
        return QStringList{file};
    };
    std::vector<double> times;
    for (int i = 0; i < 6; ++i) {
        parsed = 0;
        const auto start = Clock::now();
        const uint32_t unit = clang.parseTranslationUnit(0, nullptr, 0, {from}, true, false);
        const NavigationTarget target = findNavigationTarget(clang, unit, from, line, column, true, project);
        clang.disposeTranslationUnit(unit);
        times.push_back(milliseconds(start));
        if (target.kind != NavigationTarget::Location || !target.location.fileName.endsWith(QLatin1String("unit48.c")))
            std::printf("definition not found: %d %s\n", int(target.kind), qPrintable(target.location.fileName));
    }
    std::printf("go to definition across 50 files: median %.1f ms, max %.1f ms (%d file(s) parsed besides the own)\n",
                percentile(times, 0.5), percentile(times, 1.0), parsed);
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    // The editor takes its settings' defaults from the description.
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    std::unique_ptr<EnvironmentSettings> settings = makeBenchSettings();
    if (PropertyValue *typing = settings->findSetting(QStringLiteral("Text Editor/Suggest Completion While Typing")))
        typing->setValue(QStringLiteral("Yes"));
    ScannerRegistry::global().registerStandardScanners(true);
    QTemporaryDir directory;
    ClangDLL clang(defaultClangLibraryPath());
    setClangService(&clang);
    benchCompletion(clang, directory.path());
    benchEditorCompletion(directory.path());
    benchDefinition(clang, directory.path());
    setClangService(nullptr);
    return 0;
}
