// C types, scoped symbols, constant symbols and temporaries, and the MSP430 target's
// metrics, naming and data layout; sizes and constant typing are checked against clang.
#include "FrontEndTestSupport.h"

#include "toolchain/compiler/CLexer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace {

class CTypesTest : public FrontEndTest {};

TEST_F(CTypesTest, BasicTypesFollowTheTargetMetrics)
{
    struct Case {
        CType *type;
        const char *text;
        int size, align;
    } cases[] = {
        {t().charType, "char", 1, 1},         {t().signedCharType, "signed char", 1, 1},
        {t().shortType, "short", 2, 2},       {t().intType, "int", 2, 2},
        {t().unsignedType, "unsigned int", 2, 2}, {t().longType, "long int", 4, 2},
        {t().longLongType, "long long int", 8, 2}, {t().floatType, "float", 4, 2},
        {t().doubleType, "double", 8, 2},     {t().longDoubleType, "long double", 8, 2},
        {t().voidPointerType, "void *", 2, 2}, {t().voidType, "void", 0, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(typeToText(comp, c.type), c.text);
        EXPECT_EQ(c.type->size, c.size) << c.text;
        EXPECT_EQ(c.type->align, c.align) << c.text;
    }
    EXPECT_EQ(t().charType->kind, KindUnsigned);
    EXPECT_EQ(t().pointerUnsignedType, t().unsignedShortType);
    EXPECT_EQ(t().pointerSignedType, t().shortType);
    EXPECT_EQ(t().sizeType, t().unsignedType);
    EXPECT_EQ(typeMaximum(comp, t().intType), 32767u);
    EXPECT_EQ(typeMinimum(comp, t().intType), -32768);
    EXPECT_EQ(typeMaximum(comp, t().unsignedLongType), 0xFFFFFFFFu);
    EXPECT_EQ(typeMaximum(comp, t().longLongType), 0x7FFFFFFFFFFFFFFFu);
    EXPECT_EQ(typeMinimum(comp, t().longLongType), INT64_MIN);
    EXPECT_EQ(typeMaximum(comp, t().unsignedLongLongType), ~0ULL);
    EXPECT_EQ(typeMaximum(comp, t().charPointerType), 0xFFFFu);
    EXPECT_DOUBLE_EQ(floatMaximum(comp, t().floatType), 3.4028234663852886e38);
    EXPECT_EQ(makeType(comp, KindSigned, nullptr, 2, 2, t().intType->tag), t().intType);
}

TEST_F(CTypesTest, SmallDoublesOption)
{
    ASSERT_TRUE(comp.target.handleOption("-msd"));
    restartUnit();
    EXPECT_EQ(t().doubleType->size, 4);
    EXPECT_EQ(t().longDoubleType->size, 4);
    EXPECT_DOUBLE_EQ(floatMaximum(comp, t().doubleType), 3.4028234663852886e38);
}

TEST_F(CTypesTest, TypeText)
{
    CType *i = t().intType;
    EXPECT_EQ(typeToText(comp, pointerTo(comp, arrayOf(comp, i, 4, 0))), "int (*)[4]");
    EXPECT_EQ(typeToText(comp, qualify(comp, KindVolatile, qualify(comp, KindConst, i))), "const volatile int");
    EXPECT_EQ(typeToText(comp, qualify(comp, KindConst, pointerTo(comp, t().charType))), "char *const");
    EXPECT_EQ(typeToText(comp, pointerTo(comp, qualify(comp, KindConst, t().charType))), "const char *");
    CType *params[] = {t().charType, t().voidType, nullptr};
    EXPECT_EQ(typeToText(comp, pointerTo(comp, functionOf(comp, i, params, false))), "int (*)(char, ...)");
    CType *none[] = {nullptr};
    EXPECT_EQ(typeToText(comp, functionOf(comp, t().voidType, none, false)), "void (void)");
    EXPECT_EQ(typeToText(comp, functionOf(comp, i, nullptr, true)), "int ()");

    SymbolEntry *tag = addSymbol(comp, internName("point", 2), comp.scopes.types, LevelGlobal);
    CType *s = makeType(comp, KindStruct, nullptr, 4, 2, tag);
    EXPECT_EQ(typeToText(comp, pointerTo(comp, s)), "struct point *");
    addTypedefName(comp, internName("Point", 2), comp.scopes.identifiers, LevelGlobal, s);
    EXPECT_EQ(typeToText(comp, pointerTo(comp, s)), "Point *");
    addTypedefName(comp, internName("String", 2), comp.scopes.identifiers, LevelGlobal, t().charPointerType);
    EXPECT_EQ(typeToText(comp, t().charPointerType), "char *");
}

// Of several typedef names of one type the innermost table's is taken, and in a table the
// one its chains meet first: the type's own list must pick what a walk of the tables picks
// (the walk takes over once a faulty redeclaration gives a typedef name another type).
TEST_F(CTypesTest, TypedefNameOfManyNamesIsTheWalksChoice)
{
    SymbolEntry *tag = addSymbol(comp, internName("reg", 2), comp.scopes.types, LevelGlobal);
    CType *s = makeType(comp, KindStruct, nullptr, 4, 2, tag);
    CType *p = pointerTo(comp, s);
    std::vector<std::string> listed;
    auto both = [&] {
        listed.push_back(typeToText(comp, p));
        comp.scopes.typedefRetyped = true;
        const std::string walked = typeToText(comp, p);
        comp.scopes.typedefRetyped = false;
        EXPECT_EQ(listed.back(), walked);
    };
    for (int i = 0; i < 300; ++i) {
        addTypedefName(comp, internName(("Reg" + std::to_string(i)).c_str(), 2), comp.scopes.identifiers,
                       LevelGlobal, s);
        if (i % 37 == 0)
            both();
    }
    both();
    EXPECT_EQ(listed.front(), "Reg0 *");
    comp.scopes.level = LevelLocal;
    for (int i = 0; i < 40; ++i) {
        addTypedefName(comp, internName(("Local" + std::to_string(i)).c_str(), 2), comp.scopes.identifiers,
                       LevelLocal, s);
        both();
        EXPECT_EQ(listed.back().compare(0, 5, "Local"), 0) << listed.back();
    }
    leaveScope(comp);
    both();
    EXPECT_EQ(listed.back(), listed[listed.size() - 42]);
}

TEST_F(CTypesTest, ConstructorDiagnostics)
{
    CType *row = arrayOf(comp, arrayOf(comp, t().charType, 3, 0), 30000, 0);
    EXPECT_EQ(messages(), "");
    CType *b = arrayOf(comp, row, 30000, 0);
    EXPECT_TRUE(reported(2065));
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(b->size, 90000);

    clearMessages();
    CType *none[] = {nullptr};
    CType *f = functionOf(comp, t().voidType, none, false);
    EXPECT_EQ(qualify(comp, KindConst, f), f);
    EXPECT_TRUE(reported(2066));
    CType *ci = qualify(comp, KindConst, t().intType);
    EXPECT_EQ(qualify(comp, KindConst, ci), ci);
    EXPECT_TRUE(reported(2067));
    EXPECT_NE(messages().find("illegal type 'const const int'"), std::string::npos) << messages();

    CType *a = qualify(comp, KindConst, arrayOf(comp, t().intType, 4, 0));
    EXPECT_EQ(a->kind, KindArray);
    EXPECT_EQ(a->base, ci);
    EXPECT_EQ(a->size, 8);

    clearMessages();
    arrayOf(comp, f, 2, 0);
    EXPECT_TRUE(reported(2063));
    arrayOf(comp, arrayOf(comp, t().intType, 0, 0), 2, 0);
    EXPECT_TRUE(reported(2064));
    EXPECT_EQ(pointeeOf(comp, t().intType), t().intType);
    EXPECT_TRUE(reported(2058));
    EXPECT_EQ(returnTypeOf(comp, t().intType), t().intType);
    EXPECT_TRUE(reported(2060));
    functionOf(comp, arrayOf(comp, t().intType, 2, 0), nullptr, true);
    EXPECT_TRUE(reported(2061));
    EXPECT_EQ(qualify(comp, KindUnaligned, t().charType), t().charType);
}

TEST_F(CTypesTest, CompatibilityAndComposites)
{
    CType *i = t().intType;
    CType *oldStyle = functionOf(comp, i, nullptr, true);
    CType *charParam[] = {t().charType, nullptr};
    CType *intParam[] = {i, nullptr};
    CType *constIntParam[] = {qualify(comp, KindConst, i), nullptr};
    EXPECT_FALSE(sameType(comp, oldStyle, functionOf(comp, i, charParam, false), false));
    EXPECT_TRUE(sameType(comp, oldStyle, functionOf(comp, i, intParam, false), false));
    EXPECT_TRUE(sameType(comp, functionOf(comp, i, constIntParam, false), functionOf(comp, i, intParam, false), false));
    CType *unsized = arrayOf(comp, i, 0, 0), *sized = arrayOf(comp, i, 3, 0);
    EXPECT_FALSE(sameType(comp, unsized, sized, false));
    EXPECT_TRUE(sameType(comp, unsized, sized, true));
    EXPECT_TRUE(sameType(comp, pointerTo(comp, unsized), pointerTo(comp, sized), false));
    EXPECT_EQ(compositeType(comp, unsized, sized), sized);
    CType *composite = compositeType(comp, functionOf(comp, i, constIntParam, false), functionOf(comp, i, intParam, false));
    EXPECT_EQ(composite->params[0], qualify(comp, KindConst, i));
    EXPECT_EQ(compositeType(comp, oldStyle, functionOf(comp, i, intParam, false))->params, intParam);

    EXPECT_EQ(promoteType(comp, t().charType), i);
    // unsigned short is as wide as int here, so it stays unsigned.
    EXPECT_EQ(promoteType(comp, t().unsignedShortType), t().unsignedShortType);
    EXPECT_EQ(promoteType(comp, t().floatType), t().doubleType);
    EXPECT_EQ(promoteType(comp, qualify(comp, KindConst, t().longType)), t().longType);
    EXPECT_EQ(operatorSuffix(comp, t().longType), 5 + 4096);
    EXPECT_EQ(operatorSuffix(comp, pointerTo(comp, i)), 7 + 2048);
    EXPECT_EQ(operatorSuffix(comp, qualify(comp, KindConst, t().unsignedType)), 6 + 2048);
    CType *variadicParams[] = {i, t().voidType, nullptr};
    EXPECT_TRUE(isVariadic(comp, functionOf(comp, i, variadicParams, false)));
    EXPECT_FALSE(hasPrototype(pointerTo(comp, oldStyle)));
}

TEST_F(CTypesTest, ScopesAreLazyAndInnermostFirst)
{
    ScopeState &s = comp.scopes;
    const InternedName *x = internName("x", 2);
    SymbolEntry *outer = global("x", t().intType);
    ScopeTable *globals = s.identifiers;
    enterScope(comp);
    enterScope(comp);
    enterScope(comp);
    leaveScope(comp);  // a block that declared nothing
    EXPECT_EQ(s.identifiers, globals);
    SymbolEntry *inner = local("x", t().longType);
    EXPECT_EQ(inner->scope, s.level);
    EXPECT_NE(s.identifiers, globals);
    EXPECT_EQ(findSymbol(x, s.identifiers), inner);
    int count = 0;
    visitScope(comp, s.identifiers, LevelLocal, [](SymbolEntry *, void *n) { ++*static_cast<int *>(n); }, &count);
    EXPECT_EQ(count, 1);
    leaveScope(comp);
    EXPECT_EQ(s.identifiers, globals);
    EXPECT_EQ(findSymbol(x, s.identifiers), outer);
    leaveScope(comp);
    EXPECT_EQ(s.level, LevelGlobal);

    SymbolEntry *e = addSymbol(comp, internName("ext", 2), s.externals, LevelGlobal);
    moveSymbol(e->name, s.externals, s.globals);
    EXPECT_EQ(findSymbol(e->name, s.globals), e);
    EXPECT_EQ(findSymbol(e->name, s.externals), nullptr);

    const int first = newLabel(comp, 2);
    EXPECT_EQ(newLabel(comp, 1), first + 2);
    SymbolEntry *generated = makeGenerated(comp, StorageStatic, t().intType, LevelGlobal);
    EXPECT_TRUE(isGeneratedName(generated->name));
    EXPECT_EQ(std::string(generated->objectName->text), "L$" + std::to_string(first + 3));
}

// File scope of a large unit: tens of thousands of names, one of them declared twice early on
// and one shadowed in a block, each found as it was declared while the chains multiply.
TEST_F(CTypesTest, FileScopeFindsEveryNameAmongThousands)
{
    ScopeState &s = comp.scopes;
    std::vector<std::pair<const InternedName *, SymbolEntry *>> declared;
    SymbolEntry *firstTwice = nullptr;
    for (int i = 0; i < 40000; ++i) {
        const std::string text = "name" + std::to_string(i);
        const InternedName *name = internName(text.c_str(), 2);
        SymbolEntry *symbol = addSymbol(comp, name, s.globals, LevelGlobal);
        if (i == 3)
            firstTwice = symbol;
        declared.emplace_back(name, symbol);
        if (i == 5)
            declared[3].second = addSymbol(comp, declared[3].first, s.globals, LevelGlobal);
    }
    s.identifiers = s.globals;
    for (const auto &[name, symbol] : declared)
        ASSERT_EQ(findSymbol(name, s.identifiers), symbol);
    EXPECT_NE(declared[3].second, firstTwice);
    enterScope(comp);
    SymbolEntry *inner = addSymbol(comp, declared[7].first, s.identifiers, s.level);
    EXPECT_EQ(findSymbol(declared[7].first, s.identifiers), inner);
    EXPECT_EQ(findSymbol(declared[8].first, s.identifiers), declared[8].second);
    leaveScope(comp);
    EXPECT_EQ(findSymbol(declared[7].first, s.identifiers), declared[7].second);
    int count = 0;
    visitScope(comp, s.globals, LevelGlobal, [](SymbolEntry *, void *n) { ++*static_cast<int *>(n); }, &count);
    EXPECT_EQ(count, 40001);
    moveSymbol(declared[9].first, s.globals, s.externals);
    EXPECT_EQ(findSymbol(declared[9].first, s.globals), nullptr);
    EXPECT_EQ(findSymbol(declared[9].first, s.externals), declared[9].second);
}

TEST_F(CTypesTest, BlockTagsLeaveTheTypeTable)
{
    enterScope(comp);
    enterScope(comp);
    SymbolEntry *tag = addSymbol(comp, internName("s", 2), comp.scopes.types, comp.scopes.level);
    CType *s = makeType(comp, KindStruct, nullptr, 2, 2, tag);
    EXPECT_EQ(makeType(comp, KindStruct, nullptr, 2, 2, tag), s);
    leaveScope(comp);
    EXPECT_NE(makeType(comp, KindStruct, nullptr, 2, 2, tag), s);
    leaveScope(comp);
}

TEST_F(CTypesTest, ConstantsAreSharedByValueAndType)
{
    ConstantValue v{};
    v.d = 3.5;
    SymbolEntry *d1 = constantSymbol(comp, t().doubleType, v);
    EXPECT_EQ(constantSymbol(comp, t().doubleType, v), d1);
    SymbolEntry *f = constantSymbol(comp, t().floatType, v);
    EXPECT_NE(f, d1);
    EXPECT_TRUE(d1->defined);
    EXPECT_EQ(d1->scope, LevelConstants);
    EXPECT_EQ(std::string(d1->objectName->text).substr(0, 2), "L$");
    ConstantValue p{};
    p.u = 0x10200;
    SymbolEntry *p1 = constantSymbol(comp, t().voidPointerType, p);
    p.u = 0x20200;  // only the low 32 bits count for pointers
    EXPECT_NE(constantSymbol(comp, t().voidPointerType, p), p1);
    p.u = 0x100010200ULL;
    EXPECT_EQ(constantSymbol(comp, t().voidPointerType, p), p1);
}

TEST_F(CTypesTest, TemporariesAreNumberedAndZeroFilledInUdata)
{
    SymbolEntry *tag = addSymbol(comp, internName("pair", 2), comp.scopes.types, LevelGlobal);
    CType *s = makeType(comp, KindStruct, nullptr, 6, 2, tag);
    SymbolEntry *a = newTemporary(comp, s);
    SymbolEntry *b = newTemporary(comp, s);
    EXPECT_STREQ(a->objectName->text, "L$1");
    EXPECT_STREQ(b->objectName->text, "L$2");
    EXPECT_TRUE(a->temporary && a->generated && a->defined);
    const auto &data = comp.target.dataItems();
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back().section, "UDATA0");
    EXPECT_EQ(data.back().size, 0);
    EXPECT_EQ(data.back().value, 6u);
}

