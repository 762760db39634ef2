#include "project/explorer/NewFolderDialog.h"

#include "kit/DisclosurePanel.h"
#include "kit/KestLineEdit.h"
#include "kit/PathField.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

NewFolderDialog::NewFolderDialog(QWidget *parent)
    : KestDialog(parent, QStringLiteral("NewFolderDialog"), true, QStringLiteral("New Folder Dialog"), QSize(400, 100))
{
    setMinimumSize(400, 100);
    setCaption(QStringLiteral("New Folder"));
    setTitle(QStringLiteral("Create new project folder"));
    QFrame *main = mainFrame();
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(3);
    auto *nameLabel = new QLabel(QStringLiteral("Folder &Name:"), main);
    m_name = new KestLineEdit(main, QStringLiteral("NewFolderNameFilter:flat"));
    m_name->setText(QStringLiteral("New Folder"));
    nameLabel->setBuddy(m_name);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    panel->disclosureWidget()->setText(QStringLiteral("Dynamic Folder Options:"));
    QWidget *content = panel->contentFrame();
    QVBoxLayout *options = panel->contentLayout();
    const auto field = [content, options](const QString &label, QWidget *widget) {
        auto *text = new QLabel(label, content);
        text->setBuddy(widget);
        options->addWidget(text);
        options->addWidget(widget);
    };
    m_source = makePathField(true, content, QStringLiteral("NewDynamicFolderDir:flat"));
    m_source->setHintText(QStringLiteral("Where to find the files"));
    field(QStringLiteral("&Source folder:"), m_source->widget());
    options->addSpacing(6);
    m_filter = new KestLineEdit(content, QStringLiteral("NewDynamicFolderFilter:flat"));
    m_filter->setDescription(QStringLiteral("Example: *.c;*.cpp"));
    field(QStringLiteral("&Filter specification:"), m_filter);
    options->addSpacing(6);
    m_exclude = new KestLineEdit(content, QStringLiteral("DynamicFolderEditorFilter:flat"));
    m_exclude->setDescription(QStringLiteral("Example: subdirectory;file*.c"));
    field(QStringLiteral("&Exclude specification:"), m_exclude);
    options->addSpacing(7);
    m_recurse = new QCheckBox(QStringLiteral("&Recurse into subdirectories"), content);
    options->addWidget(m_recurse);
    layout->addWidget(panel);

    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
    m_name->setFocus();
    m_name->selectAll();
}

NewFolderDialog::~NewFolderDialog() = default;

QString NewFolderDialog::folderName() const
{
    return m_name->text().trimmed();
}

QString NewFolderDialog::sourceFolder() const
{
    return m_source->path().trimmed();
}

QString NewFolderDialog::filterSpecification() const
{
    return m_filter->text().trimmed();
}

QString NewFolderDialog::excludeSpecification() const
{
    return m_exclude->text().trimmed();
}

bool NewFolderDialog::recurse() const
{
    return m_recurse->isChecked();
}
