// What the completion, diagnostics and navigation tests of the IDE editor share: a language host
// that answers from the test, libclang in process as the service, and the C files of the
// assistance tests copied into the test's directory.
#pragma once

#include "KestEditTestSupport.h"

#include "core/FilePath.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/SuggestionPopup.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/language/ClangDLL.h"
#include "project/build/Bookmark.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

// A top-level window of its own (never shown), so the test's editors find it as their host.
class FakeLanguageHost : public QWidget, public KestLanguageHost {
public:
    // Files that belong to a project: their arguments are the file alone.
    QSet<QString> projectFiles;
    QStringList indexable;
    QStringList includeDirectories;
    bool solution = true;
    QList<Bookmark> errors;
    QList<CodeTemplate> templates;
    SourceBrowserState browser = NoIndex;
    bool syntaxCheckable = false;
    // What it was asked.
    QList<Bookmark> wentTo, located;
    QStringList includeBases, checked, symbolsLookedUp;
    int sourceBrowserShown = 0;

    QStringList compilerArguments(const FilePath &file) override
    {
        return projectFiles.contains(file.path()) ? QStringList{file.path()} : QStringList();
    }
    QStringList indexableSourceFiles() override { return indexable; }
    bool canCheckSyntax(const FilePath &file) override { return syntaxCheckable && projectFiles.contains(file.path()); }
    void checkSyntax(const FilePath &file) override { checked << file.path(); }
    QString findIncludeFile(const QString &base, const QString &name, const FilePath &, bool *available) override
    {
        includeBases << base;
        *available = solution;
        QStringList directories = includeDirectories;
        if (!base.isEmpty())
            directories.prepend(base);
        for (const QString &directory : directories) {
            if (QFile::exists(directory + QLatin1Char('/') + name))
                return directory + QLatin1Char('/') + name;
        }
        return QString();
    }
    QList<Bookmark> errorList() override { return errors; }
    QList<CodeTemplate> codeTemplates() override { return templates; }
    void goToLocation(const Bookmark &where) override { wentTo << where; }
    void locateBookmark(const Bookmark &diagnostic) override { located << diagnostic; }
    SourceBrowserState sourceBrowserState() override { return browser; }
    bool goToSymbol(const QString &usr, const QString &name) override
    {
        symbolsLookedUp << usr << name;
        return false;
    }
    void showSourceBrowser() override { ++sourceBrowserShown; }
};

inline bool waitUntil(const std::function<bool()> &done, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class KestLanguageTest : public KestEditTest {
protected:
    KestLanguageTest()
    {
        saved = clangService();
        for (const char *name : {"main.c", "shapes.c", "shapes.h", "typing.c"}) {
            const QString target = files.filePath(QLatin1String(name));
            QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/ide/editor/kest/assist/tests/data/") + QLatin1String(name),
                        target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    ~KestLanguageTest() override
    {
        if (KestCodeEdit::suggestionPopup())
            delete KestCodeEdit::suggestionPopup();
        CompletionRequest::disposeUnit(clangService());
        setClangService(saved);
    }

    // libclang in process as the IDE's service.
    void useLibclang()
    {
        libclang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        setClangService(libclang.get());
    }
    QString path(const char *name) const { return files.filePath(QLatin1String(name)); }
    // An editor showing one of the copied files, which belongs to the project.
    KestCodeEdit *open(const char *name)
    {
        KestCodeEdit *editor = makeEditor();
        host.projectFiles << path(name);
        EXPECT_TRUE(editor->load(FilePath(path(name))));
        editor->show();
        return editor;
    }

    FakeLanguageHost host;
    std::unique_ptr<ClangInterface> libclang;
    ClangInterface *saved = nullptr;
};
