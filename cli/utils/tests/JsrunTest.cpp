// jsrun end to end: the installed program runs definitions, loaded files and command-line text
// as a user types them; images it patches and checksums are checked with Python.
#include "UtilityTestSupport.h"

namespace {

struct JsrunCase {
    const char *name;
    std::vector<const char *> arguments;
    int status;
    const char *out;
    const char *err; // a piece standard error must hold; empty: nothing on it
};

void PrintTo(const JsrunCase &c, std::ostream *out)
{
    *out << c.name;
}

class JsrunCases : public UtilityTest, public ::testing::WithParamInterface<JsrunCase> {};

TEST_P(JsrunCases, Run)
{
    const JsrunCase &c = GetParam();
    QStringList arguments;
    for (const char *argument : c.arguments)
        arguments.append(QString::fromUtf8(argument));
    const ToolRun result = run("jsrun", arguments);
    EXPECT_EQ(result.status, c.status) << result.err.toStdString();
    EXPECT_EQ(result.out, QString::fromUtf8(c.out));
    if (*c.err)
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.err))) << result.err.toStdString();
    else
        EXPECT_EQ(result.err, QString());
}

const JsrunCase jsrunCases[] = {
    {"DefinitionIsAString", {"-define", "A=1", "WScript.Echo(typeof A + ':' + (A + 1))"}, 0, "string:11", ""},
    {"DefinitionKeepsTheSecondPiece", {"-define", "A=B=C", "WScript.Echo(A)"}, 0, "B", ""},
    {"DefinitionWithoutValueIsEmpty", {"-define", "E", "WScript.Echo('[' + E + ']')"}, 0, "[]", ""},
    {"PlainArgumentsFormOneProgram", {"x=1", "WScript.Echo(x)"}, 0, "1", ""},
    {"ThrownErrorGivesItsMessage", {"throw new Error('boom')"}, 1, "", "error: boom\n"},
    {"ThrownValueIsUncaught", {"throw 3"}, 1, "", "error: uncaught exception - 3\n"},
    {"SyntaxErrorFails", {"var = ;"}, 1, "", "error: "},
    {"ExitStatus", {"WScript.Echo('a'); TzSys.exit(7); WScript.Echo('b')"}, 7, "a", ""},
    {"ExitStatusThroughToInt32", {"TzSys.exit(4294967297)"}, 1, "", ""},
    {"ExitHelp", {"WScript.Echo(TzSys.exit.help)"}, 0,
     "<b>TzSys.exit(status)</b> terminates Jsrun with exit code <i>status</i>.", ""},
    {"MissingLoadFile", {"-load", "nosuch.js"}, 1, "", "error: cannot load nosuch.js\n"},
    {"UnknownOption", {"-frobnicate"}, 1, "", "-frobnicate"},
    {"MissingOptionValue", {"-load"}, 1, "", "-load"},
    {"Verbose", {"-verbose", "-define", "N=v", "WScript.Echo(N)"}, 0, "defining: N=v\nexecuting: WScript.Echo(N)\nv", ""},
    {"HostObjectsAreThere", {"WScript.Echo(typeof TzSys.run + typeof BinaryFile.load + (WScript === Script))"}, 0,
     "functionfunctiontrue", ""},
    {"EmptyTextRunsNothing", {"-define", "A=1"}, 0, "", ""},
    // The stack running out ends the script with its place; a text too long is an error the
    // script can catch, and uncaught it ends the run like any other.
    {"StackExhaustedTellsWhere", {"function r(n) {", "return r(n + 1); }", "r(0)"}, 1, "",
     "error: line 2: virtual machine stack too small\n"},
    {"TextTooLongIsCaught",
     {"var s = 'x'; try { for (;;) s += s; } catch (e) { WScript.Echo(e.name + ': ' + e.message); }"}, 0,
     "RangeError: string too long", ""},
    {"TextTooLongUncaught", {"var s = 'x'; for (;;) s = s + s"}, 1, "", "error: string too long\n"},
};
INSTANTIATE_TEST_SUITE_P(Jsrun, JsrunCases, ::testing::ValuesIn(jsrunCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UtilityTest, JsrunWithoutArgumentsPrintsItsUsage)
{
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("-help")}}) {
        const ToolRun result = run("jsrun", arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.err.contains(QStringLiteral("Jsrun")));
        EXPECT_TRUE(result.err.endsWith(QStringLiteral(
            "\nUsage: jsrun [options] script\n\n"
            "  -define 'variable'='value'  Define a global variable\n"
            "  -help                       Print options help\n"
            "  -load 'file'                Load a script file\n"
            "  -verbose                    Produce verbose output\n\n")))
            << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
    }
}

