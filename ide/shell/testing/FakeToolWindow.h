// A tool window stand-in with the edit slots a project explorer or a list offers, so command
// forwarding and enabling can be tested before the real windows exist. Every slot call is
// recorded; the "canDelete" and "canRename" properties answer what the test sets.
#pragma once

#include <QStringList>
#include <QWidget>

class FakeToolWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool canDelete MEMBER canDelete)
    Q_PROPERTY(bool canRename MEMBER canRename)
public:
    explicit FakeToolWindow(const QString &name, QWidget *parent = nullptr);

    bool canDelete = true;
    bool canRename = true;
    QStringList calls;

public slots:
    void cut() { calls.append(QStringLiteral("cut")); }
    void copy() { calls.append(QStringLiteral("copy")); }
    void paste() { calls.append(QStringLiteral("paste")); }
    void del() { calls.append(QStringLiteral("del")); }
    void rename() { calls.append(QStringLiteral("rename")); }
    void selectAll() { calls.append(QStringLiteral("selectAll")); }
    void goToHeader() { calls.append(QStringLiteral("goToHeader")); }
    void newSourceCodeBreakpoint() { calls.append(QStringLiteral("newSourceCodeBreakpoint")); }
};
