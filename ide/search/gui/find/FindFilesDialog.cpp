#include "ide/search/gui/find/FindFilesDialog.h"

#include "core/FindParameters.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/FindDialog.h"
#include "ide/shell/DockHost.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestListBox.h"
#include "kit/KestLineEdit.h"
#include "kit/PropertyCheckBox.h"
#include "kit/PropertyHistoryComboBox.h"
#include "kit/SearchBox.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char *const scopeTexts[] = {"Current Document", "All Open Documents", "Current Project",
                                  "Entire Solution",  "Single Folder Only", "Folder And Sub-folders"};

const char *const optionKeys[] = {"Find In Files/Match Case", "Find In Files/Match Whole Word",
                                  "Find In Files/Use RegExp", "Find In Files/Search Dependencies"};

} // namespace

FindFilesDialog::FindFilesDialog(EnvironmentSettings *settings, QWidget *parent)
    : KestDialog(parent, QStringLiteral("find-in-files-dialog"), false, QString(), QSize(-1, -1),
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    auto value = [settings](const char *key) {
        return settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr;
    };
    setCaption(QStringLiteral("Find in Files"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);

    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), mainFrame());
    findLabel->setObjectName(QStringLiteral("find-in-files-dialog-find-label"));
    m_find = new FindComboBox(value("Find In Files/Find History"), value("Find In Files/Use RegExp"), mainFrame(),
                              false, QStringLiteral("find-in-files-dialog-find-string:flat"));
    m_find->setFixedWidth(360);
    findLabel->setBuddy(m_find->comboBox());
    layout->addWidget(findLabel);
    layout->addWidget(m_find);
    layout->addSpacing(5);

    auto *scopeLabel = new QLabel(QStringLiteral("&Search In:"), mainFrame());
    scopeLabel->setObjectName(QStringLiteral("find-in-files-dialog-find-label"));
    m_scope = new KestComboBox(false, mainFrame(), QStringLiteral("find-in-files-dialog-find-context:flat"));
    for (const char *text : scopeTexts)
        m_scope->addItem(QString::fromLatin1(text));
    m_scope->setCurrentIndex(FindParameters::EntireSolution);
    scopeLabel->setBuddy(m_scope);
    connect(m_scope, qOverload<int>(&QComboBox::activated), this, &FindFilesDialog::contextChanged);
    layout->addWidget(scopeLabel);
    layout->addWidget(m_scope);
    layout->addSpacing(10);

    DisclosurePanel *panel = extensionPanel();
    layout->addWidget(panel);
    QVBoxLayout *inside = panel->contentLayout();
    inside->setContentsMargins(2, 2, 2, 2);
    inside->setSpacing(0);
    QWidget *frame = panel->contentFrame();
    inside->addSpacing(10);
    auto *folderLabel = new QLabel(QStringLiteral("In f&older:"), frame);
    folderLabel->setObjectName(QStringLiteral("find-in-files-dialog-folder-label"));
    m_folder = new FileSelectorComboBox(true, frame, QStringLiteral("find-in-files-dialog-folder:flat"));
    m_folder->searchBox()->setHintText(QStringLiteral("$(SolutionDir)"));
    m_folder->completionList()->setObjectName(QStringLiteral("find-in-files-dialog-folder-completions"));
    m_folder->lineEdit()->setShowDescriptionWhenFocused(true);
    folderLabel->setBuddy(m_folder->lineEdit());
    inside->addWidget(folderLabel);
    inside->addWidget(m_folder);
    inside->addSpacing(5);
    auto *typesLabel = new QLabel(QStringLiteral("Look in files matching:"), frame);
    typesLabel->setObjectName(QStringLiteral("find-in-files-dialog-files-label"));
    m_fileTypes = new PropertyHistoryComboBox(value("Find In Files/File Type"), frame, false,
                                              QStringLiteral("find-in-files-dialog-file-types:flat"));
    typesLabel->setBuddy(m_fileTypes);
    inside->addWidget(typesLabel);
    inside->addWidget(m_fileTypes);
    inside->addSpacing(10);
    inside->addWidget(new QLabel(QStringLiteral("Using options:"), frame));
    const char *const boxTexts[] = {"Match &case", "Match &whole word only", "Regular &expression",
                                    "Search &dependencies"};
    for (int i = 0; i < 4; ++i) {
        inside->addWidget(findOptionBox(QString::fromLatin1(boxTexts[i]), settings, optionKeys[i], frame));
        if (EnvironmentPropertyValue *option = value(optionKeys[i]))
            connect(option, &EnvironmentPropertyValue::changed, this, &FindFilesDialog::updateTitle);
    }

    // The button accepts only: the plain click answer would close the dialog before the search.
    setButtons(Ok | DefaultButton | AcceptButton | NoButtonClicked);
    if (QPushButton *find = button(Ok))
        find->setText(QStringLiteral("&Find"));
    contextChanged();
    updateTitle();
    focusFindField();
}

bool FindFilesDialog::setting(const char *key) const
{
    const EnvironmentPropertyValue *value = m_settings ? m_settings->catalogueSetting(QLatin1String(key)) : nullptr;
    return value && value->toBool();
}

void FindFilesDialog::setFindText(const QString &text) { m_find->setCurrentText(text); }

void FindFilesDialog::focusFindField() { m_find->comboBox()->setFocus(); }

void FindFilesDialog::contextChanged()
{
    const int scope = m_scope->currentIndex();
    DisclosureWidget *disclosure = extensionPanel()->disclosureWidget();
    if (scope == FindParameters::SingleFolder || scope == FindParameters::FolderAndSubfolders)
        disclosure->reveal();
    else
        disclosure->conceal();
}

void FindFilesDialog::updateTitle()
{
    DisclosureWidget *disclosure = extensionPanel()->disclosureWidget();
    QString text = QStringLiteral("Fin&d options:");
    if (disclosure->isConcealed() && m_settings) {
        FindParameters options;
        m_settings->currentFindInFilesOptions(options);
        const QString description = options.describe();
        if (!description.isEmpty())
            text += QLatin1Char(' ') + description;
    }
    disclosure->setText(text);
}

void FindFilesDialog::toggleExtension()
{
    KestDialog::toggleExtension();
    updateTitle();
}

FindParameters FindFilesDialog::parameters() const
{
    FindParameters options;
    options.context = m_scope->currentIndex();
    if (setting("Find In Files/Use RegExp"))
        options.flags |= FindParameters::Regexp;
    if (setting("Find In Files/Match Case"))
        options.flags |= FindParameters::MatchCase;
    if (setting("Find In Files/Match Whole Word"))
        options.flags |= FindParameters::WholeWord;
    if (setting("Find In Files/Search Dependencies"))
        options.flags |= FindParameters::Dependencies;
    options.findText = m_find->currentText();
    options.fileTypes = m_fileTypes->currentText();
    const QString folder = m_folder->path();
    options.folder = folder.isEmpty() ? QStringLiteral("$(SolutionDir)") : folder;
    return options;
}

void FindFilesDialog::accept()
{
    const FindParameters options = parameters();
    KestDialog::accept();
    dockHostOf(parentWidget())->findInFiles(options);
}