TEST_F(CTypesTest, ATemporaryLeavesTheSelectedSectionSelected)
{
    SymbolEntry *tag = addSymbol(comp, internName("pair", 2), comp.scopes.types, LevelGlobal);
    CType *s = makeType(comp, KindStruct, nullptr, 6, 2, tag);
    comp.target.selectSection("CONST");
    newTemporary(comp, s);
    EXPECT_EQ(comp.target.dataItems().back().section, "UDATA0");
    EXPECT_EQ(comp.target.currentSection(), "CONST");
    comp.target.emitConstantData(5, 2, 5);
    EXPECT_EQ(comp.target.dataItems().back().section, "CONST");
}

TEST_F(CTypesTest, ObjectFileNames)
{
    SymbolEntry *counter = global("counter", t().intType);
    EXPECT_STREQ(counter->objectName->text, "_counter");
    SymbolEntry *x = local("x", t().intType);
    comp.target.nameSymbol(x);
    EXPECT_STREQ(x->objectName->text, "x");
    x->storageClass = StorageStatic;
    comp.target.nameSymbol(x);
    EXPECT_STREQ(x->objectName->text, "_x");
    SymbolEntry *e = local("e", t().intType);
    e->storageClass = StorageExtern;
    comp.target.nameSymbol(e);
    EXPECT_STREQ(e->objectName->text, "_e");
}

