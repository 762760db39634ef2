// One open editor as a session file keeps it: its file, caret, scroll position, encoding and
// the kind of editor it was open in.
#pragma once

#include <QObject>
#include <QString>

class SessionOpenFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(int x MEMBER x)
    Q_PROPERTY(int y MEMBER y)
    Q_PROPERTY(int top MEMBER top)
    Q_PROPERTY(int left MEMBER left)
    Q_PROPERTY(int selected MEMBER selected)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString debugPath MEMBER debugPath)
    Q_PROPERTY(QString codecName MEMBER codecName)
    Q_PROPERTY(int useBinaryEdit MEMBER useBinaryEdit)
    Q_PROPERTY(int useTextEdit MEMBER useTextEdit)
public:
    int x = 0;         // caret column
    int y = 0;         // caret line
    int top = 0;       // first visible line
    int left = 0;      // first visible column
    int selected = 0;  // 1 for the editor that was active
    QString path;      // relative to the session file's directory where a relative form exists
    QString debugPath; // the path the debugger knows the file by; empty when none
    QString codecName = QStringLiteral("Latin1");
    int useBinaryEdit = 0;
    int useTextEdit = 0;
};
