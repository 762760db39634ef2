// The editor of a dynamic folder's four settings at once (source directory, filter, exclude
// specification, recursion). It applies them itself when accepted, re-reading the folder's
// files from disk, and then closes as cancelled, so a caller that stores the editor's value on
// acceptance stores nothing.
#pragma once

#include "project/explorer/PropertyEditor.h"

#include <functional>

class FileSelectorComboBox;
class KestLineEdit;
class ProjectElement;
class QCheckBox;

class DynamicFolderEditor : public PropertyEditor {
    Q_OBJECT
public:
    DynamicFolderEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros = nullptr);

    // What accepting does with the fields: the folder, the directory as entered, filter,
    // recursion and exclude text. The explorer stores them and rebuilds the folder's rows, which
    // would otherwise name the files the new reading replaced; without one the editor stores
    // them on the folder itself.
    using Apply = std::function<void(ProjectElement *folder, const QString &directory, const QString &filter,
                                     bool recurse, const QString &exclude)>;
    void setApply(Apply apply) { m_apply = std::move(apply); }

    void accept() override;
    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;

    // The folder the bound value names; null when the value is not a dynamic folder's.
    ProjectElement *folder() const;
    FileSelectorComboBox *directoryField() const { return m_directory; }
    KestLineEdit *filterField() const { return m_filter; }
    KestLineEdit *excludeField() const { return m_exclude; }
    QCheckBox *recurseBox() const { return m_recurse; }

private:
    FileSelectorComboBox *m_directory;
    KestLineEdit *m_filter;
    KestLineEdit *m_exclude;
    QCheckBox *m_recurse;
    Apply m_apply;
};
