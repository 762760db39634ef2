// The editor of a project folder's file filter: it names the folder and offers the IDE's
// standard file-type filters, and the text typed (or picked) is what is stored.
#pragma once

#include "project/explorer/PropertyEditor.h"

#include <QStringList>

class KestComboBox;

class FilterEditor : public PropertyEditor {
    Q_OBJECT
public:
    // `fileTypeFilters` are the IDE's file types, "C Files|c;h"; their extension parts are offered.
    FilterEditor(QWidget *parent, const QStringList &fileTypeFilters, MacroSystem *macros = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    QString value() const override;

    QLabel *folderLabel() const { return m_folder; }
    KestComboBox *filterCombo() const { return m_filter; }

private:
    QLabel *m_folder;
    KestComboBox *m_filter;
};
