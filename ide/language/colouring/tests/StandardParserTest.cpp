#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/ScannerEnvironment.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <memory>

namespace {

class FakeEnvironment : public ScannerEnvironment {
public:
    bool commentTagLists(QStringList &fixme, QStringList &attention, QStringList &lint) override
    {
        fixme = {"FIXME", "TODO"};
        attention = {"ATTENTION"};
        lint = {"LINT"};
        return true;
    }
    bool spellCheckingEnabled() override { return true; }
};

class FakeDictionary : public SpellingDictionary {
public:
    bool checkWord(const QString &word) override
    {
        asked << word;
        return word != "teh" && word != "NASA";
    }
    QStringList asked;
};

class StandardParser : public testing::Test {
protected:
    void SetUp() override
    {
        CodeEditStandardParser::resetCommentTagLists();
        setScannerEnvironment(&environment);
    }
    void TearDown() override
    {
        setScannerEnvironment(nullptr);
        setSpellingDictionary(nullptr);
        CodeEditStandardParser::resetCommentTagLists();
    }
    FakeEnvironment environment;
    CodeEditCParser c;
};

TEST_F(StandardParser, KeywordListSizes)
{
    EXPECT_EQ(CodeEditCParser().keywords1().size(), 109);
    EXPECT_EQ(CodeEditXCParser().keywords1().size(), 57);
    EXPECT_EQ(CodeEditJavaParser().keywords1().size(), 50);
    EXPECT_EQ(CodeEditJavaScriptParser().keywords1().size(), 56);
    EXPECT_EQ(CodeEditSTAPLParser().keywords1().size(), 70);
    EXPECT_EQ(CodeEditBatchParser().keywords1().size(), 34);
    EXPECT_TRUE(c.keywords2().isEmpty());
    EXPECT_TRUE(c.controlWords().isEmpty());
}

TEST_F(StandardParser, CalledNamesAreFunctions)
{
    const ScanResult call = scan(c, "x = foo (a);");
    EXPECT_EQ(call.wordClass("foo"), 9);
    EXPECT_EQ(call.wordClass("x"), 0);
    EXPECT_EQ(call.classAt("("), 7);
    EXPECT_EQ(call.classAt("="), 7);
    const ScanResult ifs = scan(c, "if (a)");
    EXPECT_EQ(ifs.wordClass("if"), 3);
    EXPECT_EQ(ifs.classAt(" "), 9);  // the marker in front of the blank, which shows nothing
    EXPECT_EQ(scan(c, "bar(1)").wordClass("bar"), 9);
}

TEST_F(StandardParser, CommentTagsOnlyAfterTheOpening)
{
    const ScanResult block = scan(c, "/* FIXME later FIXME */ x");
    EXPECT_EQ(block.wordClass("FIXME"), 10);
    EXPECT_EQ(block.wordClass("FIXME", 5), 2);
    EXPECT_EQ(block.wordClass("later"), 2);
    EXPECT_EQ(block.state, 0);
    EXPECT_EQ(scan(c, "// ATTENTION: x").wordClass("ATTENTION"), 11);
    EXPECT_EQ(scan(c, "//LINT").wordClass("LINT"), 12);
    EXPECT_EQ(scan(c, "// FIXMEs").wordClass("FIXMEs"), 2);
    // No settings: no tags.
    CodeEditStandardParser::resetCommentTagLists();
    setScannerEnvironment(nullptr);
    EXPECT_EQ(scan(c, "/* FIXME */").wordClass("FIXME"), 2);
}

TEST_F(StandardParser, DirectivesRunWordByWord)
{
    const ScanResult r = scan(c, "#define CAT(a,b) a##b");
    EXPECT_EQ(r.wordClass("#define"), 6);
    EXPECT_EQ(r.wordClass("CAT"), 9);
    // Each '#' of the pair opens a directive run: two class-6 markers in the output.
    int sixes = 0;
    for (std::size_t i = 0; i + 1 < r.raw.size(); ++i)
        if (r.raw[i] == kScannerMarker && r.raw[i + 1] == 6)
            ++sixes;
    EXPECT_EQ(sixes, 3);
    EXPECT_EQ(r.classAt("##"), 6);
    EXPECT_EQ(r.wordClass("#b"), 6);  // the run after a "#" is letters and digits
}

TEST_F(StandardParser, LiteralsAndStates)
{
    const ScanResult open = scan(c, "s = \"abc\\");
    EXPECT_EQ(open.state, 34);
    EXPECT_EQ(open.wordClass("\"abc\\"), 1);
    const ScanResult next = scan(c, "def\" x", 34);
    EXPECT_EQ(next.wordClass("def\""), 1);
    EXPECT_EQ(next.wordClass("x"), 0);
    EXPECT_EQ(next.state, 0);
    EXPECT_EQ(scan(c, "c = '\\", 0).state, 39);
    EXPECT_EQ(scan(c, "\"open", 0).state, 0);
    EXPECT_EQ(scan(c, "\"{\" /* { */ // {").bracketDelta, 0);
    EXPECT_EQ(scan(c, "{ { }").bracketDelta, 1);
    EXPECT_EQ(scan(c, "", 1).state, 1);
    EXPECT_EQ(scan(c, "", 34).state, 34);
    EXPECT_EQ(scan(c, "still comment", 1).state, 1);
    EXPECT_EQ(scan(c, "end */ y", 1).wordClass("y"), 0);
    EXPECT_EQ(scan(c, "0x1FUL + 1.5").wordClass("0x1FUL"), 1);
    EXPECT_EQ(scan(c, "1.5").classAt("."), 7);
}

TEST_F(StandardParser, DocumentationCommentOnOneLine)
{
    const ScanResult r = scan(c, "/*! brief */ int x;");
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.wordClass("int"), 3);
    EXPECT_EQ(r.wordClass("brief"), 2);
    EXPECT_EQ(scan(c, "/*! open").state, 3);
    EXPECT_EQ(scan(c, "more", 3).state, 3);
    EXPECT_EQ(scan(c, "done */", 3).state, 0);
}

