// The dialogs that edit one value of a built-in type: integers, strings, string lists, script
// texts, enumerations (plain or grouped in categories) and serial ports. Each adds its widget to
// the property editor frame and answers the text to store; `makePropertyValueEditor` picks one
// by type for the property grid (installed as the kit host's property editor maker).
#pragma once

#include "project/explorer/PropertyEditor.h"

#include <QStringList>

#include <functional>

class KestComboBox;
class KestLineEdit;
class ProjectElement;
class QPathListEdit;
class QSpinBox;
class TargetSelectionWidget;

class IntegerEditor : public PropertyEditor {
    Q_OBJECT
public:
    IntegerEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(), MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    QSpinBox *spinBox() const { return m_spin; }

private:
    QSpinBox *m_spin = nullptr;
};

class StringEditor : public PropertyEditor {
    Q_OBJECT
public:
    StringEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(), MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    KestLineEdit *lineEdit() const { return m_edit; }

private:
    KestLineEdit *m_edit = nullptr;
};

class StringListPropertyEditor : public PropertyEditor {
    Q_OBJECT
public:
    StringListPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(),
                             MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    QPathListEdit *listEdit() const { return m_list; }

protected:
    // The script editor shares the widgets and passes its own frame choice.
    StringListPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros,
                             bool showMacros);
    // The lines the list starts with.
    virtual QStringList initialLines() const;

    QPathListEdit *m_list = nullptr;
};

class JavaScriptPropertyEditor : public StringListPropertyEditor {
    Q_OBJECT
public:
    JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(),
                             MacroSystem *macros = nullptr);
    QString value() const override;

protected:
    QStringList initialLines() const override;
};

class EnumerationEditor : public PropertyEditor {
    Q_OBJECT
public:
    EnumerationEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(),
                      MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    KestComboBox *comboBox() const { return m_combo; }

private:
    KestComboBox *m_combo = nullptr;
};

class ExtendedEnumerationEditor : public PropertyEditor {
    Q_OBJECT
public:
    ExtendedEnumerationEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(),
                              MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    TargetSelectionWidget *chooser() const { return m_chooser; }

protected slots:
    void listBoxCurrentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TargetSelectionWidget *m_chooser = nullptr;
};

class COMPortEditor : public PropertyEditor {
    Q_OBJECT
public:
    COMPortEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(), MacroSystem *macros = nullptr);
    QString value() const override;
    void buildEditor(QGridLayout *grid, int row) override;
    KestComboBox *comboBox() const { return m_combo; }
    // The port name of an entry: the text between the first "(" and the ")" after it, or the
    // whole text.
    static QString portName(const QString &entry);

private:
    KestComboBox *m_combo = nullptr;
};

// What the editors made here use of the IDE besides the value.
struct PropertyEditorServices {
    MacroSystem *macros = nullptr;
    // The IDE's file types ("C Files|c;h"), offered by the folder filter editor.
    QStringList fileTypeFilters;
    // The directory macros a path below them is shown with, tried before "ProjectDir".
    QStringList replaceMacros;
    // How the dynamic folder editor applies its fields (the explorer's setup, which keeps its
    // rows in step); unset, the editor stores them itself.
    std::function<void(ProjectElement *folder, const QString &directory, const QString &filter, bool recurse,
                       const QString &exclude)>
        dynamicFolderApply;
};

// The editor of a value: the folder filter and the dynamic folder's properties by their class,
// every other value by its type; null for the types these editors do not cover.
PropertyEditor *makePropertyValueEditor(PropertyValue *value, QWidget *parent, const PropertyEditorServices &services);
PropertyEditor *makePropertyValueEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros);
