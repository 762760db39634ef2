#include "install/setup/InstallFindFileDialog.h"

#include "core/FilePath.h"
#include "install/InstallMacros.h"
#include "install/setup/InstallPixmaps.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

InstallFindFileDialog::InstallFindFileDialog(QWidget *parent, const QString &path)
    : InstallFindFileDialog(parent, path, InstallMacros::instance())
{
}

InstallFindFileDialog::InstallFindFileDialog(QWidget *parent, const QString &path, InstallMacros &macros)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_macros(macros), m_path(path)
{
    setObjectName(QStringLiteral("install-get-source-directory-dialog"));
    setModal(true);
    build();
}

InstallFindFileDialog::Kind InstallFindFileDialog::kindFor(const QString &path)
{
    if (path.contains(QLatin1String("$(SrcDir)")))
        return InstallationFolder;
    if (path.contains(QLatin1String("$(DestDir)")))
        return ProductFolder;
    return OneFile;
}

void InstallFindFileDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *picture = new QLabel(this);
    picture->setPixmap(installerIcon());
    layout->addWidget(picture);
    const QString expanded = m_macros.expand(m_path);
    auto *missing = new QLabel(QStringLiteral("<p>Cannot find the file named:<p>") + cleanNativePath(expanded).toHtmlEscaped(),
                               this);
    missing->setObjectName(QStringLiteral("missing"));
    missing->setTextFormat(Qt::RichText);
    layout->addWidget(missing);
    layout->addSpacing(10);

    m_kind = kindFor(m_path);
    QString caption;
    QString prompt;
    QString start;
    switch (m_kind) {
    case InstallationFolder:
        caption = QStringLiteral("Locate Installation Folder");
        prompt = QStringLiteral("Please locate the '$(Product) $(Version)' installation folder\nand then click OK to "
                                "continue. Click Cancel to terminate installation.");
        start = m_macros.expand(QStringLiteral("$(SrcDir)"));
        break;
    case ProductFolder:
        caption = QStringLiteral("Locate $(Product) Folder");
        prompt = QStringLiteral("Please locate the '$(Product) $(Version)' folder\nand then click OK to continue. "
                                "Click Cancel to terminate installation.");
        start = m_macros.expand(QStringLiteral("$(DestDir)"));
        break;
    case OneFile:
        caption = QStringLiteral("Locate File");
        prompt = QStringLiteral("<p>Please locate the ") + QFileInfo(expanded).fileName().toHtmlEscaped()
                 + QStringLiteral(" file and then click OK to continue. Click Cancel to terminate installation.");
        start = expanded;
        break;
    }
    auto *promptLabel = new QLabel(this);
    promptLabel->setObjectName(QStringLiteral("prompt"));
    const QString promptText = m_macros.expand(prompt);
    if (m_kind == OneFile) {
        promptLabel->setTextFormat(Qt::RichText);
        promptLabel->setText(promptText);
    } else {
        promptLabel->setTextFormat(Qt::PlainText);
        promptLabel->setText(promptText);
    }
    layout->addWidget(promptLabel);
    setWindowTitle(m_macros.expand(caption));

    auto *editRow = new QHBoxLayout;
    m_edit = new QLineEdit(start, this);
    m_edit->setObjectName(QStringLiteral("path"));
    m_edit->setMinimumWidth(360);
    editRow->addWidget(m_edit);
    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setText(QStringLiteral("..."));
    editRow->addWidget(browse);
    layout->addLayout(editRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_edit, &QLineEdit::textChanged, this, &InstallFindFileDialog::textChanged);
    connect(browse, &QToolButton::clicked, this, &InstallFindFileDialog::onBrowse);
    connect(ok, &QPushButton::clicked, this, &InstallFindFileDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &InstallFindFileDialog::onCancel);
    QApplication::beep();
}

void InstallFindFileDialog::onOk()
{
    accept();
}

void InstallFindFileDialog::onCancel()
{
    reject();
}

void InstallFindFileDialog::textChanged(const QString &text)
{
    switch (m_kind) {
    case InstallationFolder:
        m_macros.setMacro(QStringLiteral("SrcDir"), text);
        break;
    case ProductFolder:
        m_macros.setMacro(QStringLiteral("DestDir"), text);
        break;
    case OneFile:
        m_path = text;
        break;
    }
}

void InstallFindFileDialog::onBrowse()
{
    QString chosen;
    switch (m_kind) {
    case InstallationFolder:
        chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Please locate installation folder."),
                                                   m_edit->text(), QFileDialog::ShowDirsOnly);
        break;
    case ProductFolder:
        chosen = QFileDialog::getExistingDirectory(this, m_macros.expand(QStringLiteral("Please locate $(Product) folder.")),
                                                   m_edit->text(), QFileDialog::ShowDirsOnly);
        break;
    case OneFile:
        chosen = QFileDialog::getOpenFileName(this, m_macros.expand(QStringLiteral("Please locate $(Product) folder.")),
                                              m_edit->text());
        break;
    }
    if (chosen.isEmpty())
        return;
    // Setting the text reaches textChanged, which stores it where the kind says.
    m_edit->setText(chosen);
}
