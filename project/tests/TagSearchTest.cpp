// Tag comment search: the exact pattern, the options handed to the find-in-files engine,
// and the pattern's matches on a table of comment lines checked against Python's re.
#include "project/tools/TagSearch.h"

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class RecordingEngine : public FindInFiles {
public:
    void findInFiles(const FindOptions &options) override { searches.push_back(options); }
    std::vector<FindOptions> searches;
};

TEST(TagSearchTest, PatternJoinsTheTagsBetweenCommentOpenerAndWordEnd)
{
    EXPECT_EQ(tagCommentPattern({"FIXME", "ATTENTION"}), QStringLiteral("(//|/\\*)\\s*\\b(FIXME|ATTENTION)\\b"));
    EXPECT_EQ(tagCommentPattern({"", "", "LINT"}), QStringLiteral("(//|/\\*)\\s*\\b(LINT)\\b"));
    EXPECT_EQ(tagCommentPattern({}), QStringLiteral("(//|/\\*)\\s*\\b()\\b"));
    EXPECT_EQ(tagCommentPattern({"NOTE?", "A.B"}), QStringLiteral("(//|/\\*)\\s*\\b(NOTE\\?|A\\.B)\\b"));
}

TEST(TagSearchTest, OptionsSearchTheSolutionCaseSensitively)
{
    FindOptions options = tagSearchOptions({"FIXME"}, false);
    EXPECT_EQ(options.context, 3);
    EXPECT_EQ(options.flags, 0x1u | 0x4u);
    EXPECT_EQ(options.fileTypes, QStringLiteral("*.*"));
    EXPECT_TRUE(options.replaceText.isEmpty());
    EXPECT_TRUE(options.folder.isEmpty());
    EXPECT_EQ(options.findText, tagCommentPattern({"FIXME"}));
    EXPECT_EQ(tagSearchOptions({"FIXME"}, true).flags, 0x1u | 0x4u | 0x80u);
}

TEST(TagSearchTest, DependenciesFollowTheSetting)
{
    // The settings live in a directory of this test's own.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "project_tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray base = QFile::encodeName(home.path());
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("TARVEX_ROOT_USER_DIR", base + "/root");
    setRootUserDirectory(QString());
    EnvironmentSettings settings;
    settings.defineSettings();
    PropertyValue *dependencies = settings.findSetting(QStringLiteral("Find In Files/Search Dependencies"));
    ASSERT_NE(dependencies, nullptr);
    RecordingEngine engine;
    for (bool on : {true, false}) {
        dependencies->setValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
        findTags({"FIXME"}, &settings, engine);
        ASSERT_FALSE(engine.searches.empty());
        EXPECT_EQ(bool(engine.searches.back().flags & FindParameters::Dependencies), on);
    }
    // The tag lists are table settings, which the options pages do not register.
    settings.writeSetting(QStringLiteral("Text Editor/FIXME Tags"), QStringLiteral("FIXME;XXX"));
    EXPECT_EQ(tagSettingWords(&settings, QStringLiteral("Text Editor/FIXME Tags")), QStringList({"FIXME", "XXX"}));
    EXPECT_EQ(tagSettingWords(&settings, QStringLiteral("No Such/Tags")), QStringList());
    setRootUserDirectory(QString());
    qunsetenv("TARVEX_ROOT_USER_DIR");
    qunsetenv("XDG_CONFIG_HOME");
}

struct LineCase {
    const char *line;
    bool matches;
};

// Tags FIXME and ATTENTION; the expectations are checked against Python's re as well.
const LineCase lineCases[] = {
    {"// FIXME the cast", true},
    {"x = 1; /*ATTENTION: volatile */", true},
    {"//FIXME", true},
    {"/*   \tATTENTION*/", true},
    {"// FIXMES are many", false},
    {"FIXME outside a comment", false},
    {"// fixme in lower case", false},
    {"// see FIXME later", false},
    {"/ / FIXME", false},
    {"/** FIXME */", false},
    {"//! FIXME", false},
    {"a // b // ATTENTION", true},
    {"//_FIXME", false},
    {"// FIXME_2", false},
    {"// FIXME-2", true},
};

TEST(TagSearchTest, PatternMatchesAgreeWithPythonRe)
{
    const QString pattern = tagCommentPattern({"FIXME", "ATTENTION"});
    const QRegularExpression expression(pattern);
    ASSERT_TRUE(expression.isValid());
    QStringList lines;
    for (const LineCase &c : lineCases) {
        EXPECT_EQ(expression.match(QString::fromUtf8(c.line)).hasMatch(), c.matches) << c.line;
        lines << QString::fromUtf8(c.line);
    }
    // An empty tag list: any comment opener followed by a word character.
    const QRegularExpression any(tagCommentPattern({}));
    EXPECT_TRUE(any.match(QStringLiteral("// x")).hasMatch());
    EXPECT_FALSE(any.match(QStringLiteral("// !")).hasMatch());

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {"-c", "import re, sys\n"
                        "p = re.compile(sys.argv[1])\n"
                        "for line in sys.stdin.read().split('\\n'):\n"
                        "    print(1 if p.search(line) else 0)\n",
                  pattern});
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not available";
    python.write(lines.join(QLatin1Char('\n')).toUtf8());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    const QStringList answers = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(answers.size(), int(std::size(lineCases)));
    for (int i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i] == QLatin1String("1"), lineCases[i].matches) << lineCases[i].line;
}

} // namespace
