// The settings store against real files: the exact file form, entry states, the temporary and
// ".bak" rotation, merging with another process's changes, and damaged or unwritable files.
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.path() + "/settings.xml";
    }

    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Another process's turn: a different store on the same file, saved after a moment so
    // that the file's time stamp differs even on coarse file systems.
    void otherProcessWrites(const QString &key, const QString &value)
    {
        Settings other;
        other.open(m_file);
        other.writeEntry(key, value);
        ASSERT_TRUE(other.save());
    }

    QTemporaryDir m_dir;
    QString m_file;
};

TEST_F(SettingsTest, FileHasTheExactForm)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "V");
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(m_file),
              "<!DOCTYPE Tarvex_Settings_File>\n<settings>\n  <setting name=\"K\">V</setting>\n</settings>\n");
    EXPECT_FALSE(QFileInfo::exists(m_file + ".new"));
}

TEST_F(SettingsTest, SpecialAndNonAsciiTextRoundTrips)
{
    const QString texts[] = {
        "a & b", "<tag attr=\"x\">", "it's", "&lt; stays an entity", "&amp;middot;",
        QString::fromUtf8("caf\u00e9 \u6f22\u5b57 \u00b7 dot"), "line one\nline two", "",
        "    ", "\t", "\n", "  padded  ",
    };
    {
        Settings s;
        s.open(m_file);
        int i = 0;
        for (const QString &text : texts) {
            s.writeEntry(QString("Key %1").arg(i), text);
            ++i;
        }
        s.writeEntry(QString::fromUtf8("a&<\"'\u00b7>b"), "special key");
        ASSERT_TRUE(s.save());
    }
    const QByteArray bytes = readBytes(m_file);
    EXPECT_TRUE(bytes.contains("a &amp; b")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("&lt;tag attr=&quot;x&quot;&gt;"));
    EXPECT_TRUE(bytes.contains("caf\xc3\xa9")) << "values are written in UTF-8";

    Settings s;
    s.open(m_file);
    int i = 0;
    for (const QString &text : texts) {
        EXPECT_EQ(s.readEntry(QString("Key %1").arg(i), "default"), text) << i;
        ++i;
    }
    EXPECT_EQ(s.readEntry(QString::fromUtf8("a&<\"'\u00b7>b")), "special key");
}

TEST_F(SettingsTest, EntityOfTheMiddleDotIsReadToo)
{
    writeBytes(m_file, "<!DOCTYPE Tarvex_Settings_File>\n<settings>\n"
                       "  <setting name=\"a&middot;b\">x&middot;y</setting>\n</settings>\n");
    Settings s;
    s.open(m_file);
    EXPECT_EQ(s.readEntry(QString::fromUtf8("a\u00b7b")), QString::fromUtf8("x\u00b7y"));
}

TEST_F(SettingsTest, EntryStatesAndDirtiness)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("A", "1");
    s.writeEntry("B", "2");
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(s.isDirty());

    s.writeEntry("A", "1");
    EXPECT_FALSE(s.isDirty()) << "an equal value changes nothing";

    s.removeEntry("Missing");
    EXPECT_FALSE(s.isDirty());
    s.removeEntry("A");
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(s.readEntry("A", "gone"), "gone");
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(readBytes(m_file).contains("name=\"A\""));
    EXPECT_FALSE(s.entries().contains("A")) << "saved entries are as good as read";
    EXPECT_EQ(s.entries().value("B").state, SettingsEntry::Read);

    s.writeEntry("A", "1");
    EXPECT_TRUE(s.isDirty()) << "writing a removed entry's old value changes it again";
    EXPECT_EQ(s.readEntry("A"), "1");
}

TEST_F(SettingsTest, RemoveEntriesMatchesWholeKeysAcrossSlashes)
{
    Settings s;
    s.writeEntry("Text Editor/Font", "x");
    s.writeEntry("Text Editor/Find/History", "y");
    s.writeEntry("Text Editor/Tabs", "z");
    s.removeEntry("Text Editor/Tabs");
    s.writeEntry("Text Editors/Other", "kept");
    s.writeEntry("Text Editor", "kept");
    s.writeEntry("Build/Text Editor/x", "kept");
    s.writeEntry("File1", "f");
    s.writeEntry("FileA", "f");
    s.writeEntry("File10", "kept");
    s.removeEntries("Text Editor/*");
    s.removeEntries("File[0-9]");
    s.removeEntries("Fil?A");
    QStringList keys = s.entries().keys();
    EXPECT_EQ(keys, (QStringList{"Build/Text Editor/x", "File10", "Text Editor", "Text Editors/Other"}));
    EXPECT_TRUE(s.isDirty());
}

