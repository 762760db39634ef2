// The question a solution load asks when a templated project names no template: the templates
// of the set narrowed by typing in their names or descriptions, with a box to take the choice
// for every other such project of the same open.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"
#include "kit/KestDialog.h"

#include <QStringList>

class ProjectTemplates;
class QCheckBox;

// The offered names whose name or description holds the search text, in any case, as
// "name — description".
class TemplateMatchIterator : public MatchIterator {
public:
    // The set is not owned.
    TemplateMatchIterator(ProjectTemplates *templates, const QStringList &names);
    QList<MatchData> matches(const QString &text) override;

private:
    ProjectTemplates *m_templates;
    QStringList m_names;
};

class ProjectTemplateChooserDialog : public KestDialog {
    Q_OBJECT
public:
    // An empty label asks for a template for the project by name; a non-empty search text is
    // typed into the field, which narrows the list.
    ProjectTemplateChooserDialog(QWidget *parent, ProjectTemplates *templates, const QString &projectName,
                                 const QString &searchText, const QStringList &names,
                                 const QString &labelText = QString());

    // After an accepted run: the chosen template's name, and whether it is to serve the rest of
    // the open.
    QString chosenTemplate() const;
    bool useForAll() const;

    ChoiceNarrowingWidget *chooser() const { return m_chooser; }
    QCheckBox *useForAllBox() const { return m_useForAll; }

public slots:
    // With no template listed there is nothing to take: the dialog stays open.
    void accept() override;

private:
    ChoiceNarrowingWidget *m_chooser;
    QCheckBox *m_useForAll;
};
