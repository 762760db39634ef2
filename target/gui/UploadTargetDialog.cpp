#include "target/gui/UploadTargetDialog.h"

#include "core/FilePath.h"
#include "target/TargetInterface.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list's file types, in its order, with the image writer of each.
const struct {
    const char *type;
    const char *format;
} uploadTypes[] = {
    {"Binary", "bin"}, {"Intel Hex", "hex"}, {"Hex", "lst"}, {"TI Hex", "txt"}, {"Motorola S-Record", "srec"},
};

} // namespace

UploadTargetDialog::UploadTargetDialog(QWidget *parent, TargetInterface *target)
    : KestDialog(parent, QStringLiteral("UploadTargetDialog"), true)
{
    setWindowTitle(QStringLiteral("Upload"));
    setTitle(QStringLiteral("Upload Target Memory"));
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
    m_fileName->setToolTip(QStringLiteral("The filename to upload memory to."));
    m_fileType = new QComboBox(frame);
    for (const auto &entry : uploadTypes)
        m_fileType->addItem(QLatin1String(entry.type));
    m_address = new QLineEdit(frame);
    m_address->setToolTip(QStringLiteral("The start address of memory to upload."));
    m_size = new QLineEdit(frame);
    m_size->setToolTip(QStringLiteral("The number of bytes of memory to upload."));
    const struct {
        const char *label;
        QWidget *input;
    } rows[] = {{"Memory Region", m_region}, {"Upload File Name", m_fileName}, {"Upload File Type", m_fileType},
                {"Address", m_address},      {"Size", m_size}};
    // Names by which scripted runs find the inputs.
    const char *names[] = {"upload-memory-region", "upload-file-name", "upload-file-type", "upload-address",
                           "upload-size"};
    for (int row = 0; row < 5; ++row) {
        rows[row].input->setObjectName(QLatin1String(names[row]));
        auto *label = new QLabel(QLatin1String(rows[row].label), frame);
        label->setBuddy(rows[row].input);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].input, row, 1);
    }
    auto *browseButton = new QPushButton(QStringLiteral("Browse"), frame);
    grid->addWidget(browseButton, 1, 2);
    connect(browseButton, &QPushButton::clicked, this, &UploadTargetDialog::browse);
    setButtons(Ok | DefaultButton, Cancel | EscapeButton);
    for (QLineEdit *field : {m_fileName, m_address, m_size})
        connect(field, &QLineEdit::textChanged, this, &UploadTargetDialog::textChanged);
    textChanged(QString());
}

QString UploadTargetDialog::formatOf(const QString &fileType)
{
    for (const auto &entry : uploadTypes)
        if (fileType == QLatin1String(entry.type))
            return QLatin1String(entry.format);
    return QString();
}

void UploadTargetDialog::browse()
{
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString(), QString(), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        m_fileName->setText(cleanNativePath(path));
}

void UploadTargetDialog::textChanged(const QString &)
{
    if (QPushButton *ok = button(Ok))
        ok->setEnabled(!m_fileName->text().isEmpty() && !m_address->text().isEmpty() && !m_size->text().isEmpty());
}
