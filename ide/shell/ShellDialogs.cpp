#include "ide/shell/ShellDialogs.h"

#include "ide/scc/SourceControlOperations.h"
#include "project/explorer/ProjectOpenDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>

ShellDialogs::~ShellDialogs() = default;

int ShellDialogs::execPackageManager(const PackageManagerPresets &) { return QDialog::Rejected; }

QWidget *ShellDialogs::createHistoryView(HistoryManager *, const QString &) { return nullptr; }

QWidget *ShellDialogs::createGotoSymbolPopup(QWidget *) { return nullptr; }

std::unique_ptr<SourceControlOperationUi> ShellDialogs::createSourceControlOperationUi(QWidget *, int, ProjectExplorer &)
{
    return nullptr;
}

void ShellDialogs::execVerifyDiff(const QString &, LoadFileSections &, const QString &, LoadFileSections &) {}

void ShellDialogs::execPrintPreview(PrintInterface *, const PageSetup &) {}

bool ShellDialogs::execPageSetup(PageSetup &) { return false; }

bool ShellDialogs::execPrintDialog(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString ShellDialogs::askOpenFileName(QWidget *parent) { return QFileDialog::getOpenFileName(parent); }

void ShellDialogs::execKeyboardMap() {}

bool ShellDialogs::showQuickOpen(QWidget *) { return false; }

QString ShellDialogs::execProjectOpenDialog(QWidget *parent, int place, const VirtualStoreSources *sources)
{
    ProjectOpenDialog dialog(parent, place, sources);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenFile() : QString();
}

bool ShellDialogs::dynamicPage(const QString &, QString &, QString &) { return false; }

QWidget *ShellDialogs::createOptionsDialog(const QString &, QWidget *) { return nullptr; }

void ShellDialogs::execFindInFiles(QWidget *, const QString &) {}

void ShellDialogs::execFileDifference(QWidget *, const QString &, const QString &, const QStringList &,
                                      const QStringList &, const QString &)
{
}

QWidget *ShellDialogs::createFileComparison(QWidget *) { return nullptr; }
