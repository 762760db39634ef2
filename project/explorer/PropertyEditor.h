// The frame every dialog that edits one property value shares (caption, "Set <name>" heading,
// the node and configuration rows, the editor's own rows, the macros panel, OK and Cancel),
// the routine that picks and runs the dialog for a value, and the small helpers around it.
// The editors of plain types live above the shell and are made through the kit host's maker
// (KitHost::propertyEditorFactory); the editors of project structure are made here.
#pragma once

#include "kit/KestDialog.h"

#include <QObject>
#include <QString>

class MacroSystem;
class ProjectSystem;
class PropertyClass;
class PropertyValue;
class QGridLayout;
class QLabel;
class QTextEdit;
class QTreeWidgetItem;

class PropertyEditor : public KestDialog {
    Q_OBJECT
public:
    // The macros feed the "Show Macros:" panel; without them it lists the node's macros only.
    PropertyEditor(PropertyValue *value, QWidget *parent, const QString &name = QString(),
                   MacroSystem *macros = nullptr);

    virtual void setPropertyValue(PropertyValue *value) { m_value = value; }
    // The edited result in the property's text form.
    virtual QString value() const = 0;
    // Adds the editor's widgets to the dialog's grid from `row` on.
    virtual void buildEditor(QGridLayout *grid, int row);

    PropertyValue *propertyValue() const { return m_value; }
    MacroSystem *macroSystem() const { return m_macros; }
    // Builds the common frame; each editor calls it at the end of its constructor.
    void rebuild(bool showMacros);
    void setHeading(const QString &text);
    void addDescription();
    // Flips the check of a checkable kit row; true when it did.
    static bool toggleCheckItem(QTreeWidgetItem *item);

    QGridLayout *grid() const { return m_grid; }
    QTextEdit *macroView() const { return m_macroView; }
    // The text of the macros panel: "$(name)=value" lines in name order.
    QString macroText() const;

protected:
    PropertyValue *m_value;

private:
    MacroSystem *m_macros;
    QGridLayout *m_grid = nullptr;
    QTextEdit *m_macroView = nullptr;
};

// Runs the editor for the value and returns the edited text; `accepted` tells whether the user
// accepted it (false, with an empty text, when the value's type has no editor). The value is
// never written here: the caller stores the text.
QString runPropertyEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros, bool *accepted);

// The dialog of a property class that has an editor of its own (chosen by the class object,
// so the folder's and the dynamic folder's "filter" differ); null for any other class.
PropertyEditor *createPropertyEditor(QWidget *parent, const PropertyClass *propertyClass, ProjectSystem *projects,
                                     MacroSystem *macros = nullptr);

// Classes that are only ever edited in a dialog; the grid gives their rows only a dialog button.
bool isDialogOnlyProperty(const PropertyClass *propertyClass, ProjectSystem *projects);

// "Automatic" for no colour, else "#rrggbb".
QString colorText(const QColor &color);

// Lets a menu entry or button edit a value: it edits a clone of the value, which for a project
// value writes into the same node, class and configuration.
class PropertyEditorDelegate : public QObject {
    Q_OBJECT
public:
    PropertyEditorDelegate(PropertyValue *value, QObject *parent, MacroSystem *macros = nullptr);
    ~PropertyEditorDelegate() override;

public slots:
    void editProperty();

private:
    PropertyValue *m_clone;
    bool m_ownsClone;
    MacroSystem *m_macros;
};