TEST_F(SettingsTest, SecondSaveKeepsTheFirstAsBackup)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "first");
    ASSERT_TRUE(s.save());
    const QByteArray first = readBytes(m_file);
    s.writeEntry("K", "second");
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(m_file + ".bak"), first);
    EXPECT_TRUE(readBytes(m_file).contains("second"));
}

TEST_F(SettingsTest, SyncMergesOtherProcessChanges)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "mine");
    s.writeEntry("Gone", "x");
    ASSERT_TRUE(s.save());

    ::usleep(20000);
    otherProcessWrites("K", "theirs");
    s.writeEntry("L", "local");
    s.removeEntry("Gone");
    EXPECT_TRUE(s.sync());
    EXPECT_FALSE(s.isDirty());
    EXPECT_EQ(s.readEntry("K"), "theirs");
    EXPECT_EQ(s.readEntry("L"), "local");
    EXPECT_FALSE(s.entries().contains("Gone"));

    Settings check;
    check.open(m_file);
    EXPECT_EQ(check.readEntry("K"), "theirs");
    EXPECT_EQ(check.readEntry("L"), "local");
    EXPECT_EQ(check.readEntry("Gone", "none"), "none");

    EXPECT_FALSE(s.sync()) << "nothing changed on disk";
}

TEST_F(SettingsTest, SyncReloadsWhenOnlyTheFileChanged)
{
    Settings s;
    s.open(m_file);
    ::usleep(20000);
    otherProcessWrites("K", "theirs");
    EXPECT_TRUE(s.sync());
    EXPECT_EQ(s.readEntry("K"), "theirs");
}

TEST_F(SettingsTest, SyncKeepsLocalChangesWhenTheChangedFileCannotBeRead)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "1");
    ASSERT_TRUE(s.save());
    ::usleep(20000);
    writeBytes(m_file, "<settings><setting name=\"Other\">o</setting>"); // half written
    s.writeEntry("L", "2");
    EXPECT_FALSE(s.sync());
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(readBytes(m_file).contains("\"L\"")) << "the file must not be replaced";

    writeBytes(m_file, "<settings><setting name=\"Other\">o</setting></settings>");
    EXPECT_TRUE(s.sync());
    Settings check;
    check.open(m_file);
    EXPECT_EQ(check.readEntry("Other"), "o");
    EXPECT_EQ(check.readEntry("L"), "2");
}

TEST_F(SettingsTest, LoadFailuresLeaveTheStoreUnchanged)
{
    Settings s;
    s.open(m_dir.path() + "/missing.xml");
    EXPECT_TRUE(s.entries().isEmpty());
    s.writeEntry("K", "V");
    EXPECT_FALSE(s.load());
    EXPECT_EQ(s.readEntry("K"), "V");

    writeBytes(m_file, "<settings><setting name=\"A\">");
    SettingsEntries entries;
    entries.insert("K", SettingsEntry{"V", SettingsEntry::Read});
    EXPECT_FALSE(readSettingsFile(m_file, entries));
    EXPECT_EQ(entries.size(), 1);
}

TEST_F(SettingsTest, NamelessSettingsAreIgnoredAndLaterOnesWin)
{
    writeBytes(m_file, "<settings><group><setting>no name</setting><setting name=\"\">empty</setting>"
                       "<setting name=\"K\">first</setting></group><setting name=\"K\">second</setting>"
                       "<setting name=\"E\"/></settings>");
    SettingsEntries entries;
    ASSERT_TRUE(readSettingsFile(m_file, entries));
    EXPECT_EQ(entries.keys(), (QStringList{"E", "K"}));
    EXPECT_EQ(entries.value("K").value, "second");
    EXPECT_EQ(entries.value("E").value, "");
}

// A write that fails part way (here the file size limit, which binds root too) fails the save
// and leaves the file, its backup and the directory as they were.
TEST_F(SettingsTest, AFailedWriteFailsTheSaveAndTouchesNothing)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "1");
    ASSERT_TRUE(s.save());
    s.writeEntry("K", "2");
    ASSERT_TRUE(s.save());
    const QByteArray file = readBytes(m_file);
    const QByteArray backup = readBytes(m_file + ".bak");
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    s.writeEntry("K", "3");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved = s.save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(readBytes(m_file), file);
    EXPECT_EQ(readBytes(m_file + ".bak"), backup);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Two programs saving the same file over and over (two IDEs, the IDE and tgtrun): every save
