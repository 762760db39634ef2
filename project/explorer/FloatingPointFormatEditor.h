// The editor of the debugger's floating-point display directive: instead of a printf text the
// user picks the conversion and the precision, and the choice is written back as "%.<n><c>".
#pragma once

#include "project/explorer/PropertyEditor.h"

class KestComboBox;

class FloatingPointFormatEditor : public PropertyEditor {
    Q_OBJECT
public:
    explicit FloatingPointFormatEditor(QWidget *parent, MacroSystem *macros = nullptr);

    void setPropertyValue(PropertyValue *value) override;
    // Loads the combos from a directive text (also what setPropertyValue does with the value).
    void load(const QString &text);
    QString value() const override;

    KestComboBox *formatCombo() const { return m_format; }
    KestComboBox *precisionCombo() const { return m_precision; }

    // The setting this editor is made for.
    static const char *settingKey();

private:
    QString m_text;
    KestComboBox *m_format;
    KestComboBox *m_precision;
};
