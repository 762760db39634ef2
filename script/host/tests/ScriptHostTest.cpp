// TzSys, BinaryFile and WScript as scripts see them: tables of script texts and their results
// over one context per test, files in a private temporary directory.
#include "script/engine/ESContext.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/BuiltinScript.h"
#include "script/host/TzSysESClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class HostContext : public ESContext {
public:
    HostContext() { createESContext(this); }
};

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        wscript.setEchoSink([this](const QString &text) { echoed += text; });
        wscript.installWScriptObject(&context, {QStringLiteral("one"), QStringLiteral("two")});
        tzSys.install(&context);
        binaryFile.install(&context);
        context.putProperty(context.globalObject(), 0, internAtom(QStringLiteral("DIR")),
                            context.newString(directory.path()));
    }
    // The completion value as text, or "throws <message>".
    QString run(const QString &text)
    {
        const ESEvalResult result = context.evaluate(QStringLiteral("test.js"), text);
        if (result.kind == ESEvalResult::Exception) {
            ESObject *error = result.value.objectOrNull();
            return QStringLiteral("throws ")
                   + (error ? context.toString(context.getProperty(error, esAtoms().message))
                            : context.toString(result.value));
        }
        return context.toString(result.value);
    }
    QString path(const char *name) const { return directory.filePath(QString::fromLatin1(name)); }
    QByteArray contents(const char *name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir directory;
    HostContext context;
    BuiltinScript wscript;
    TzSysESClass tzSys;
    BinaryFileESClass binaryFile;
    QString echoed;
};

struct ScriptCase {
    const char *script;
    const char *result;
};

void PrintTo(const ScriptCase &c, std::ostream *out)
{
    *out << c.script;
}

class TzSysCases : public ScriptHostTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TzSysCases, Script)
{
    EXPECT_EQ(run(QString::fromUtf8(GetParam().script)), QString::fromUtf8(GetParam().result));
}

const ScriptCase tzSysCases[] = {
    {"TzSys.fileSize(DIR + '/missing')", "0"},
    {"TzSys.readStringFromFile(DIR + '/missing') === undefined", "true"},
    {"TzSys.readByteArrayFromFile(DIR + '/missing') === undefined", "true"},
    {"TzSys.fileExists(DIR) + ' ' + TzSys.fileExists(DIR + '/missing')", "true false"},
    // 0xFC891918, the CRC-32/BZIP2 check value (bytes 10 to 13 of Python's bz2.compress(b"123456789")).
    {"var a = []; for (var i = 0; i < 9; i++) a.push(49 + i); TzSys.crc32(a)", "4236843288"},
    {"TzSys.crc32([]) === undefined", "true"},
    {"TzSys.crc32(5)", "throws array argument expected"},
    {"var a = [0, 0, 0, 0, 0]; TzSys.packU32(a, 1, 0x12345678); a.join()", "0,18,52,86,120"},
    {"var a = [0, 0, 0, 0]; TzSys.packU32(a, 0, 0x12345678, true); a.join()", "120,86,52,18"},
    {"TzSys.unpackU32([0x12, 0x34, 0x56, 0x78], 0)", "305419896"},
    {"TzSys.unpackU32([0x12, 0x34, 0x56, 0x78], 0, true)", "2018915346"},
    {"TzSys.unpackU32([0xFF, 0xFF, 0xFF, 0xFF], 0)", "4294967295"},
    {"TzSys.packU32(7, 0, 1)", "7"},
    {"TzSys.unpackU32('x', 0)", "x"},
    {"TzSys.writeStringToFile(DIR + '/t.txt', 'h\\u00e9llo') + ' ' + TzSys.appendStringToFile(DIR + '/t.txt', '!')"
     " + ' ' + TzSys.readStringFromFile(DIR + '/t.txt') + ' ' + TzSys.fileSize(DIR + '/t.txt')",
     "true true h\u00e9llo! 7"},
    {"TzSys.writeByteArrayToFile(DIR + '/b', [1, 2], [3, 255, 256]);"
     " TzSys.readByteArrayFromFile(DIR + '/b').join()", "1,2,3,255,0"},
    {"TzSys.writeByteArrayToFile(DIR + '/b', [1], 'x')", "throws array argument expected"},
    {"TzSys.writeStringToFile(DIR + '/nodir/x', 'a')", "false"},
    {"TzSys.makeDirectory(DIR + '/d/e') + ' ' + TzSys.removeDirectory(DIR + '/d') + ' '"
     " + TzSys.removeDirectory(DIR + '/d/e') + ' ' + TzSys.removeDirectory(DIR + '/d')", "true false true true"},
    {"TzSys.writeStringToFile(DIR + '/\\u00e4.txt', 'x'); TzSys.renameFile(DIR + '/\\u00e4.txt', DIR + '/\\u00f6.txt')"
     " + ' ' + TzSys.fileExists(DIR + '/\\u00f6.txt') + ' ' + TzSys.fileExists(DIR + '/\\u00e4.txt')",
     "true true false"},
    {"TzSys.writeStringToFile(DIR + '/c', 'abc'); TzSys.copyFile(DIR + '/c', DIR + '/sub/c') + ' '"
     " + TzSys.readStringFromFile(DIR + '/sub/c') + ' ' + TzSys.removeFile(DIR + '/c') + ' '"
     " + TzSys.fileExists(DIR + '/c')", "true abc true false"},
    {"TzSys.run(\"sh -c 'echo hi; echo oops >&2; exit 3'\", true) + TzSys.getRunStdout() + TzSys.getRunStderr()",
     "3hioops"},
    {"TzSys.run('sh -c \"printf \\'a b\\\\nc\\'\"', true) + ':' + TzSys.getRunStdout()", "0:a b\nc"},
    {"TzSys.run('/nonexistent/program', true)", "-1"},
    {"TzSys.popup('Proceed?')", "false"},
    {"TzSys.renameFile.help", "<b>TzSys.renameFile(oldPath, newPath)</b> renames file <i>oldPath</i> to be "
                              "<i>newPath</i>."},
    {"TzSys.appendStringToFile.length + ' ' + TzSys.packU32.length + ' ' + TzSys.getRunStdout.length", "2 4 0"},
};
INSTANTIATE_TEST_SUITE_P(TzSys, TzSysCases, ::testing::ValuesIn(tzSysCases));

