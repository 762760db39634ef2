// The main window's open and save dialog as far as the window itself needs it: the filter list
// in its order, the default filter and the initial directory. The native dialog grows on it.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class FileDialog : public QObject {
    Q_OBJECT
public:
    explicit FileDialog(QObject *parent = nullptr);

    // A pair of patterns ("*.c;*.h") and the text shown for them.
    void addFilter(const QString &patterns, const QString &text);
    const QList<QPair<QString, QString>> &filters() const { return m_filters; }
    // The 1-based position of the first filter whose patterns equal the text or hold it as one
    // of their ";"-separated items, made current; 0 (and the current filter kept) when none.
    int setDefaultFilter(const QString &text);
    // The patterns of the current filter; empty before any is current.
    QString defaultFilter() const;
    int currentFilter() const { return m_current; }

    QString initialDirectory() const { return m_initialDirectory; }
    void setInitialDirectory(const QString &directory) { m_initialDirectory = directory; }

private:
    QList<QPair<QString, QString>> m_filters;
    int m_current = 0;
    QString m_initialDirectory;
};
