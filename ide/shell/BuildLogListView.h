// The build log's task tree: a result row (an error, a warning, a note) can be dragged out as
// its link, so an editor drop opens its file at its line and a file drop target gets the file.
#pragma once

#include "kit/KestListView.h"

class BuildLogListView : public KestListView {
    Q_OBJECT
public:
    BuildLogListView(QWidget *parent, const QString &name);

protected:
    QStringList mimeTypes() const override;
    // The selected row's link when it is a result (its kind at least 1); nothing else drags.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};
