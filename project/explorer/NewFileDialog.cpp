#include "project/explorer/NewFileDialog.h"

#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KitValidators.h"
#include "kit/PathField.h"
#include "project/explorer/NewFileTemplate.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectFileNames.h"
#include "project/model/ProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NewFileDialog::NewFileDialog(QWidget *parent, ProjectElement *item)
    : KestDialog(parent, QStringLiteral("NewFileDialog"), true, QStringLiteral("New File Dialog"), QSize(600, 400)),
      m_item(item)
{
    setCaption(QStringLiteral("New File"));
    setTitle(item ? QStringLiteral("New File in ") + item->displayName() : QStringLiteral("New File"));
    QFrame *main = mainFrame();
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(5);
    auto *listLabel = new QLabel(QStringLiteral("&Templates:"), main);
    layout->addWidget(listLabel);
    m_list = new KestListView(main, QStringLiteral("templates"));
    m_list->setColumnCount(1);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setIconSize(QSize(16, 16));
    listLabel->setBuddy(m_list);
    layout->addWidget(m_list, 1);
    layout->addSpacing(5);
    m_description = new QLabel(main);
    m_description->setObjectName(QStringLiteral("description"));
    layout->addWidget(m_description);
    layout->addSpacing(15);

    auto *grid = new QGridLayout;
    auto *nameLabel = new QLabel(QStringLiteral("&Name:  "), main);
    m_name = new KestLineEdit(main, QStringLiteral("new-file-name-edit:flat"));
    m_name->setDescription(QStringLiteral("Enter File Name"));
    m_name->setValidator(new FileNameValidator(m_name));
    nameLabel->setBuddy(m_name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    auto *locationLabel = new QLabel(QStringLiteral("&Location:  "), main);
    m_location = makePathField(true, main, QStringLiteral("new-project-location:flat"));
    m_location->setHintText(QStringLiteral("Enter File Location"));
    locationLabel->setBuddy(m_location->widget());
    grid->addWidget(locationLabel, 1, 0);
    grid->addWidget(m_location->widget(), 1, 1);
    layout->addLayout(grid);
    m_error = new QLabel(main);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setStyleSheet(QStringLiteral("color: #a00000"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);
    layout->addSpacing(6);

    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) { currentChanged(current); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (QPushButton *ok = button(Ok); ok && ok->isEnabled())
            accept();
    });
    connect(m_name, &QLineEdit::textChanged, this, &NewFileDialog::textChanged);
    connect(m_location->lineEdit(), &QLineEdit::textChanged, this, &NewFileDialog::textChanged);
    textChanged();
    m_name->setFocus();
}

NewFileDialog::~NewFileDialog() = default;

void NewFileDialog::addTemplate(NewFileTemplate *fileTemplate)
{
    if (fileTemplate)
        m_templates.append(fileTemplate);
}

void NewFileDialog::setDirectory(const QString &directory)
{
    m_location->setPath(QDir::fromNativeSeparators(directory));
    textChanged();
}

QString NewFileDialog::directory() const
{
    return m_location->path().trimmed();
}

void NewFileDialog::populate()
{
    m_list->clear();
    m_itemTemplates.clear();
    QTreeWidgetItem *chosen = nullptr;
    for (NewFileTemplate *fileTemplate : std::as_const(m_templates)) {
        if (fileTemplate->category().isEmpty())
            continue;
        auto *entry = new KestListViewItem(m_list, QStringList(fileTemplate->displayText()));
        entry->setIcon(0, fileTemplate->icon());
        entry->setToolTip(0, fileTemplate->description());
        m_itemTemplates.insert(entry, fileTemplate);
        if (!chosen && entry->text(0) == QLatin1String("C File (.c)"))
            chosen = entry;
    }
    if (!chosen && m_list->topLevelItemCount() > 0)
        chosen = m_list->topLevelItem(0);
    if (chosen)
        m_list->setCurrentItem(chosen);
    currentChanged(chosen);
}

int NewFileDialog::exec()
{
    populate();
    m_name->setFocus();
    return KestDialog::exec();
}

NewFileTemplate *NewFileDialog::currentTemplate() const
{
    return m_itemTemplates.value(m_list->currentItem(), nullptr);
}

QString NewFileDialog::fileName() const
{
    NewFileTemplate *fileTemplate = currentTemplate();
    const QString name = m_name->text().trimmed();
    return fileTemplate ? fileTemplate->fileNameFor(name) : name;
}

void NewFileDialog::currentChanged(QTreeWidgetItem *item)
{
    if (NewFileTemplate *fileTemplate = m_itemTemplates.value(item, nullptr))
        m_description->setText(fileTemplate->description());
    textChanged();
}

void NewFileDialog::textChanged()
{
    QString text = m_name->text();
    int position = 0;
    const bool valid = m_name->validator()->validate(text, position) == QValidator::Acceptable;
    if (QPushButton *ok = button(Ok))
        ok->setEnabled(valid && currentTemplate() && !directory().isEmpty());
    m_error->hide();
}

void NewFileDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->show();
}

void NewFileDialog::accept()
{
    NewFileTemplate *fileTemplate = currentTemplate();
    QString text = m_name->text();
    int position = 0;
    // Return presses the default button even while it is disabled: the same rule holds here.
    if (!fileTemplate || m_name->validator()->validate(text, position) != QValidator::Acceptable)
        return;
    if (directory().isEmpty()) {
        // Never the program's working directory: the file would land where nobody looks.
        showError(QStringLiteral("Enter the folder to create the file in."));
        return;
    }
    const QString path = QDir::cleanPath(QDir(directory()).absoluteFilePath(fileName()));
    const bool existed = QFileInfo::exists(path);
    QString error;
    if (!fileTemplate->createFile(path, error)) {
        showError(error);
        return;
    }
    bool joined = true;
    if (m_item && m_add)
        joined = m_add(m_item, path) != nullptr;
    else if (ProjectSystem *system = m_item ? m_item->system() : nullptr)
        joined = addProjectFile(*system, m_item, path, {}, nullptr) != nullptr;
    if (joined) {
        m_created = path;
    } else if (!existed) {
        // Declined by the project: what was made for it goes again, so nothing is left behind.
        QFile::remove(path);
    }
    KestDialog::accept();
}
