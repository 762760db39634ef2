// pendingchangesgallery: the Pending Changes window over the changes of a working copy of the
// blink example (modified, added, removed, an update and a conflict), one row selected, with
// the tool strip of the description, for pending-changes.png.
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestListView.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <map>

namespace {

// The project window of the gallery: every listed file is one of its items.
class GalleryItems : public PendingChangesHost {
public:
    std::map<QString, SourceControlItem> items;
    bool sourceControlItem(const QString &path, SourceControlItem &item) override
    {
        auto found = items.find(path);
        if (found == items.end())
            return false;
        item = found->second;
        return true;
    }
    bool sourceControlConnected() override { return true; }
    SourceCodeControlSystemProviderInterface *sourceControlProvider() override { return nullptr; }
    QString repositoryPath() override { return QStringLiteral("examples/blinklib"); }
    void runSourceControlOnSelectedItems(int, const QStringList &) override {}
    void compareWithRevision(const QString &, const QString &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    window.setObjectName(QStringLiteral("pending-changes-gallery"));
    window.resize(620, 260);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);

    // The command set's commands the window copies and its strip shows.
    for (int base = SccCommit; base <= SccGet; ++base)
        for (int form : {0, int(SccRecursive), int(SccImmediate), SccImmediate | SccRecursive})
            new KestAction(QIcon(), &window, sourceControlActionName(base | form));
    const std::pair<const char *, const char *> strip[] = {{"SourceControlRefresh", "refresh"},
                                                           {"SourceControlCompare", "scc-compare"},
                                                           {"SourceControlShowLog", "list-item"}};
    for (auto [name, icon] : strip)
        new KestAction(commandIconSet(QLatin1String(icon)), &window, QLatin1String(name));
    for (auto [code, icon] : {std::pair{SccCommit, "scc-commit"}, std::pair{SccRevert, "scc-revert"}})
        if (KestAction *command = GUIBuilder::findCommand(sourceControlActionName(code)))
            command->setIcon(commandIconSet(QLatin1String(icon)));

    GalleryItems items;
    auto *pending = new PendingChangesWindow(QStringLiteral("Pending Changes"), QPixmap(),
                                             QStringLiteral("PendingChangesWindow"), &window,
                                             QStringLiteral("$ide_pending_changes"), &items);
    layout->addWidget(pending);
    const struct {
        const char *path;
        int flags;
        const char *author;
    } changes[] = {
        {"blink/main.s", Controlled | Modified, "Ada Lindqvist"},
        {"blink/blink.h", Controlled | Modified, "Ada Lindqvist"},
        {"blink/timer.s", Controlled | Added, ""},
        {"blink/old_delay.s", Controlled | Removed, "Jon Marsh"},
        {"lib/ports.s", Controlled | UpdateAvailable, "Jon Marsh"},
        {"lib/clock.s", Controlled | InConflict | Modified, "Ada Lindqvist"},
    };
    for (const auto &change : changes) {
        ProjectItemInfo info;
        info.kind = ProjectItemInfo::ControlledKind;
        info.flags = change.flags;
        info.relativePath = QString::fromLatin1(change.path);
        info.lastAuthor = QString::fromLatin1(change.author);
        info.statusName = sourceControlStatusName(info.kind, info.flags);
        items.items[info.relativePath] = SourceControlItem{info, QStringLiteral("/home/dev/") + info.relativePath};
        pending->updateItem(info);
    }
    pending->list()->setColumnWidth(0, 130);
    pending->list()->setColumnWidth(1, 120);
    pending->list()->setColumnWidth(2, 110);
    pending->row(QStringLiteral("blink/main.s"))->setSelected(true);
    return gallery.run(&window);
}
