// regdefgen: the header's definitions for the cases the builds rely on, its messages, and
// the generated header compiled by clang (MSP430 target) and by mccomp with the values
// checked by static assertions.
#include "UtilityTestSupport.h"

namespace {

const char mapText[] =
    "<!DOCTYPE Board_Memory_Definition_File>\n"
    "<Root name=\"Device\">\n"
    "  <MemorySegment name=\"Peripherals\" start=\"0x0000\" size=\"0x1000\">\n"
    "    <RegisterGroup name=\"Port 1\" start=\"0x0200\" size=\"0x20\">\n"
    "      <Register name=\"P1IN\" start=\"+0x0\" size=\"1\" aka=\"PAIN\">\n"
    "        <BitField name=\"BIT0\" start=\"0\" size=\"1\"/>\n"
    "        <BitField name=\"NIBBLE\" start=\"4\" size=\"4\"/>\n"
    "        <BitField name=\"ZERO\" start=\"2\" size=\"0\"/>\n"
    "      </Register>\n"
    "      <Register name=\"P1OUT\" start=\"+0x2\" size=\"2\">\n"
    "        <BitField name=\"RESERVED\" start=\"1\" size=\"1\"/>\n"
    "        <BitField name=\"XRES\" start=\"2\" size=\"1\"/>\n"
    "        <BitField name=\"2ND-REG[0]\" start=\"3\" size=\"1\"/>\n"
    "        <BitField name=\"CTL(alt)\" start=\"5\" size=\"2\"/>\n"
    "      </Register>\n"
    "      <Register name=\"WIDE\" start=\"+0x4\" size=\"4\">\n"
    "        <BitField name=\"ALL\" start=\"0\" size=\"32\"/>\n"
    "      </Register>\n"
    "      <Register name=\"ODD\" start=\"+0x8\" size=\"3\"/>\n"
    "    </RegisterGroup>\n"
    "    <RegisterGroup name=\"Port2\" start=\"0x0280\" prepend_group_name=\"yes\">\n"
    "      <Register name=\"CTL\" start=\"+0x1\" size=\"1\"/>\n"
    "    </RegisterGroup>\n"
    "    <RegisterGroup name=\"Again\" start=\"0x0300\">\n"
    "      <Register name=\"P1IN\" start=\"+0x0\" size=\"1\">\n"
    "        <BitField name=\"BIT0\" start=\"0\" size=\"1\"/>\n"
    "        <BitField name=\"OTHER\" start=\"1\" size=\"1\"/>\n"
    "      </Register>\n"
    "    </RegisterGroup>\n"
    "  </MemorySegment>\n"
    "  <Vector name=\"RESET_VECTOR\" start=\"(0xFFFE)\"/>\n"
    "  <ProgramSection name=\"CODE\" start=\"0x4000\"/>\n"
    "</Root>\n";

const char bitBandMap[] =
    "<Root name=\"Cortex\">\n"
    "  <RegisterGroup name=\"GPIO\" start=\"0x40001000\">\n"
    "    <Register name=\"ODR\" start=\"+0\" size=\"4\">\n"
    "      <BitField name=\"PIN3\" start=\"3\" size=\"1\"/>\n"
    "    </Register>\n"
    "  </RegisterGroup>\n"
    "  <RegisterGroup name=\"FAR\" start=\"0x50000000\">\n"
    "    <Register name=\"X\" start=\"+0\" size=\"4\">\n"
    "      <BitField name=\"B0\" start=\"0\" size=\"1\"/>\n"
    "    </Register>\n"
    "  </RegisterGroup>\n"
    "</Root>\n";

class RegdefgenTest : public UtilityTest {
protected:
    QByteArray generate(const QStringList &arguments, const QString &output = QStringLiteral("out/msp.h"))
    {
        QDir().mkpath(QFileInfo(path(output)).path());
        const ToolRun r = run("regdefgen", QStringList{"map.xml", output} + arguments);
        EXPECT_EQ(r.status, 0) << describe(r);
        m_lastError = r.err;
        return read(output);
    }
    QString m_lastError;
};

TEST_F(RegdefgenTest, UsageAndFailures)
{
    ToolRun r = run("regdefgen", {});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("Tarvex for MSP430 regdefgen - Release "))) << describe(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("\nUsage: regdefgen <inputfile> <outputfile> [<targetname>] [<macros>] [option]\n"
                                             "\n  <inputfile>              memory map file name\n")))
        << describe(r);
    EXPECT_TRUE(r.err.endsWith(QLatin1String("  -regstring               register suffix\n"))) << describe(r);

    r = run("regdefgen", {"map.xml"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith(QLatin1String(": error: input and output files required.\n"))) << describe(r);
    r = run("regdefgen", {"-nosuch", "map.xml", "out.h"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("unrecognised option -nosuch"))) << describe(r);
    r = run("regdefgen", {"map.xml", "out.h", "-bitband"});
    EXPECT_EQ(r.status, 1);

    write("old.h", "old\n");
    r = run("regdefgen", {"missing.xml", "old.h"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("load error "))) << describe(r);
    EXPECT_TRUE(r.err.contains(QLatin1String(" at "))) << describe(r);
    EXPECT_EQ(read("old.h"), "old\n");

    // A map nested 20,000 deep is refused with the reader's reason, its line (the third, where
    // the segments begin) and the file.
    write("deep.xml", "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"R\">\n"
                          + QByteArray("<MemorySegment name=\"M\" start=\"0x200\" size=\"0x10\">").repeated(20000)
                          + QByteArray("</MemorySegment>").repeated(20000) + "\n</Root>\n");
    r = run("regdefgen", {"deep.xml", "old.h"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QLatin1String("load error elements nested more than 256 levels deep at 3 in deep.xml\n")) << describe(r);
    EXPECT_EQ(read("old.h"), "old\n");

    write("map.xml", mapText);
    r = run("regdefgen", {"map.xml", "./map.xml"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith(QLatin1String(": error: output file ./map.xml would overwrite input file map.xml\n")))
        << describe(r);
    EXPECT_EQ(read("map.xml"), mapText);
    r = run("regdefgen", {"map.xml", "no/such/dir/out.h"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith(QLatin1String("\nregdefgen can't create no/such/dir/out.h\n"))) << describe(r);
}

TEST_F(RegdefgenTest, DefinitionsOfRegistersAndBitFields)
{
    write("map.xml", mapText);
    const QByteArray h = generate({"MSP430F1", "-fixdefs", "-excludebitfield", "RES", "-regbaseoffs"});
    auto has = [&h](const char *text) { return h.contains(text); };
    EXPECT_TRUE(h.startsWith("// MSP430F1 register and bit definitions.\n//\n// Copyright (c) ")) << h.toStdString();
    EXPECT_TRUE(has("\n#ifndef msp_h\n#define msp_h\n\n"));
    EXPECT_TRUE(h.endsWith("\n#endif\n"));
    EXPECT_FALSE(h.contains('\r'));
    EXPECT_TRUE(has("\n#ifndef Port 1_BASE\n#define Port 1_BASE 0x200\n#endif\n"));
    EXPECT_TRUE(has("\n#define P1IN (*(volatile unsigned char *)0x200)\n#define PAIN P1IN\n#define P1IN_OFFSET 0x0\n"
                    "#define PAIN_OFFSET P1IN_OFFSET\n"));
    EXPECT_TRUE(has("#define P1IN_BIT0_MASK 0x1\n#define PAIN_BIT0_MASK P1IN_BIT0_MASK\n#define P1IN_BIT0 0x1\n"
                    "#define PAIN_BIT0 P1IN_BIT0\n#define P1IN_BIT0_BIT 0\n#define PAIN_BIT0_BIT P1IN_BIT0_BIT\n"));
    EXPECT_TRUE(has("#define P1IN_NIBBLE_MASK 0xF0\n"));
    EXPECT_FALSE(has("P1IN_NIBBLE 0x"));
    EXPECT_FALSE(has("ZERO"));
    EXPECT_TRUE(has("#define P1OUT (*(volatile unsigned short *)0x202)\n"));
    EXPECT_FALSE(has("RESERVED"));
    EXPECT_TRUE(has("#define P1OUT_XRES 0x4\n"));
    EXPECT_TRUE(has("#define P1OUT__2ND_REG0 0x8\n"));
    EXPECT_TRUE(has("#define P1OUT_CTL_MASK 0x60\n#define P1OUT_CTL_BIT 5\n"));
    EXPECT_TRUE(has("#define WIDE (*(volatile unsigned long *)0x204)\n"));
    EXPECT_TRUE(has("#define WIDE_ALL_MASK 0xFFFFFFFF\n"));
    EXPECT_TRUE(has("#define ODD (*(volatile unsigned *)0x208)\n"));
    EXPECT_TRUE(has("#define Port2_CTL (*(volatile unsigned char *)0x281)\n#define Port2_CTL_OFFSET 0x1\n"));
    EXPECT_TRUE(has("#define RESET_VECTOR (0xFFFE)\n"));
    EXPECT_FALSE(has("CODE"));
    // The second P1IN: no register definitions, and only its new field.
    EXPECT_EQ(h.count("#define P1IN (*"), 1);
    EXPECT_EQ(h.count("#define P1IN_BIT0_MASK"), 1);
    EXPECT_TRUE(has("#define P1IN_OTHER 0x2\n"));
    EXPECT_EQ(m_lastError, QLatin1String("warning: ignoring multiply defined symbol P1IN\n"
                                         "warning: ignoring multiply defined symbol P1IN_BIT0\n"));
}

TEST_F(RegdefgenTest, OptionsShapeTheSymbols)
{
    write("map.xml", mapText);
    QByteArray h = generate({"-defprefixstring", "D_", "-regstring", "_REG", "-noprependreg", "-singlebitfieldnames",
                             "-excludebitfield2", "P1OUT", "-prependreggroup"},
                            QStringLiteral("a.b.h"));
    EXPECT_TRUE(h.startsWith("// Copyright (c) ")) << h.toStdString();
    EXPECT_TRUE(h.contains("#ifndef a_h\n"));
    EXPECT_TRUE(h.contains("#define D_Port 1_P1IN_REG (*(volatile unsigned char *)0x200)\n#define D_PAIN D_Port 1_P1IN\n"));
    EXPECT_TRUE(h.contains("#define D_BIT0 0x0\n#define D_PAIN_BIT0 D_BIT0\n")) << h.toStdString();
    EXPECT_FALSE(h.contains("XRES"));
    EXPECT_TRUE(h.contains("#define D_ALL_MASK 0xFFFFFFFF\n"));

    h = generate({"-nobitfields"});
    EXPECT_FALSE(h.contains("_MASK"));

    // An empty target name still gives the target line; a fourth argument holds macros.
    write("map.xml", QByteArray(mapText).replace("name=\"WIDE\"", "name=\"$(W)\""));
    h = generate({"", "W=BROAD"});
    EXPECT_TRUE(h.startsWith("//  register and bit definitions.\n")) << h.toStdString();
    EXPECT_TRUE(h.contains("#define BROAD (*(volatile unsigned long *)0x204)\n")) << h.toStdString();
}

// Without the register names, a family of registers shares its field names: the same field
// in the same place is defined once without a word, the same name elsewhere is a conflict.
TEST_F(RegdefgenTest, SharedFieldNamesOfARegisterFamily)
{
    write("map.xml", "<!DOCTYPE Board_Memory_Definition_File>\n"
                     "<Root name=\"Timer\">\n"
                     "  <RegisterGroup name=\"Timer_A3\" start=\"0x0160\">\n"
                     "    <Register name=\"TACCTL0\" start=\"+0x2\" size=\"2\">\n"
                     "      <BitField name=\"OUTMOD\" start=\"5\" size=\"3\"/>\n"
                     "      <BitField name=\"CCIE\" start=\"4\" size=\"1\"/>\n"
                     "    </Register>\n"
                     "    <Register name=\"TACCTL1\" start=\"+0x4\" size=\"2\">\n"
                     "      <BitField name=\"OUTMOD\" start=\"5\" size=\"3\"/>\n"
                     "      <BitField name=\"CCIE\" start=\"4\" size=\"1\"/>\n"
                     "    </Register>\n"
                     "    <Register name=\"OTHER\" start=\"+0x6\" size=\"2\">\n"
                     "      <BitField name=\"CCIE\" start=\"3\" size=\"1\"/>\n"
                     "    </Register>\n"
                     "  </RegisterGroup>\n"
                     "</Root>\n");
    const QByteArray h = generate({"-noprependreg"});
    EXPECT_EQ(h.count("#define CCIE "), 1) << h.toStdString();
    EXPECT_TRUE(h.contains("#define CCIE 0x10\n"));
    EXPECT_EQ(h.count("#define OUTMOD_MASK 0xE0\n"), 1);
    EXPECT_EQ(m_lastError, QLatin1String("warning: ignoring multiply defined symbol CCIE\n"));
    // With the register names every field is a symbol of its own.
    EXPECT_TRUE(generate({}).contains("#define TACCTL1_CCIE 0x10\n"));
    EXPECT_EQ(m_lastError, QString());
}

TEST_F(RegdefgenTest, BitBandAliases)
{
    write("map.xml", bitBandMap);
    const QByteArray h = generate({"-bitband", "0x40000000"});
    EXPECT_TRUE(h.contains("#define ODR_PIN3 0x8\n#define ODR_PIN3_BITBAND_ADDRESS 0x4202000C\n"
                           "#define ODR_PIN3_BITBAND (*(volatile unsigned *)0x4202000C)\n"))
        << h.toStdString();
    // Outside the bit-band region there is no alias.
    EXPECT_FALSE(h.contains("X_B0_BITBAND"));
    EXPECT_FALSE(generate({}).contains("BITBAND"));
}

// The header compiles for the MSP430 with both compilers, and the values are what the map says.
TEST_F(RegdefgenTest, GeneratedHeaderCompilesWithTheValuesOfTheMap)
{
    write("map.xml", QByteArray(mapText).replace("name=\"Port 1\"", "name=\"Port1\""));
    generate({"-fixdefs", "-regbaseoffs"}, QStringLiteral("msp.h"));
    const QByteArray checks =
        "#include \"msp.h\"\n"
        "_Static_assert(P1IN_NIBBLE_MASK == 0xF0, \"nibble\");\n"
        "_Static_assert(WIDE_ALL_MASK == 0xFFFFFFFFul, \"wide\");\n"
        "_Static_assert(P1OUT__2ND_REG0 == 8 && P1OUT__2ND_REG0_BIT == 3, \"fixed\");\n"
        "_Static_assert(P1OUT_CTL_MASK == 0x60, \"ctl\");\n"
        "_Static_assert(Port1_BASE == 0x200 && P1OUT_OFFSET == 2, \"offsets\");\n"
        "_Static_assert(sizeof(P1IN) == 1 && sizeof(P1OUT) == 2 && sizeof(WIDE) == 4, \"sizes\");\n"
        "int touch(void) { P1OUT |= P1OUT_XRES; PAIN = 1; return P1IN & P1IN_BIT0; }\n";
    write("check.c", checks);
    int status = -1;
    const QByteArray clang = oracle(QStringLiteral("clang-14"), {"--target=msp430", "-fsyntax-only", "-ffreestanding",
                                                                 "-Werror", "check.c"},
                                    &status);
    if (clang != "<failed>") {
        EXPECT_EQ(status, 0) << clang.toStdString();
    }
    // The suite's compiler reads the same checks in their C90 form.
    QByteArray c90 = checks;
    c90.replace("_Static_assert(", "CHECK(").replace(", \"", ", c_").replace("\");", ");");
    write("check90.c", "#define CHECK(c, n) typedef char n[(c) ? 1 : -1]\n" + c90);
    const ToolRun mccomp = run("mccomp", {"-I.", "check90.c", "-o", "check.kxo"});
    EXPECT_EQ(mccomp.status, 0) << describe(mccomp);
    EXPECT_TRUE(exists("check.kxo"));

    // A value that is not what the map says is caught, so the checks above check something.
    write("wrong.c", "#include \"msp.h\"\ntypedef char nibble[(P1IN_NIBBLE_MASK == 0xF) ? 1 : -1];\n");
    EXPECT_NE(run("mccomp", {"-I.", "wrong.c", "-o", "wrong.kxo"}).status, 0);
}

} // namespace
