#include "project/explorer/ProjectTemplateChooserDialog.h"

#include "core/PunctuationProvider.h"
#include "core/XMLNode.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/solution/ProjectTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Return in the field or a click on a row takes the current template and closes the dialog.
class TemplateChoice : public ChoiceNarrowingWidget {
public:
    TemplateChoice(MatchIterator *source, KestDialog *dialog)
        : ChoiceNarrowingWidget(source, dialog, QStringLiteral("project-template-chooser"), {}, false),
          m_dialog(dialog)
    {
    }

protected:
    void itemClicked(int row) override
    {
        if (row >= 0)
            setCurrentIndex(row);
        m_dialog->accept();
    }

private:
    KestDialog *m_dialog;
};

}  // namespace

TemplateMatchIterator::TemplateMatchIterator(ProjectTemplates *templates, const QStringList &names)
    : m_templates(templates), m_names(names)
{
}

QList<MatchData> TemplateMatchIterator::matches(const QString &text)
{
    QList<MatchData> found;
    const QString search = text.toLower();
    const QPixmap icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16);
    for (const QString &name : std::as_const(m_names)) {
        const QString description =
            m_templates ? attributeText(m_templates->findProjectTemplate(name), "description") : QString();
        if (!search.isEmpty() && !name.toLower().contains(search) && !description.toLower().contains(search))
            continue;
        MatchData entry;
        entry.text = name + u' ' + sharedPunctuationProvider().dash() + u' ' + description;
        entry.icon = icon;
        entry.detail = name;
        if (!search.isEmpty()) {
            entry.start = int(entry.text.toLower().indexOf(search));
            entry.length = int(search.size());
        }
        found.append(entry);
    }
    return found;
}

ProjectTemplateChooserDialog::ProjectTemplateChooserDialog(QWidget *parent, ProjectTemplates *templates,
                                                           const QString &projectName, const QString &searchText,
                                                           const QStringList &names, const QString &labelText)
    : KestDialog(parent, QStringLiteral("ProjectTemplateChooserDialog"), true,
                 QStringLiteral("Project Template Chooser Dialog"), QSize(600, 400))
{
    setMinimumSize(600, 400);
    setCaption(QStringLiteral("Project Template Chooser"));
    setTitle(labelText.isEmpty() ? QStringLiteral("Select a template for the project '") + projectName + u'\''
                                 : labelText);

    auto *body = new QVBoxLayout(mainFrame());
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(5);
    m_chooser = new TemplateChoice(new TemplateMatchIterator(templates, names), this);
    m_chooser->searchBox()->setHintText(QStringLiteral("Search Project Templates"));
    body->addWidget(m_chooser, 1);
    body->addSpacing(15);
    m_useForAll = new QCheckBox(QStringLiteral("&Use template for all projects in the solution"), mainFrame());
    m_useForAll->setObjectName(QStringLiteral("project-template-use-for-all"));
    body->addWidget(m_useForAll);

    // OK goes through accept alone, which refuses while nothing is listed.
    setButtons(int(Ok) | DefaultButton | AcceptButton | NoButtonClicked, int(Cancel) | EscapeButton | RejectButton);

    if (!searchText.isEmpty())
        m_chooser->searchField()->setText(searchText);
    else
        m_chooser->refill(true);
    m_chooser->setFocus();
}

QString ProjectTemplateChooserDialog::chosenTemplate() const
{
    return m_chooser->currentMatch().detail;
}

bool ProjectTemplateChooserDialog::useForAll() const
{
    return m_useForAll->isChecked();
}

void ProjectTemplateChooserDialog::accept()
{
    if (!chosenTemplate().isEmpty())
        KestDialog::accept();
}
