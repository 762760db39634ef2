// The IDE's path entry field: a line with a "Browse" badge and, under it, a list that completes
// the typed path from the file system. The location selector binds it to a property value: a
// path below the project is shown as a "$(Macro)/..." reference and read back expanded.
#pragma once

#include "kit/KestFrame.h"

#include <QPointer>
#include <QStringList>

class FileMatcher;
class KestLineEdit;
class KestListBox;
class MacroSystem;
class PropertyValue;
class QListWidgetItem;
class SearchBox;

class FileSelectorComboBox : public KestFrame {
    Q_OBJECT
    // The path as a property, for scripted runs that fill the field.
    Q_PROPERTY(QString path READ path WRITE setPath)
public:
    // At most this many completions show at once; further ones scroll.
    static constexpr int visibleCompletions = 20;

    FileSelectorComboBox(bool directoryMode, QWidget *parent, const QString &name = QString(),
                         Qt::WindowFlags flags = {});
    ~FileSelectorComboBox() override;

    // Sets the text without completing it and closes the list.
    virtual void setPath(const QString &text);
    virtual QString path() const;

    bool directoryMode() const { return m_directoryMode; }
    // Set once the user typed or browsed; never cleared.
    bool isEdited() const { return m_edited; }
    bool edited() const { return isEdited(); }
    SearchBox *searchBox() const { return m_search; }
    KestLineEdit *lineEdit() const;
    KestListBox *completionList() const { return m_list; }

public slots:
    void textChanged();
    void matchActivated(int index);
    void itemHighlighted(QListWidgetItem *item);
    void itemClicked(QListWidgetItem *item);
    void browse();

signals:
    void fileSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The toolkit's directory or file dialog, started at `start`; empty when cancelled.
    virtual QString askForPath(const QString &start);

private:
    void refreshMatches();
    void select(int index);
    void putText(const QString &text);

    bool m_directoryMode;
    bool m_edited = false;
    SearchBox *m_search;
    KestListBox *m_list;
    FileMatcher *m_matcher;
    // The top-level window the shown list follows.
    QPointer<QWidget> m_watchedWindow;
};

class FileSystemLocationSelectorComboBox : public FileSelectorComboBox {
    Q_OBJECT
public:
    // `replaceMacros` are the directory macros tried before "ProjectDir" (the setting
    // "Environment/Project Explorer/Filename Replace Macros").
    FileSystemLocationSelectorComboBox(PropertyValue *value, QWidget *parent, MacroSystem *macros = nullptr,
                                       const QStringList &replaceMacros = {});

    void setPath(const QString &text) override;
    // The text with the node's macros expanded (for a project value).
    QString path() const override;
    // The text as shown.
    QString shownPath() const { return FileSelectorComboBox::path(); }

private:
    PropertyValue *m_value;
    MacroSystem *m_macros;
    QStringList m_replaceMacros;
};
