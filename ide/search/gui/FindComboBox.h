// The find and replace fields of the search dialogs: an editable history of recent texts kept
// in a setting, with a button beside it that offers ready-made expression fragments while
// regular-expression matching is switched on.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class EnvironmentPropertyValue;
class EnvironmentSettings;
class KestComboBox;
class QToolButton;

// One fragment: the menu label (empty for a separator), the text inserted, and where the caret
// goes relative to the end of the inserted text (0 or negative).
struct FindShortcut {
    QString label;
    QString text;
    int cursorOffset = 0;
};

class FindComboBox : public QWidget {
    Q_OBJECT
public:
    FindComboBox(EnvironmentPropertyValue *history, EnvironmentPropertyValue *regexp, QWidget *parent,
                 bool allowEmpty, const QString &name);

    QString currentText() const;
    // Only the text: the history stays as it is.
    void setCurrentText(const QString &text);
    void appendHistory();

    void addRegExpShortcuts();
    void addReplaceShortcuts();
    const QList<FindShortcut> &shortcuts() const { return shortcuts_; }

    KestComboBox *comboBox() const { return combo_; }
    QToolButton *fragmentButton() const { return button_; }

public slots:
    void setDescription(const QString &text);
    void buttonClicked();
    void shortcutSelected(int index);
    void regexpPropertyChanged();

signals:
    void textChanged(const QString &text);

private:
    void reload();

    QPointer<EnvironmentPropertyValue> history_;
    QPointer<EnvironmentPropertyValue> regexp_;
    KestComboBox *combo_ = nullptr;
    QToolButton *button_ = nullptr;
    QList<FindShortcut> shortcuts_;
    bool allowEmpty_ = false;
};

// The editor's find field: "Text Editor/Find/History", fragments while "Text Editor/Find/Use
// RegExp" is on.
class FindStringComboBox : public FindComboBox {
    Q_OBJECT
public:
    FindStringComboBox(EnvironmentSettings *settings, QWidget *parent, const QString &name);
};

// The editor's replace field: "Text Editor/Replace/History", which records empty texts, so
// replacing with nothing can be chosen again.
class ReplaceStringComboBox : public FindComboBox {
    Q_OBJECT
public:
    ReplaceStringComboBox(EnvironmentSettings *settings, QWidget *parent, const QString &name);
};
