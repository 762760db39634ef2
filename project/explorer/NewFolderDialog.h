// The dialog of the explorer's New Folder command: the folder's name and, for a folder whose
// files come from a directory of the file system (a dynamic folder), that directory, the file
// patterns it takes, the patterns it leaves out and whether it looks into subdirectories.
#pragma once

#include "kit/KestDialog.h"

#include <memory>

class KestLineEdit;
class PathField;
class QCheckBox;

class NewFolderDialog : public KestDialog {
    Q_OBJECT
public:
    explicit NewFolderDialog(QWidget *parent);
    ~NewFolderDialog() override;

    QString folderName() const;
    // Empty for a plain folder.
    QString sourceFolder() const;
    QString filterSpecification() const;
    QString excludeSpecification() const;
    bool recurse() const;

    KestLineEdit *nameField() const { return m_name; }
    // The IDE's directory field when the dialog has a host, else a plain line edit.
    PathField *sourceField() const { return m_source.get(); }
    KestLineEdit *filterField() const { return m_filter; }
    KestLineEdit *excludeField() const { return m_exclude; }
    QCheckBox *recurseBox() const { return m_recurse; }

private:
    KestLineEdit *m_name;
    std::unique_ptr<PathField> m_source;
    KestLineEdit *m_filter;
    KestLineEdit *m_exclude;
    QCheckBox *m_recurse;
};