TEST_F(ScriptHostTest, AnUnwaitedRunKeepsTheOutputOfTheLastWaitedOne)
{
    EXPECT_EQ(run(QStringLiteral("TzSys.run('echo first', true)")), QStringLiteral("0"));
    EXPECT_EQ(run(QStringLiteral("TzSys.run('echo second', false); TzSys.getRunStdout()")), QStringLiteral("first"));
    // The output survives into the next context of the session.
    HostContext next;
    tzSys.install(&next);
    EXPECT_EQ(next.toString(next.evaluate(QString(), QStringLiteral("TzSys.getRunStdout()")).value),
              QStringLiteral("first"));
}

TEST_F(ScriptHostTest, PopupAsksTheInjectedPrompt)
{
    QString asked;
    tzSys.setPopupHandler([&asked](const QString &text) {
        asked = text;
        return true;
    });
    EXPECT_EQ(run(QStringLiteral("TzSys.popup('Flash it?')")), QStringLiteral("true"));
    EXPECT_EQ(asked, QStringLiteral("Flash it?"));
}

TEST(SplitShellWords, QuotesAsTheShellReadsThem)
{
    EXPECT_EQ(splitShellWords(QStringLiteral("sh -c 'echo hi; exit 3'")),
              (QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")}));
    EXPECT_EQ(splitShellWords(QStringLiteral("  a\"b c\"d  e\\ f \"\\\"\\x\" ''")),
              (QStringList{QStringLiteral("ab cd"), QStringLiteral("e f"), QStringLiteral("\"\\x"), QString()}));
    EXPECT_TRUE(splitShellWords(QStringLiteral("   ")).isEmpty());
}

class BinaryFileCases : public ScriptHostTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        QFile file(path("image.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("0102030405060708"));
        file.close();
        ASSERT_EQ(run(QStringLiteral("BinaryFile.load(DIR + '/image.bin')")), QStringLiteral("true"));
    }
};

TEST_P(BinaryFileCases, Script)
{
    EXPECT_EQ(run(QString::fromUtf8(GetParam().script)), QString::fromUtf8(GetParam().result));
}

// The image holds 01 02 03 04 05 06 07 08.
const ScriptCase binaryFileCases[] = {
    {"BinaryFile.length()", "8"},
    {"BinaryFile.peekUint32(BinaryFile.length() - 4)", "134678021"},
    {"BinaryFile.peekUint32(BinaryFile.length() - 3) === undefined", "true"},
    {"BinaryFile.peekUint32(0, false)", "16909060"},
    {"BinaryFile.peekUint32(-1) === undefined", "true"},
    {"BinaryFile.peekUint32(2147483647) === undefined", "true"},
    {"BinaryFile.pokeUint32(0, 0x12345678, false) + ' ' + BinaryFile.peekBytes(0, 4).join()", "true 18,52,86,120"},
    {"BinaryFile.pokeUint32(0, 0x12345678) + ' ' + BinaryFile.peekBytes(0, 4).join()", "true 120,86,52,18"},
    {"BinaryFile.pokeUint32(5, 1) + ' ' + BinaryFile.peekBytes(0, 8).join()", "false 1,2,3,4,5,6,7,8"},
    {"BinaryFile.pokeUint32(-2, 1) + ' ' + BinaryFile.peekBytes(0, 8).join()", "false 1,2,3,4,5,6,7,8"},
    {"BinaryFile.peekBytes(BinaryFile.length() - 2, 10).join()", "7,8"},
    {"BinaryFile.peekBytes(8, 1) === undefined && BinaryFile.peekBytes(0, 0) === undefined", "true"},
    {"BinaryFile.peekBytes(2, -1) === undefined && BinaryFile.peekBytes(-1, 3) === undefined", "true"},
    {"BinaryFile.pokeBytes(6, [9, 9, 9]) + ' ' + BinaryFile.peekBytes(0, 8).join()", "true 1,2,3,4,5,6,9,9"},
    {"BinaryFile.pokeBytes(8, [9]) + ' ' + BinaryFile.pokeBytes(0, [])", "false false"},
    {"BinaryFile.pokeBytes(2147483647, [9]) + ' ' + BinaryFile.pokeBytes(-2147483648, [9])", "false false"},
    {"BinaryFile.pokeBytes(0, 3)", "throws array argument expected"},
    {"BinaryFile.crc32(0, 100) == TzSys.crc32([1, 2, 3, 4, 5, 6, 7, 8])", "true"},
    {"BinaryFile.crc32(8, 1) === undefined && BinaryFile.crc32(0, 0) === undefined", "true"},
    {"BinaryFile.resize(BinaryFile.length() + 2); BinaryFile.peekBytes(0, 20).join()", "1,2,3,4,5,6,7,8,255,255"},
    {"BinaryFile.resize(10, 0); BinaryFile.peekBytes(0, 20).join()", "1,2,3,4,5,6,7,8,0,0"},
    {"BinaryFile.resize(10, 0x1A5); BinaryFile.peekBytes(8, 2).join()", "165,165"},
    {"BinaryFile.resize(1); BinaryFile.resize(3, 7); BinaryFile.peekBytes(0, 20).join()", "1,7,7"},
    {"BinaryFile.resize(-1); BinaryFile.length()", "8"},
    {"BinaryFile.resize(4294967295); BinaryFile.length()", "8"},
    {"BinaryFile.load(DIR + '/missing') + ' ' + BinaryFile.length()", "false 0"},
    {"BinaryFile.load(DIR + '/missing'); BinaryFile.save(DIR + '/out')", "false"},
    {"BinaryFile.saveRange(DIR + '/r', 8, 4) + ' ' + TzSys.fileExists(DIR + '/r')", "false false"},
    {"BinaryFile.saveRange(DIR + '/r', 6, 100) + ' ' + TzSys.readByteArrayFromFile(DIR + '/r').join()", "true 7,8"},
    {"BinaryFile.save(DIR + '/s') + ' ' + TzSys.readByteArrayFromFile(DIR + '/s').join()", "true 1,2,3,4,5,6,7,8"},
    {"BinaryFile.save(DIR + '/no/such/dir')", "false"},
    {"BinaryFile.peekUint32.help.length > 0 && BinaryFile.resize.length == 2", "true"},
};
INSTANTIATE_TEST_SUITE_P(BinaryFile, BinaryFileCases, ::testing::ValuesIn(binaryFileCases));

TEST_F(ScriptHostTest, SavedImagesAreForTheOwnerOnly)
{
    QFile file(path("in"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    EXPECT_EQ(run(QStringLiteral("BinaryFile.load(DIR + '/in') && BinaryFile.save(DIR + '/out')")),
              QStringLiteral("true"));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(path("out")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(contents("out"), QByteArray("abc"));
}

TEST_F(ScriptHostTest, TheImageIsSharedBetweenContexts)
{
    EXPECT_EQ(run(QStringLiteral("BinaryFile.resize(3, 9); BinaryFile.length()")), QStringLiteral("3"));
    HostContext next;
    binaryFile.install(&next);
    EXPECT_EQ(next.toString(next.evaluate(QString(), QStringLiteral("BinaryFile.peekBytes(0, 3).join()")).value),
              QStringLiteral("9,9,9"));
}

TEST_F(ScriptHostTest, WScriptEchoesWithoutLineBreaks)
{
    EXPECT_EQ(run(QStringLiteral("WScript.Echo('a'); WScript.Echo('b'); WScript.Echo(1.5); WScript.Echo();"
                                 " WScript.Echo('\\n')")),
              QStringLiteral("undefined"));
    EXPECT_EQ(echoed, QStringLiteral("ab1.5undefined\n"));
    EXPECT_EQ(run(QStringLiteral("WScript === Script")), QStringLiteral("true"));
    EXPECT_EQ(run(QStringLiteral("WScript.Arguments.length + WScript.Arguments[0] + WScript.Arguments[1]")),
              QStringLiteral("2onetwo"));
    EXPECT_EQ(run(QStringLiteral("WScript.Echo.help")),
              QStringLiteral("<b>WScript.Echo(s)</b> echos string <i>s</i> to the output terminal."));
}

TEST_F(ScriptHostTest, LargeImagesLoadAndCheck)
{
    QFile file(path("big"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 20, '\x5a'));
    file.close();
    EXPECT_EQ(run(QStringLiteral("BinaryFile.load(DIR + '/big') && BinaryFile.crc32(0, BinaryFile.length()) > 0")),
              QStringLiteral("true"));
}

} // namespace
