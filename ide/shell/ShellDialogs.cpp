#include "ide/shell/ShellDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>

ShellDialogs::~ShellDialogs() = default;

int ShellDialogs::execPackageManager(const PackageManagerPresets &) { return QDialog::Rejected; }

QWidget *ShellDialogs::createHistoryView(HistoryManager *, const QString &) { return nullptr; }

QWidget *ShellDialogs::createGotoSymbolPopup(QWidget *) { return nullptr; }

void ShellDialogs::execVerifyDiff(const QString &, LoadFileSections &, const QString &, LoadFileSections &) {}

void ShellDialogs::execPrintPreview(PrintInterface *) {}

bool ShellDialogs::execPageSetup(PageSetup &) { return false; }

bool ShellDialogs::execPrintDialog(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString ShellDialogs::askOpenFileName(QWidget *parent) { return QFileDialog::getOpenFileName(parent); }

void ShellDialogs::execKeyboardMap() {}

bool ShellDialogs::showQuickOpen(QWidget *) { return false; }

bool ShellDialogs::showProjectOpenDialog() { return false; }

bool ShellDialogs::dynamicPage(const QString &, QString &, QString &) { return false; }
