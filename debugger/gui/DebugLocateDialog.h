// "Debug Locate": every CPU register of the current debugger with its value in the innermost
// frame, editable; OK hands the values to the debugger, which rebuilds the call stack from them.
// DebugDialogs answers the main window's debug dialogs with it.
#pragma once

#include "ide/shell/DebugWindows.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class KestListView;
class QKeyEvent;
class QPushButton;
class SymbolicDebuggerInterface;

class DebugLocateDialog : public QDialog {
    Q_OBJECT
public:
    DebugLocateDialog(SymbolicDebuggerInterface *debugger, QWidget *parent);

    KestListView *listView() const { return list; }
    QPushButton *okButton() const { return ok; }
    QPushButton *cancelButton() const { return cancel; }
    // The value texts read as C integers ("0x" hexadecimal, a leading "0" octal, else decimal;
    // no number is 0), in list order.
    std::vector<std::uint64_t> values() const;

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SymbolicDebuggerInterface *session;
    bool editorJustClosed = false;
    KestListView *list = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

// Owned by the main window; it keeps nothing between openings.
class DebugDialogs : public QObject, public DebugDialogsInterface {
public:
    explicit DebugDialogs(QObject *parent = nullptr) : QObject(parent) {}
    // The debugger of the moment, asked when a dialog opens.
    bool locate(QWidget *parent) override;
    bool editSearchPaths(QWidget *parent, QStringList &globalPath, QStringList &sessionPath, PathMap &fileMap,
                         bool &useMatchingRootDirectories) override;
};
