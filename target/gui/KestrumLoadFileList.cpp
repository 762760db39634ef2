#include "target/gui/KestrumLoadFileList.h"

#include <QInputDialog>

KestrumLoadFileList::KestrumLoadFileList(QWidget *dialogParent, Factory factory, OutputFile outputFile)
    : m_parent(dialogParent), m_factory(std::move(factory)), m_outputFile(std::move(outputFile))
{
}

bool KestrumLoadFileList::askLoadAddress(uint32_t &address)
{
    QInputDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("LoadAddressDialog"));
    dialog.setWindowTitle(QStringLiteral("Specify Load Address"));
    dialog.setLabelText(QStringLiteral("Enter program load address:"));
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An accepted empty or unreadable answer gives no address: that is a refusal too, so the
    // file is never loaded at an address nobody chose.
    return parseCNumber(dialog.textValue().trimmed(), address);
}

QString KestrumLoadFileList::projectOutputFile(ProjectElement *project, const QString &configuration)
{
    return m_outputFile ? m_outputFile(project, configuration) : ProjectLoadFileList::projectOutputFile(project, configuration);
}
