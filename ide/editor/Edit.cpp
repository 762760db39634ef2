#include "ide/editor/Edit.h"

#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"

#include <QApplication>

#include <algorithm>
#include <array>

Edit::~Edit() = default;

int Edit::queryClose()
{
    if (!isModified())
        return 1;
    enum { Cancel = 2, Yes = 3, No = 4, Default = 0x100, Escape = 0x200 };
    QWidget *parent = promptParent();
    if (!parent)
        parent = QApplication::activeWindow();
    const FilePath path = fileName();
    const int answer = KestMessageBox::ask(KestMessageBox::Warning, parent, productTitle(),
                                           QStringLiteral("File %1 is modified").arg(path.fileName()),
                                           QStringLiteral("Do you want to save the changes made to %1?").arg(path.path()),
                                           Yes | Default, No, Cancel | Escape);
    if (answer == Yes)
        return saveDocument() ? 1 : -1;
    if (answer == No)
        return 0;
    return -1;
}

bool Edit::commandEnabled(int code) const
{
    // The binary editor's set; the code editor answers for itself.
    static constexpr std::array<int, 18> enabled = {2, 3, 7, 8, 17, 30, 41, 42, 48, 50, 52, 54, 62, 64, 73, 75, 77, 80};
    return std::find(enabled.begin(), enabled.end(), code) != enabled.end();
}