TEST_F(CTypesTest, ConstantDataLayout)
{
    MSP430Interface &target = comp.target;
    target.selectSection("IDATA0");
    ConstantValue one{};
    one.d = 1.0;
    target.emitConstantData(SuffixF, 8, one.u);
    target.emitConstantData(SuffixF, 4, one.u);
    target.emitConstantData(SuffixI, 8, 0x1122334455667788ULL);
    target.emitConstantData(SuffixU, 1, 0x1FF);
    target.emitConstantData(SuffixP, 2, 0x1234);
    target.emitConstantData(SuffixB, 2, 0);
    const auto &data = target.dataItems();
    ASSERT_EQ(data.size(), 7u);
    const std::pair<int, std::uint64_t> expected[] = {{4, 0},          {4, 0x3FF00000}, {4, 0x3F800000},
                                                      {4, 0x55667788}, {4, 0x11223344}, {1, 0xFF},
                                                      {2, 0x1234}};
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i].size, expected[i].first) << i;
        EXPECT_EQ(data[i].value, expected[i].second) << i;
        EXPECT_EQ(data[i].section, "IDATA0");
    }
}

TEST_F(CTypesTest, PredefinedMacroOptions)
{
    MSP430Interface &target = comp.target;
    EXPECT_FALSE(target.uses20BitCodeAddresses());
    const std::vector<std::string> cpu = {"-U__MSP430_CODE_ADDRESS_BITS",
                                          "-D__MSP430_CODE_ADDRESS_BITS=16", "-U__MSP430_CPU",
                                          "-D__MSP430_CPU"};
    EXPECT_EQ(target.predefinedMacroOptions(), cpu);
    target.handleOption("-mcpux");
    EXPECT_TRUE(target.uses20BitCodeAddresses());
    EXPECT_EQ(target.predefinedMacroOptions()[1], "-D__MSP430_CODE_ADDRESS_BITS=20");
    target.handleOption("-m64k");
    const std::vector<std::string> cpux64k = {"-U__MSP430_CODE_ADDRESS_BITS",
                                              "-D__MSP430_CODE_ADDRESS_BITS=16",
                                              "-U__MSP430_CPUX", "-D__MSP430_CPUX"};
    EXPECT_EQ(target.predefinedMacroOptions(), cpux64k);
    target.reset();
    target.handleOption("-m64k");
    target.handleOption("-mcpux");
    EXPECT_EQ(target.predefinedMacroOptions(), cpux64k);
    target.handleOption("-m1m");
    EXPECT_TRUE(target.uses20BitCodeAddresses());
    EXPECT_FALSE(target.handleOption("-mfoo"));
}

