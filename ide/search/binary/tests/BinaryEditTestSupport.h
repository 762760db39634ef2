// What the binary editor's widget tests share: one application object, a fixed-pitch font of
// the tests' own choosing, files written and read back, and an editor shown on a file.
#pragma once

#include "ide/search/binary/BinaryEdit.h"
#include "ide/search/binary/BinaryEditInterface.h"
#include "testing/TestFonts.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline QApplication &binaryEditTestApp()
{
    static int argc = 1;
    static char name[] = "binaryedit_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        // A steady caret: the tests look at it after each key.
        QApplication::setCursorFlashTime(0);
        return made;
    }();
    return *app;
}

inline QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// An editor of 800 by 400 pixels on a file of the given bytes, in overwrite mode.
struct ShownBinaryEdit {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<BinaryEdit> editor;

    explicit ShownBinaryEdit(const QByteArray &bytes, const QString &name = QStringLiteral("data.bin"))
    {
        binaryEditTestApp();
        BinaryEdit::setInsertMode(false);
        path = writeBytes(dir.filePath(name), bytes);
        editor = std::make_unique<BinaryEdit>();
        editor->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        editor->resize(800, 400);
        editor->show();
        if (!bytes.isEmpty())
            editor->load(FilePath(path));
    }
    BinaryEdit &operator*() const { return *editor; }
    BinaryEdit *operator->() const { return editor.get(); }
    QByteArray bytes() const { return editor->buffer().data(); }
    void type(const QString &text) const { QTest::keyClicks(editor.get(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(editor.get(), key, modifiers);
    }
};
