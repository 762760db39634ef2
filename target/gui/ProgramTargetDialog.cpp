#include "target/gui/ProgramTargetDialog.h"

#include "objfile/LoadFile.h"
#include "core/FilePath.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProgramTargetDialog::ProgramTargetDialog(QWidget *parent, TargetInterface *target, LoadFileFactory *loadFiles)
    : KestDialog(parent, QStringLiteral("ProgramTargetDialog"), true), m_target(target), m_loadFiles(loadFiles)
{
    setWindowTitle(QStringLiteral("Program"));
    setTitle(QStringLiteral("Program Target Memory"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    layout->addLayout(grid);
    QWidget *frame = mainFrame();
    m_region = new QComboBox(frame);
    m_region->addItems(target->memoryRegionNames());
    m_fileName = new QLineEdit(frame);
    // Room for a project's output path.
    m_fileName->setMinimumWidth(320);
    m_fileName->setToolTip(QStringLiteral("The filename to program, verify."));
    m_fileType = new QComboBox(frame);
    if (loadFiles)
        for (const LoadFileFormat &format : loadFiles->formats())
            m_fileType->addItem(QLatin1String(format.displayName));
    m_address = new QLineEdit(frame);
    m_address->setToolTip(QStringLiteral("The optional load address of the file or the start address of the memory "
                                         "range to erase/lock/unlock."));
    m_size = new QLineEdit(frame);
    m_size->setToolTip(QStringLiteral("The number of bytes of the memory range to erase/lock/unlock."));
    m_action = new QComboBox(frame);
    const struct {
        const char *label;
        QWidget *input;
    } rows[] = {{"Memory Region", m_region}, {"Program File Name", m_fileName}, {"Program File Type", m_fileType},
                {"Address", m_address},      {"Size", m_size},                 {"Action", m_action}};
    // Names by which scripted runs find the inputs.
    const char *names[] = {"program-memory-region", "program-file-name", "program-file-type",
                           "program-address",       "program-size",      "program-action"};
    for (int row = 0; row < 6; ++row) {
        rows[row].input->setObjectName(QLatin1String(names[row]));
        auto *label = new QLabel(QLatin1String(rows[row].label), frame);
        label->setBuddy(rows[row].input);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].input, row, 1);
    }
    auto *browseButton = new QPushButton(QStringLiteral("Browse"), frame);
    grid->addWidget(browseButton, 1, 2);
    connect(browseButton, &QPushButton::clicked, this, &ProgramTargetDialog::browse);
    connect(m_region, &QComboBox::textActivated, this, &ProgramTargetDialog::memoryInterfaceActivated);
    setButtons(Ok | DefaultButton, Cancel | EscapeButton);
    memoryInterfaceActivated(m_region->currentText());
}

void ProgramTargetDialog::browse()
{
    QString filter;
    if (m_loadFiles)
        for (const LoadFileFormat &format : m_loadFiles->formats())
            filter += QLatin1String(format.type) + QStringLiteral(" (") + QLatin1String(format.filter) + QStringLiteral(");;");
    filter += QStringLiteral("All Files (*)");
    const QString path = QFileDialog::getOpenFileName(this, QString(), m_fileName->text(), filter);
    if (!path.isEmpty())
        m_fileName->setText(cleanNativePath(path));
}

void ProgramTargetDialog::memoryInterfaceActivated(const QString &region)
{
    const QString chosen = m_action->currentText();
    m_action->clear();
    m_target->selectMemoryRegion(region);
    TargetMemoryInterface *memory = m_target->currentMemoryInterface();
    const bool erase = memory && memory->canErase(), eraseAll = memory && memory->canEraseAll();
    const bool lock = memory && memory->canLock(), lockAll = memory && memory->canLockAll();
    const bool unlock = memory && memory->canUnlock(), unlockAll = memory && memory->canUnlockAll();
    const struct {
        const char *action;
        bool offered;
    } actions[] = {
        {"Erase, Program and Verify", erase}, {"Erase All, Program and Verify", eraseAll}, {"Erase Only", erase},
        {"Program Only", true},               {"Verify Only", true},                     {"Erase All", eraseAll},
        {"Erase Range", erase},               {"Lock All", lockAll},                     {"Lock", lock},
        {"Lock Range", lock},                 {"Unlock All", unlockAll},                 {"Unlock", unlock},
        {"Unlock Range", unlock},
    };
    for (const auto &entry : actions)
        if (entry.offered)
            m_action->addItem(QLatin1String(entry.action));
    if (!chosen.isEmpty() && m_action->findText(chosen) >= 0)
        m_action->setCurrentText(chosen);
}
