// The documentation the IDE can show: the installation's own set and those of installed
// packages, each described by a contents file with its tree and word index. One per IDE,
// made by start-up, which hands it what the contents window it makes needs.
#pragma once

#include "HelpContentsWindow.h"

#include <QObject>
#include <QStringList>

class HelpSystem : public QObject {
    Q_OBJECT
public:
    // The host's loader and reload are the system's own; whatever the caller put there is
    // replaced.
    HelpSystem(QWidget *mainWindow, const QPixmap &icon, HelpContentsHost host);

    HelpContentsWindow *contentsWindow() const { return m_window; }
    const QStringList &contentsFiles() const { return m_files; }
    void addContentsFile(const QString &path);
    static QString contentsBinaryPath(const QString &path) { return helpContentsBinaryPath(path); }
    // Reads one contents.bin under the parent item (top level without one); a file that cannot
    // be opened or read is skipped, keeping what was read before a fault.
    void loadContentsFile(const QString &path, ContentsListViewItem *parent = nullptr);
    // Shows the contents window; set by whoever places it.
    std::function<void(QWidget *)> showWindow;

    // Start-up's: the contents are read when the window first needs them.
    void initializeOnFirstUse();

public slots:
    // Reads every contents file now (and again on a reload).
    void initialize();
    void showHelpOnKeyword(const QString &keyword);

private:
    HelpContentsWindow *m_window = nullptr;
    QStringList m_files;
};