TEST_F(StandardParser, Spelling)
{
    FakeDictionary dictionary;
    setSpellingDictionary(&dictionary);
    const ScanResult r = scan(c, "// teh NASA don't");
    EXPECT_FALSE(dictionary.asked.contains("NASA"));
    EXPECT_TRUE(dictionary.asked.contains("don't"));
    EXPECT_EQ(r.attributes.at(static_cast<std::size_t>(r.text.indexOf("teh"))), AttributeMisspelt);
    EXPECT_EQ(r.attributes.at(static_cast<std::size_t>(r.text.indexOf("don"))), 0);
    EXPECT_EQ(r.wordClass("teh"), 2);
    const ScanResult block = scan(c, "/* teh */");
    EXPECT_EQ(block.attributes.at(3), AttributeMisspelt);
    // Without a dictionary nothing is marked.
    setSpellingDictionary(nullptr);
    EXPECT_EQ(scan(c, "// teh").attributes.at(3), 0);
}

TEST_F(StandardParser, Batch)
{
    CodeEditBatchParser batch;
    for (const char *line : {"   REM x", "rem", "Remark"}) {
        const ScanResult r = scan(batch, line, 7);
        EXPECT_EQ(r.wordClass(line), 2) << line;
        EXPECT_EQ(r.state, 7) << line;
    }
    EXPECT_EQ(scan(batch, "echo x").wordClass("echo"), 3);
    EXPECT_EQ(scan(batch, "ECHO x").wordClass("ECHO"), 0);
    EXPECT_EQ(scan(batch, "\tREM x").wordClass("REM"), 0);
}

TEST_F(StandardParser, NullLineAndWideCharacters)
{
    char16_t out[4] = {1, 1, 1, 1};
    c.setState(1);
    EXPECT_EQ(c.scanLine(nullptr, out, 4, nullptr), out + 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(c.state(), 1);
    const ScanResult r = scan(c, QString("a") + QChar(0x00FF) + QChar(0x4E2D) + "(");
    EXPECT_EQ(r.text.size(), 4);
    EXPECT_EQ(r.classes.at(3), 7);
}

// Random lines of the characters that matter: markers removed give the input back, and the
// output never needs more than 5L+10 units (the buffer is exactly that, guarded by ASan in
// sanitizer builds and by the capacity argument always).
TEST_F(StandardParser, FuzzRoundTripAndBound)
{
    FakeDictionary dictionary;
    setSpellingDictionary(&dictionary);
    const QString alphabet = QStringLiteral("ab_Z09 \t/*!\"'\\#{}()$@.;FIXME\x00e9") + QChar(0x4E2D);
    QRandomGenerator rng(24102);
    std::vector<std::unique_ptr<CodeEditParser>> parsers;
    parsers.push_back(std::make_unique<CodeEditCParser>());
    parsers.push_back(std::make_unique<CodeEditBatchParser>());
    parsers.push_back(std::make_unique<CodeEditSTAPLParser>());
    const int states[] = {0, 1, 3, 4, 34, 39};
    for (int round = 0; round < 3000; ++round) {
        QString line;
        for (int i = rng.bounded(40); i > 0; --i)
            line.append(alphabet.at(rng.bounded(alphabet.size())));
        CodeEditParser &p = *parsers[static_cast<std::size_t>(round) % parsers.size()];
        const ScanResult r = scan(p, line, states[rng.bounded(6)]);
        ASSERT_EQ(r.text, line);
        ASSERT_LE(r.raw.size(), scannerOutputCapacity(static_cast<std::size_t>(line.size())));
    }
}

TEST_F(StandardParser, SmallCapacityNeverOverruns)
{
    std::vector<char16_t> out(12, 0xBEEF);
    const QString line = "/* a */ x = foo(\"b\");";
    char16_t *end = c.scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.data(), 8,
                               nullptr);
    EXPECT_LE(end, out.data() + 8);
    for (std::size_t i = 8; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xBEEF);
}

}  // namespace