// succeeds, and a reader meanwhile always finds a whole file, never a torn or missing one.
TEST_F(SettingsTest, WritersAtOnceNeverFailAndReadersNeverSeeATornFile)
{
    {
        Settings first;
        first.open(m_file);
        first.writeEntry("start", QString(4000, 'x'));
        ASSERT_TRUE(first.save());
    }
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int n = 0; n < 150; ++n) {
                Settings s;
                s.open(m_file);
                s.writeEntry(QStringLiteral("writer%1/%2").arg(w).arg(n), QString(200, QChar('a' + w)));
                failures += s.save() ? 0 : 1;
                failures += s.damageReport().isEmpty() ? 0 : 1;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    int torn = 0;
    int missing = 0;
    int reads = 0;
    for (bool running = true; running; ++reads) {
        SettingsEntries entries;
        QString error;
        if (!readSettingsFile(m_file, entries, &error))
            ++(error.isEmpty() ? missing : torn);
        running = false;
        for (const pid_t child : writers)
            running = running || ::waitpid(child, nullptr, WNOHANG) == 0;
    }
    for (const pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or read a damaged file";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(missing, 0) << "of " << reads << " reads";
    const QStringList left = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList({"settings.xml", "settings.xml.bak"}));
}

TEST_F(SettingsTest, DestructorSavesChangesAndClearKeepsABackup)
{
    {
        Settings s;
        s.open(m_dir.path() + "/sub/dir/settings.xml");
        s.writeEntry("K", "V");
    }
    Settings s;
    s.open(m_dir.path() + "/sub/dir/settings.xml");
    EXPECT_EQ(s.readEntry("K"), "V");

    const QByteArray before = readBytes(s.file().path());
    s.clear();
    EXPECT_TRUE(s.entries().isEmpty());
    EXPECT_FALSE(s.isDirty());
    EXPECT_FALSE(QFileInfo::exists(s.file().path()));
    EXPECT_EQ(readBytes(s.file().path() + ".bak"), before);
}

TEST_F(SettingsTest, ReplacedFileKeepsItsMode)
{
    Settings s;
    s.open(m_file);
    s.writeEntry("K", "1");
    ASSERT_TRUE(s.save());
    ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0600), 0);
    s.writeEntry("K", "2");
    ASSERT_TRUE(s.save());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

} // namespace

namespace {

QByteArray nestedSettings(int depth)
{
    return "<settings>\n<setting name=\"Deep\">" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth)
        + "</setting>\n</settings>\n";
}

TEST_F(SettingsTest, DamagedFileIsReportedKeptAsideAndReplacedByDefaults)
{
    const struct {
        const char *what;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"nested 20,000 deep", nestedSettings(20000), "elements nested more than 256 levels deep"},
        {"cut short", "<!DOCTYPE Tarvex_Settings_File>\n<settings>\n  <setting name=\"A\">", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_file, c.bytes);
        QFile::remove(m_file + ".damaged");
        {
            Settings s;
            s.open(m_file);
            EXPECT_TRUE(s.entries().isEmpty());
            EXPECT_TRUE(s.damageReport().startsWith(m_file + ":")) << s.damageReport().toStdString();
            EXPECT_TRUE(s.damageReport().contains(c.reason)) << s.damageReport().toStdString();
            EXPECT_TRUE(s.damageReport().contains(m_file + ".damaged"));
            EXPECT_EQ(readBytes(m_file + ".damaged"), c.bytes);
            EXPECT_FALSE(QFileInfo::exists(m_file));
            s.writeEntry("K", "V");
        }
        Settings again;
        again.open(m_file);
        EXPECT_TRUE(again.damageReport().isEmpty());
        EXPECT_EQ(again.readEntry("K"), "V");
    }
    // The depth line of the report is that of the element past the bound.
    writeBytes(m_file, nestedSettings(300));
    Settings s;
    s.open(m_file);
    EXPECT_TRUE(s.damageReport().startsWith(m_file + ":2: ")) << s.damageReport().toStdString();
}

TEST_F(SettingsTest, NestingUpToTheBoundStillReads)
{
    writeBytes(m_file, nestedSettings(200));
    Settings s;
    s.open(m_file);
    EXPECT_TRUE(s.damageReport().isEmpty());
    EXPECT_TRUE(s.readEntry("Deep").startsWith("<a>"));
}

TEST_F(SettingsTest, UnreadableFileIsNotSetAside)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeBytes(m_file, "<settings/>");
    ::chmod(QFile::encodeName(m_file).constData(), 0);
    Settings s;
    s.open(m_file);
    EXPECT_TRUE(s.damageReport().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_file));
    EXPECT_FALSE(QFileInfo::exists(m_file + ".damaged"));
}

} // namespace