// clang's MSP430 target agrees with ours on sizes, alignments, limits and the type of
// integer constants; a static assertion per fact makes clang the judge. Unsuffixed decimal
// constants beyond long differ on purpose: they become unsigned long here (and saturate),
// long long in clang.
TEST_F(CTypesTest, AgreesWithClangForMSP430)
{
    if (!QFile::exists("/usr/bin/clang-14"))
        GTEST_SKIP() << "clang-14 is not installed";
    std::string source = "#include <limits.h>\n";
    auto check = [&](const std::string &condition) {
        source += "_Static_assert(" + condition + ", \"" + condition + "\");\n";
    };
    struct Named {
        const char *c;
        CType *type;
    } named[] = {{"char", t().charType},         {"short", t().shortType},
                 {"int", t().intType},           {"long", t().longType},
                 {"long long", t().longLongType}, {"float", t().floatType},
                 {"double", t().doubleType},     {"long double", t().longDoubleType},
                 {"void *", t().voidPointerType}, {"struct { char c; }", nullptr}};
    for (const Named &n : named) {
        const int size = n.type ? n.type->size : 1, align = n.type ? n.type->align : 1;
        check("sizeof(" + std::string(n.c) + ") == " + std::to_string(size));
        check("_Alignof(" + std::string(n.c) + ") == " + std::to_string(align));
    }
    check("INT_MAX == " + std::to_string(typeMaximum(comp, t().intType)));
    check("LONG_MIN == " + std::to_string(typeMinimum(comp, t().longType)) + "L");
    check("CHAR_MAX == " + std::to_string(typeMaximum(comp, t().charType)));
    check("ULONG_MAX == " + std::to_string(typeMaximum(comp, t().unsignedLongType)) + "UL");
    const char *constants[] = {"32767", "32768", "65535", "0xFFFF", "0177777", "0x10000",
                               "2147483647", "0xFFFFFFFF", "70000U", "1L", "0xFFFFFFFFL",
                               "1LLU", "5ll", "1lu", "'a'"};
    for (const char *text : constants) {
        std::string code = text;
        CLexer lexer(comp);
        lexer.initLexer(code.data(), code.size());
        lexer.nextToken();
        std::string type = typeToText(comp, lexer.value().type);
        if (type == "long int" || type == "long long int")
            type = type.substr(0, type.size() - 4);
        check("_Generic(" + code + ", " + type + ": 1, default: 0)");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("types.c");
    std::ofstream(path.toStdString()) << source;
    QProcess clang;
    clang.start("/usr/bin/clang-14", {"--target=msp430", "-std=c11", "-funsigned-char",
                                      "-fsyntax-only", path});
    ASSERT_TRUE(clang.waitForFinished(60000));
    EXPECT_EQ(clang.exitCode(), 0) << clang.readAllStandardError().toStdString() << source;
}

} // namespace
