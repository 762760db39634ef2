#include "project/explorer/ProjectWindowProjectFileSaveErrorHandler.h"

#include "core/FileOperations.h"
#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "project/model/ProjectElement.h"

bool ProjectWindowProjectFileSaveErrorHandler::handleSaveError(ProjectElement *root)
{
    m_ignore = false;
    if (!root)
        return false;
    const QString path = root->absoluteFilePath(m_configuration);
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, m_mainWindow, productTitle(), QStringLiteral("Cannot save solution"),
        QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing."), KestDialog::Ignore,
        KestDialog::Overwrite, KestDialog::Cancel | KestDialog::DefaultButton | KestDialog::EscapeButton);
    if (answer == KestDialog::Ignore) {
        m_ignore = true;
        return false;
    }
    // Another attempt only makes sense once the file could be made writable.
    if (answer == KestDialog::Overwrite)
        return setFileWritable(path, true);
    return false;
}
