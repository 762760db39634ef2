// The questions asked before a file is written, seen through hooks that record each box
// and answer as a test case tells them; and the console defaults that answer by themselves.
#include "core/CheckedFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct Box {
    QString caption, heading, text;
    int button0, button1, button2;
};

std::vector<Box> g_boxes;
std::vector<int> g_answers; // answers of the warning boxes, in order

int recordWarning(QWidget *, const QString &caption, const QString &heading, const QString &text,
                  int b0, int b1, int b2)
{
    g_boxes.push_back({caption, heading, text, b0, b1, b2});
    int answer = g_answers.empty() ? MessageBoxYes : g_answers.front();
    if (!g_answers.empty())
        g_answers.erase(g_answers.begin());
    return answer;
}

int recordCritical(QWidget *, const QString &caption, const QString &heading, const QString &text,
                   int b0, int b1, int b2)
{
    g_boxes.push_back({caption, heading, text, b0, b1, b2});
    return MessageBoxOk;
}

class CheckedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_boxes.clear();
        g_answers.clear();
        warningBoxHook = recordWarning;
        criticalBoxHook = recordCritical;
        QFile f(path("exists.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        warningBoxHook = nullptr;
        criticalBoxHook = nullptr;
    }
    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    QTemporaryDir m_dir;
};

TEST_F(CheckedFileTest, ReadModesNeverAsk)
{
    for (QIODevice::OpenMode mode : std::initializer_list<QIODevice::OpenMode>{QIODevice::ReadOnly, QIODevice::ReadOnly | QIODevice::Text}) {
        EXPECT_TRUE(confirmFileWrite(path("exists.txt"), mode));
        EXPECT_TRUE(confirmFileWrite(path("no/such/dir/file.txt"), mode));
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(CheckedFileTest, ExistingFileAsksWithExactTexts)
{
    struct Case {
        int answer;
        bool result;
    };
    for (Case c : {Case{MessageBoxYes, true}, Case{MessageBoxNo, false}}) {
        g_boxes.clear();
        g_answers = {c.answer};
        EXPECT_EQ(confirmFileWrite(path("exists.txt"), QIODevice::ReadWrite), c.result);
        ASSERT_EQ(g_boxes.size(), 1u) << "one question only: the directory exists";
        const Box &box = g_boxes[0];
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.heading, "File 'exists.txt' exists");
        EXPECT_EQ(box.text, "The file '" + path("exists.txt")
                                + "' already exists.\n\nDo you want to replace it?");
        EXPECT_EQ(box.button0, 3);
        EXPECT_EQ(box.button1, 0x304);
        EXPECT_EQ(box.button2, 0);
    }
}

TEST_F(CheckedFileTest, MissingDirectoryIsMadeWholeAfterOneQuestion)
{
    const QString file = path("one/two/new.txt");
    EXPECT_TRUE(confirmFileWrite(file, QIODevice::WriteOnly));
    ASSERT_EQ(g_boxes.size(), 1u);
    const Box &box = g_boxes[0];
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.heading, "Directory does not exist");
    EXPECT_EQ(box.text, "The directory '" + path("one/two")
                            + "' does not exist.\n\nDo you want to create it?");
    EXPECT_EQ(box.button0, 0x103);
    EXPECT_EQ(box.button1, 0x204);
    EXPECT_EQ(box.button2, 0);
    EXPECT_TRUE(QFileInfo(path("one/two")).isDir());
}

TEST_F(CheckedFileTest, DecliningTheDirectoryMakesNothing)
{
    g_answers = {MessageBoxNo};
    EXPECT_FALSE(confirmFileWrite(path("one/two/new.txt"), QIODevice::WriteOnly));
    EXPECT_FALSE(QFileInfo::exists(path("one")));
}

TEST_F(CheckedFileTest, DirectoryThatCannotBeMadeIsReported)
{
    const QString file = path("exists.txt/sub/new.txt"); // a file stands where a directory must go
    EXPECT_FALSE(confirmFileWrite(file, QIODevice::WriteOnly));
    ASSERT_EQ(g_boxes.size(), 2u);
    const Box &error = g_boxes[1];
    EXPECT_EQ(error.caption, "Error");
    EXPECT_EQ(error.heading, "Can't create directory");
    EXPECT_EQ(error.text, "Cannot create directory '" + path("exists.txt/sub") + "'.");
    EXPECT_EQ(error.button0, 0x101);
    EXPECT_EQ(error.button1, 0);
}

TEST_F(CheckedFileTest, CheckedFileOpensOnlyWithConsent)
{
    g_answers = {MessageBoxNo};
    QTx::QCheckedFile declined(path("exists.txt"));
    EXPECT_FALSE(declined.open(QIODevice::WriteOnly));
    EXPECT_FALSE(declined.isOpen());

    QTx::QCheckedFile accepted(path("exists.txt"));
    EXPECT_TRUE(accepted.open(QIODevice::WriteOnly));
    EXPECT_TRUE(accepted.isOpen());
}

TEST_F(CheckedFileTest, ConsoleDefaultsDeclineReplacingAndAgreeToMakeDirectories)
{
    warningBoxHook = nullptr;
    criticalBoxHook = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(confirmFileWrite(path("exists.txt"), QIODevice::WriteOnly));
    EXPECT_TRUE(confirmFileWrite(path("made/new.txt"), QIODevice::WriteOnly));
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Do you want to replace it?"), std::string::npos);
    EXPECT_NE(printed.find("Do you want to create it?"), std::string::npos);
    EXPECT_TRUE(QFileInfo(path("made")).isDir());
    EXPECT_EQ(warningBoxHook, &warningMessageBox);
    EXPECT_EQ(criticalBoxHook, &criticalMessageBox);
}

} // namespace