TEST_F(UtilityTest, JsrunDefinesThenLoadsThenRunsTheText)
{
    write(QStringLiteral("first.js"), "WScript.Echo('first:' + D + ';'); var fromFile = 2;\n");
    write(QStringLiteral("second.js"), "WScript.Echo('second:' + fromFile + ';');\n");
    write(QStringLiteral("bad.js"), "var x = 1;\nthrow new RangeError('in file');\n");
    ToolRun result = run("jsrun", {QStringLiteral("-load"), QStringLiteral("first.js"), QStringLiteral("-define"),
                                   QStringLiteral("D=d"), QStringLiteral("-load"), QStringLiteral("second.js"),
                                   QStringLiteral("WScript.Echo('text:' + fromFile)")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("first:d;second:2;text:2"));
    result = run("jsrun", {QStringLiteral("-load"), QStringLiteral("bad.js"), QStringLiteral("WScript.Echo('never')")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(result.err, QStringLiteral("error: in file\n"));
    write(QStringLiteral("deep.js"), "function r(n) {\n    return r(n + 1);\n}\nr(0);\n");
    result = run("jsrun", {QStringLiteral("-load"), QStringLiteral("deep.js")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.endsWith(QStringLiteral("deep.js:2: virtual machine stack too small\n"))) << result.err.toStdString();
}

TEST_F(UtilityTest, JsrunPatchesAnImageAsPythonReadsIt)
{
    QByteArray image(1000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + 3);
    write(QStringLiteral("image.bin"), image);
    write(QStringLiteral("patch.js"),
          "if (!BinaryFile.load('image.bin')) throw new Error('load');\n"
          "BinaryFile.pokeUint32(4, 0xCAFEF00D, false);\n"
          "BinaryFile.pokeUint32(8, 0x01020304);\n"
          "BinaryFile.resize(BinaryFile.length() + 6);\n"
          "var crc = BinaryFile.crc32(0, BinaryFile.length() - 4);\n"
          "BinaryFile.pokeUint32(BinaryFile.length() - 4, crc, false);\n"
          "if (!BinaryFile.save('patched.bin')) throw new Error('save');\n"
          "var bytes = TzSys.readByteArrayFromFile('patched.bin');\n"
          "WScript.Echo(crc + ' ' + TzSys.crc32(bytes.slice(0, bytes.length - 4)) + ' '"
          " + TzSys.unpackU32(bytes, 4) + ' ' + TzSys.unpackU32(bytes, 8, true));\n");
    const ToolRun result = run("jsrun", {QStringLiteral("-load"), QStringLiteral("patch.js")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QByteArray expected = oracle(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import bz2, struct\n"
                        "d = bytearray(open('image.bin', 'rb').read())\n"
                        "d[4:8] = struct.pack('>I', 0xCAFEF00D)\n"
                        "d[8:12] = struct.pack('<I', 0x01020304)\n"
                        "d += b'\\xff' * 6\n"
                        "body = bytes(d[:-4])\n"
                        "crc = int.from_bytes(bz2.compress(body)[10:14], 'big')\n"
                        "d[-4:] = struct.pack('>I', crc)\n"
                        "assert open('patched.bin', 'rb').read() == bytes(d)\n"
                        "print(crc, crc, 0xCAFEF00D, 0x01020304, end='')\n")});
    EXPECT_EQ(result.out.toUtf8(), expected);
}

TEST_F(UtilityTest, JsrunRunsCommandsAndKeepsTheirOutput)
{
    const ToolRun result =
        run("jsrun", {QStringLiteral("var s = TzSys.run(\"sh -c 'echo hi; exit 3'\", true);"
                                     " WScript.Echo(s + ':' + TzSys.getRunStdout())")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("3:hi"));
}

} // namespace
