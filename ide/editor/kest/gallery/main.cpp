// kestgallery: the IDE code editor on a small C project with libclang in process: page 0 waits
// for typing (the steps type "->" for the suggestion popup with the call's signature), page 1
// shows the error list's marks and the diagnostic popup of a warning with its option button.
#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/SuggestionPopup.h"
#include "ide/language/ClangDLL.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const char *const header =
    "#ifndef SHAPES_H\n"
    "#define SHAPES_H\n"
    "\n"
    "struct shape {\n"
    "    int width;\n"
    "    int height;\n"
    "    const char *name;\n"
    "};\n"
    "\n"
    "int area(const struct shape *s);\n"
    "int scale(int value, int factor);\n"
    "\n"
    "#endif\n";

const char *const source =
    "/* Scales a shape's width and reports its area. */\n"
    "#include \"shapes.h\"\n"
    "\n"
    "int report(struct shape *p)\n"
    "{\n"
    "    int unused = 0;\n"
    "    int a = area(p);\n"
    "    p->width = scale(p";

// The two files belong to the project; the error list holds a warning and an error.
// A top-level window of its own (never shown), so the page's editors find it as their host.
class GalleryHost : public QWidget, public KestLanguageHost {
public:
    QStringList files;
    QList<Bookmark> errors;
    QStringList compilerArguments(const FilePath &file) override
    {
        return files.contains(file.path()) ? QStringList{file.path()} : QStringList();
    }
    QList<Bookmark> errorList() override { return errors; }
};

} // namespace

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("TARVEX_ROOT_USER_DIR"))
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);
    GUIBuilder builder;
    if (!builder.load(installationDirectory() + QStringLiteral("/bin/kest.xml")))
        return 1;
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->setSaveEnabled(false);
    settings->defineSettings();
    for (auto [key, value] : {std::pair{"Text Editor/Suggest Completion While Typing", "Yes"},
                              std::pair{"Text Editor/Diagnostic Icons", "Yes"},
                              std::pair{"Text Editor/Enable Popup Diagnostics", "Yes"},
                              std::pair{"Text Editor/Line Number Mode", "2"}}) {
        if (PropertyValue *setting = settings->findSetting(QLatin1String(key)))
            setting->setValue(QLatin1String(value));
    }

    const QString headerPath = home.filePath(QStringLiteral("shapes.h"));
    const QString sourcePath = home.filePath(QStringLiteral("report.c"));
    for (auto [path, text] : {std::pair{headerPath, header}, std::pair{sourcePath, source}}) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    std::unique_ptr<ClangDLL> clang;
    try {
        clang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        setClangService(clang.get());
    } catch (...) {
        // Without libclang the page shows the editor alone.
    }
    GalleryHost host;
    host.files = {sourcePath};
    host.errors = {Bookmark(sourcePath, 6, 9, QStringLiteral("unused variable 'unused' [-Wunused-variable]"), 3),
                   Bookmark(sourcePath, 8, 25, QStringLiteral("expected expression"), 4)};

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("IDE editor gallery"));
    auto *stack = new QStackedWidget(&window);
    window.setCentralWidget(stack);
    auto *completion = new KestCodeEdit(stack, QStringLiteral("completion-page"));
    completion->load(FilePath(sourcePath));
    stack->addWidget(completion);
    auto *diagnostics = new KestCodeEdit(stack, QStringLiteral("diagnostics-page"));
    diagnostics->load(FilePath(sourcePath));
    diagnostics->refreshDiagnosticMarks();
    stack->addWidget(diagnostics);

    window.resize(760, 360);
    window.show();
    window.activateWindow();
    // Placed once the view knows its size, so the whole file shows.
    completion->gotoLine(8, 23);
    completion->setTopLine(0);
    completion->setLeftColumn(0);
    completion->setFocus();
    startTestSteps(&window, [stack, diagnostics, &host](int index) {
        if (SuggestionPopup *popup = KestCodeEdit::suggestionPopup())
            popup->close();
        stack->setCurrentIndex(index);
        stack->currentWidget()->setFocus();
        if (index == 1) {
            QTimer::singleShot(100, diagnostics, [diagnostics, &host] {
                diagnostics->gotoLine(6, 9);
                diagnostics->showDiagnosticPopup(host.errors.front());
            });
        }
    });
    const int status = app.exec();
    setClangService(nullptr);
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
