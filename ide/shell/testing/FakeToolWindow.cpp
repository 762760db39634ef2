#include "ide/shell/testing/FakeToolWindow.h"

FakeToolWindow::FakeToolWindow(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
}
