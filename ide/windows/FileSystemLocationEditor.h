// The editor of a file or directory property: one location selector, which shows a path below
// the project as a macro reference; the value stored is the text as shown, macros included.
#pragma once

#include "project/explorer/PropertyEditor.h"

#include <QStringList>

class FileSystemLocationSelectorComboBox;

class FileSystemLocationEditor : public PropertyEditor {
    Q_OBJECT
public:
    FileSystemLocationEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros = nullptr,
                             const QStringList &replaceMacros = {});

    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    FileSystemLocationSelectorComboBox *selector() const { return m_selector; }

private:
    QStringList m_replaceMacros;
    FileSystemLocationSelectorComboBox *m_selector = nullptr;
};
