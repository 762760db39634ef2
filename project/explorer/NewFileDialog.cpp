#include "project/explorer/NewFileDialog.h"

#include "project/explorer/NewFileTemplate.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectSystem.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NewFileDialog::NewFileDialog(QWidget *parent, ProjectElement *item) : QDialog(parent), m_item(item)
{
    setObjectName(QStringLiteral("NewFileDialog"));
    setWindowTitle(QStringLiteral("New File"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("templates"));
    m_list->setIconSize(QSize(16, 16));
    layout->addWidget(m_list, 1);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("description"));
    layout->addWidget(m_description);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    layout->addWidget(nameLabel);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    nameLabel->setBuddy(m_name);
    layout->addWidget(m_name);
    m_location = new QLabel(this);
    m_location->setObjectName(QStringLiteral("location"));
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_location);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setStyleSheet(QStringLiteral("color: #a00000"));
    m_error->hide();
    layout->addWidget(m_error);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Add"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewFileDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &NewFileDialog::showDescription);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &NewFileDialog::accept);
    resize(420, 400);
}

void NewFileDialog::addTemplate(NewFileTemplate *fileTemplate)
{
    if (fileTemplate)
        m_templates.append(fileTemplate);
}

void NewFileDialog::setDirectory(const QString &directory)
{
    m_directory = directory;
    m_location->setText(QStringLiteral("Location: ") + QDir::toNativeSeparators(directory));
}

void NewFileDialog::populate()
{
    m_list->clear();
    int chosen = -1;
    for (NewFileTemplate *fileTemplate : std::as_const(m_templates)) {
        auto *entry = new QListWidgetItem(fileTemplate->icon(), fileTemplate->displayText(), m_list);
        entry->setToolTip(fileTemplate->description());
        if (chosen < 0 && entry->text() == QLatin1String("C File (.c)"))
            chosen = m_list->count() - 1;
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::max(chosen, 0));
    showDescription();
}

int NewFileDialog::run()
{
    populate();
    m_name->setFocus();
    return exec();
}

NewFileTemplate *NewFileDialog::currentTemplate() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < m_templates.size() ? m_templates.at(row) : nullptr;
}

void NewFileDialog::showDescription()
{
    NewFileTemplate *fileTemplate = currentTemplate();
    m_description->setText(fileTemplate ? fileTemplate->description() : QString());
}

void NewFileDialog::accept()
{
    NewFileTemplate *fileTemplate = currentTemplate();
    const QString name = m_name->text().trimmed();
    QString error;
    if (!fileTemplate)
        error = QStringLiteral("Choose the kind of file to create.");
    else if (name.isEmpty() || name.contains(u'/'))
        error = QStringLiteral("Enter a file name without a folder.");
    else if (m_directory.isEmpty())
        // Never the program's working directory: the file would land where nobody looks.
        error = QStringLiteral("The project has no directory to create the file in.");
    if (error.isEmpty()) {
        const QString path = QDir(m_directory).filePath(fileTemplate->fileNameFor(name));
        if (fileTemplate->createFile(path, error)) {
            m_created = path;
            if (m_add)
                m_add(m_item, path);
            else if (ProjectSystem *system = m_item ? m_item->system() : nullptr)
                addProjectFile(*system, m_item, path, {}, nullptr);
            QDialog::accept();
            return;
        }
    }
    m_error->setText(error);
    m_error->show();
}
