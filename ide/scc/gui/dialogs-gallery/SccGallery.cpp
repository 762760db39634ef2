// sccgallery: the Commit dialog of a working copy with modified, added and removed files (one
// of them hidden in the explorer, so unticked) and a comment typed, for commit-dialog.png.
#include "ide/scc/gui/SourceControlDialogs.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"

#include <vector>

namespace {

SourceControlItem changedFile(const char *path, int flags, bool visible)
{
    SourceControlItem item;
    item.status.kind = ProjectItemInfo::ControlledKind;
    item.status.flags = Controlled | flags;
    item.status.statusName = sourceControlStatusName(item.status.kind, item.status.flags);
    item.status.relativePath = QString::fromLatin1(path);
    item.fullPath = QStringLiteral("/home/dev/blinklib/") + item.status.relativePath;
    item.visible = visible;
    return item;
}

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    std::vector<SourceControlItem> items = {
        changedFile("blink/main.s", Modified, true),      changedFile("blink/blink.kpj", Modified, true),
        changedFile("lib/delay.c", Added, true),          changedFile("lib/delay.h", Added, true),
        changedFile("lib/old_delay.s", Removed, true),    changedFile("docs/notes.txt", Modified, false),
    };
    SourceCodeControlMultiDialog dialog(nullptr, SccCommit, true);
    dialog.setObjectName(QStringLiteral("commit-gallery"));
    for (SourceControlItem &item : items)
        new SourceCodeControlMultiDialogCheckBoxItem(dialog.fileList(), &item);
    dialog.fileList()->setColumnWidth(0, 150);
    dialog.fileList()->setColumnWidth(1, 90);
    dialog.commentEdit()->setText(QStringLiteral("Blink from the new delay library"));
    dialog.resize(560, 380);
    return gallery.run(&dialog);
}
