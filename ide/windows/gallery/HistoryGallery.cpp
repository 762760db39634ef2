// historygallery: "history" shows a Recent Files window over a week of visits, grouped by the
// age of the last visit, with ratings and pins; "references" shows the References window after a
// real search (libclang in process) for a function of the search tests' fixture, a header's
// places among them, for history-window.png and references.png.
#include "core/FilePath.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/language/ClangDLL.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/HistoryWindow.h"
#include "ide/windows/ReferencesWindow.h"

#include <QVBoxLayout>

#include <memory>

namespace {

const QString fixture = QStringLiteral(TARVEX_SOURCE_DIR "/ide/search/gui/tests/data");

class FixtureHost : public QObject, public KestLanguageHost {
public:
    explicit FixtureHost(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(hostObjectName)); }
    QStringList indexableSourceFiles() override
    {
        return {fixture + QStringLiteral("/first.c"), fixture + QStringLiteral("/second.c")};
    }
    QStringList compilerArguments(const FilePath &file) override
    {
        return {QStringLiteral("-working-directory=") + fixture, file.path()};
    }
};

void fillVisits(HistoryManager &store)
{
    struct Visit {
        const char *path;
        int daysAgo;
        int rating;
        bool pinned;
    };
    const Visit visits[] = {
        {"/home/dev/blinky/main.c", 0, 5, true},   {"/home/dev/blinky/timer.c", 0, 3, false},
        {"/home/dev/blinky/board.h", 1, 0, false}, {"/home/dev/blinky/uart.c", 1, 4, false},
        {"/home/dev/helloc/main.c", 3, 2, true},   {"/home/dev/helloc/vectors.s", 9, 0, false},
        {"/home/dev/notes/todo.md", 40, 1, false},
    };
    int minutes = 0;
    for (const Visit &visit : visits) {
        Bookmark link(QString::fromLatin1(visit.path), 1, -1, QString(), Bookmark::None);
        link.time = QDateTime::currentDateTime().addDays(-visit.daysAgo).addSecs(-60 * ++minutes);
        link.importance = visit.rating;
        link.pinned = visit.pinned;
        store.insert(link);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("history");
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    HistoryManager store;
    std::unique_ptr<ClangDLL> clang;
    if (mode == QLatin1String("references")) {
        window.setObjectName(QStringLiteral("references-gallery"));
        window.resize(640, 330);
        new FixtureHost(&window);
        clang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        setClangService(clang.get());
        auto *references = new ReferencesWindow(QStringLiteral("References"), QPixmap(),
                                                QStringLiteral("ReferencesWindow"), &window,
                                                QStringLiteral("$ide_references_window"));
        layout->addWidget(references);
        const QString file = fixture + QStringLiteral("/second.c");
        const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {file}, true, false);
        const ClangCursor use = clang->cursorReferenced(clang->cursorAt(unit, file, 9, 9));
        const QString usr = clang->cursorUSR(use);
        clang->disposeTranslationUnit(unit);
        references->findReferences(clang.get(), nullptr, usr, QStringLiteral("bump"));
    } else {
        window.setObjectName(QStringLiteral("history-gallery"));
        window.resize(560, 330);
        fillVisits(store);
        auto *history = new HistoryWindow(QStringLiteral("Recent Files"), QPixmap(), QStringLiteral("FileHistoryWindow"),
                                          &window, QStringLiteral("$ide_file_history_window"), &store, nullptr);
        history->setEmptyText(QStringLiteral("No history"));
        history->setColumns({5, 3, 10, 7}, {7, 9, 0}, BookmarkQuery{7, 7, 0});
        history->groupView();
        history->list()->setColumnWidth(0, 200);
        history->list()->setColumnWidth(1, 90);
        history->list()->setColumnWidth(2, 40);
        layout->addWidget(history);
    }
    const int status = gallery.run(&window);
    setClangService(nullptr);
    return status;
}
