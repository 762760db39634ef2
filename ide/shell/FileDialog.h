// The IDE's open and save dialog: a list of named filters, the filter and directory remembered
// from one run to the next, and a wildcard typed into the file-name field kept as a filter of
// its own. Qt's own dialog widget is used everywhere, since only it lets the typed pattern be
// read back and the OK text be set.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class FileDialog : public QObject {
    Q_OBJECT
public:
    // Starts with the filter ("*", "All Files") and filter 2 selected.
    explicit FileDialog(QObject *parent = nullptr, const QString &name = QStringLiteral("FileDialog"));

    // A pair of patterns ("*.c;*.h") and the text shown for them.
    void addFilter(const QString &patterns, const QString &text);
    const QList<QPair<QString, QString>> &filters() const { return m_filters; }
    // The 1-based position of the first filter whose patterns equal the text or hold it as one
    // of their ";"-separated items (exact, case-sensitive); 0 when none.
    int filterIndex(const QString &text) const;
    // Selects filterIndex(text) when there is one; answers it.
    int setDefaultFilter(const QString &text);
    // The patterns of the selected filter; empty when none is selected.
    QString selectedFilterPattern() const;
    QString defaultFilter() const { return selectedFilterPattern(); }
    int currentFilter() const { return m_current; }

    // The directory a run starts in when none is given, in "/" form.
    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);
    QString initialDirectory() const { return directory(); }
    void setInitialDirectory(const QString &directory) { setDirectory(directory); }

    // One run; the first chosen path, or empty when cancelled.
    QString getOpenFileName(bool mustExist, bool save, const QString &directory, const QString &fileName,
                            const QString &caption, const QString &okText);
    // One run with multiple selection; every chosen path.
    QStringList getOpenFileNames(bool mustExist, bool save, const QString &directory, const QString &fileName,
                                 const QString &caption, const QString &okText);
    // Both runs end here: fills `result` with the chosen paths and answers whether there are any.
    bool runNative(QStringList &result, bool mustExist, bool multiple, bool save, const QString &directory,
                   const QString &fileName, const QString &caption, const QString &okText);

private:
    // Selects the filter the user last used: a typed pattern, or the filter chosen in the list.
    void rememberFilter(const QString &pattern);

    QList<QPair<QString, QString>> m_filters;
    int m_current = 2;
    QString m_directory;
};
