// Desktop hand-offs with stand-in xdg-open and dbus-send programs on PATH that record their
// arguments: paths and texts must arrive whole, as single arguments, never through a shell.
#include "core/ShellServices.h"

#include "core/FilePath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdlib>

namespace {

class ShellServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (const char *path = std::getenv("PATH"))
            m_oldPath = path;
        ::setenv("PATH", QFile::encodeName(m_dir.path()).constData(), 1);
        writeStandIn("xdg-open", 0);
        writeStandIn("dbus-send", 1);
    }
    void TearDown() override { ::setenv("PATH", m_oldPath.c_str(), 1); }

    // A program that writes its arguments, one per line, and exits with `status`.
    void writeStandIn(const QString &name, int status)
    {
        const QString out = m_dir.path() + '/' + name + ".out";
        QFile script(m_dir.path() + '/' + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\n/bin/mv '%1.tmp' '%1'\nexit %2\n")
                         .arg(out).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The recorded arguments of the stand-in, waiting for the detached program to finish.
    QStringList argumentsOf(const QString &name)
    {
        QFile out(m_dir.path() + '/' + name + ".out");
        QElapsedTimer timer;
        timer.start();
        while (!out.exists() && timer.elapsed() < 5000)
            QThread::msleep(10);
        if (!out.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList lines = QString::fromUtf8(out.readAll()).split('\n');
        lines.removeLast();
        out.remove();
        return lines;
    }

    QTemporaryDir m_dir;
    std::string m_oldPath;
};

TEST_F(ShellServicesTest, OpenUrlPassesOneArgument)
{
    ASSERT_TRUE(openUrl("https://www.drevik.example/a page?x=1&y=2"));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{"https://www.drevik.example/a page?x=1&y=2"});
    ASSERT_TRUE(openUrl("/some dir/file; rm -rf x.txt"));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{"/some dir/file; rm -rf x.txt"});
    EXPECT_FALSE(openUrl(""));
    for (const char *option : {"--manual", "-x"})
        EXPECT_FALSE(openUrl(option)) << option;
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{"<not run>"});
}

TEST_F(ShellServicesTest, MailToEncodesEveryPart)
{
    EXPECT_EQ(mailToUrl("dev@drevik.example", "Build & test?", "Line 1\nLine 2 100%"),
              "mailto:dev@drevik.example?subject=Build%20%26%20test%3F&body=Line%201%0ALine%202%20100%25");
    EXPECT_EQ(mailToUrl("a@b?cc=evil@x", "", ""), "mailto:a@b%3Fcc%3Devil@x?subject=&body=");
    ASSERT_TRUE(mailTo("dev@drevik.example", "s&body=x", "b"));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{"mailto:dev@drevik.example?subject=s%26body%3Dx&body=b"});
}

TEST_F(ShellServicesTest, ShowInExplorerOpensFoldersWhole)
{
    const QString folder = m_dir.path() + "/a folder with spaces";
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(showInExplorer(FilePath(folder)));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{folder});
    EXPECT_FALSE(showInExplorer(FilePath()));
}

TEST_F(ShellServicesTest, ShowInExplorerSelectsFileOrFallsBackToItsFolder)
{
    const QString folder = m_dir.path() + "/x, y";
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + "/my file.c";
    QFile(file).open(QIODevice::WriteOnly);

    // No file manager answers: the folder opens instead.
    ASSERT_TRUE(showInExplorer(FilePath(file)));
    EXPECT_EQ(argumentsOf("dbus-send").mid(6),
              (QStringList{"array:string:file://" + QString(QUrl::toPercentEncoding(folder, "/")).replace(",", "%2C")
                               + "/my%20file.c",
                           "string:"}));
    EXPECT_EQ(argumentsOf("xdg-open"), QStringList{folder});

    writeStandIn("dbus-send", 0);
    ASSERT_TRUE(showInExplorer(FilePath(file)));
    EXPECT_EQ(argumentsOf("dbus-send").value(6).left(19), "array:string:file:/");
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/xdg-open.out"));
}

TEST(ShellServices, IsAncestorWidgetFollowsParents)
{
    QObject top;
    QObject *middle = new QObject(&top);
    QObject *leaf = new QObject(middle);
    QObject other;
    EXPECT_TRUE(isAncestorWidget(leaf, leaf));
    EXPECT_TRUE(isAncestorWidget(leaf, middle));
    EXPECT_TRUE(isAncestorWidget(leaf, &top));
    EXPECT_FALSE(isAncestorWidget(&top, leaf));
    EXPECT_FALSE(isAncestorWidget(leaf, &other));
    EXPECT_FALSE(isAncestorWidget(leaf, nullptr));
    EXPECT_FALSE(isAncestorWidget(nullptr, &top));
}

} // namespace
