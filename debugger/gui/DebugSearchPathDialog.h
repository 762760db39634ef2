// "Debug Search Paths": the global and the session's search directories, the session's file map
// (its entries and the directory prefixes they taught, which can be deleted) and the switch
// that lets those prefixes move other files of a tree.
#pragma once

#include "ide/shell/SourcePathMap.h"
#include "kit/KestDialog.h"
#include "kit/KestListView.h"

class KestPopupMenu;
class QCheckBox;
class QPathListEdit;

// The file map as rows "path -> mapping"; the user deletes mappings, never adds them. It edits
// its own copy, which the dialog takes back only when accepted.
class PathMapEdit : public KestListView {
    Q_OBJECT
public:
    PathMapEdit(const SourcePathMap &map, QWidget *parent, const QString &name = QString());

    const SourcePathMap &pathMap() const { return map; }
    // The row's menu: "&Delete Mapping" for a row, then always "Delete &All Mappings".
    KestPopupMenu *menuForItem(QTreeWidgetItem *item);

public slots:
    void update();
    void contextMenuRequested(const QPoint &position);
    void deleteCurrentMapping();
    void deleteAllMappings();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SourcePathMap map;
};

class DebugSearchPathDialog : public KestDialog {
    Q_OBJECT
public:
    DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath, const SourcePathMap &fileMap,
                          bool useMatchingRootDirectories, QWidget *parent);

    QStringList globalPath() const;
    QStringList sessionPath() const;
    const SourcePathMap &fileMap() const { return mapEdit->pathMap(); }
    bool useMatchingRootDirectories() const;

    QPathListEdit *globalEdit() const { return global; }
    QPathListEdit *sessionEdit() const { return session; }
    PathMapEdit *fileMapEdit() const { return mapEdit; }
    QCheckBox *matchingCheckBox() const { return matching; }

private:
    QPathListEdit *global = nullptr;
    QPathListEdit *session = nullptr;
    PathMapEdit *mapEdit = nullptr;
    QCheckBox *matching = nullptr;
};
