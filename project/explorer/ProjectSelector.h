// A small chooser over the projects of the open solution: typing narrows the names, Return or a
// click takes one, and the selector announces it and closes with the menu that holds it. The
// editor's "Add File to Project" menu holds one.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class ProjectElement;

// The solution's projects whose names hold the typed text (in any case), by name, the match
// highlighted.
class ProjectIterator : public MatchIterator {
public:
    // The solution is not owned; null lists nothing.
    explicit ProjectIterator(ProjectElement *solution);
    QList<MatchData> matches(const QString &text) override;

private:
    ProjectElement *m_solution;
};

class ProjectSelector : public ChoiceNarrowingWidget {
    Q_OBJECT
public:
    ProjectSelector(ProjectElement *solution, QWidget *parent = nullptr, const QString &name = QString(),
                    Qt::WindowFlags flags = {}, bool popup = true);

signals:
    void projectSelected(const QString &name);

protected slots:
    void itemClicked(int row) override;
};
