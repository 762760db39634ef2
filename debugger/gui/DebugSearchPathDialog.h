// "Debug Search Paths": the global and the session's search directories, the session's file map
// (its entries and the directory prefixes they taught, which can be deleted) and the switch
// that lets those prefixes move other files of a tree.
#pragma once

#include "kit/KestDialog.h"
#include "project/explorer/PathMapEdit.h"

class QCheckBox;
class QPathListEdit;

class DebugSearchPathDialog : public KestDialog {
    Q_OBJECT
public:
    DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath, const PathMap &fileMap,
                          bool useMatchingRootDirectories, QWidget *parent);

    QStringList globalPath() const;
    QStringList sessionPath() const;
    const PathMap &fileMap() const { return mapEdit->pathMap(); }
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
