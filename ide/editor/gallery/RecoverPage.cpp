#include "RecoverPage.h"

#include "core/FilePath.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditRecovery.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

void addRecoverPage(QStackedWidget *stack, const char *sample)
{
    auto *page = new QWidget(stack);
    page->setObjectName(QStringLiteral("recover-page"));
    auto *layout = new QVBoxLayout(page);
    auto *open = new QPushButton(QStringLiteral("Open blink.c"), page);
    open->setObjectName(QStringLiteral("open-recovered-file"));
    auto *editor = new CodeEdit(page);
    editor->setObjectName(QStringLiteral("recover-editor"));
    layout->addWidget(open);
    layout->addWidget(editor, 1);
    stack->addWidget(page);

    // The files live as long as the page.
    auto *home = new QTemporaryDir;
    QObject::connect(page, &QObject::destroyed, [home] { delete home; });
    QObject::connect(open, &QPushButton::clicked, editor, [editor, home, sample] {
        setRootUserDirectory(home->filePath(QStringLiteral("user")));
        const QString file = home->filePath(QStringLiteral("src/blink.c"));
        writeFile(file, sample);
        writeFile(recoveryFilePath(FilePath(file)),
                  QByteArray("/* Changes typed before the crash. */\n") + sample);
        // The question is a nameless box: name it for the screenshot steps once it shows.
        QTimer::singleShot(100, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->setObjectName(QStringLiteral("editor-recover-box"));
        });
        // Opened once the click is over, so the question does not hold up whoever clicked.
        QTimer::singleShot(0, editor, [editor, file] { editor->load(FilePath(file)); });
    });
}
