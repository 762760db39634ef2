// Expression trees as the parser will build them: identifiers, members, conversions and
// narrowing, the operator typing rules with their diagnostics, calls, and the tree utilities.
#include "FrontEndTestSupport.h"

#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"

namespace {

class ExprTreeTest : public FrontEndTest {
protected:
    // A struct whose members are given as (name, type, bit width or 0); bit-fields share
    // int units, packed from the least significant bit.
    CType *makeStruct(const char *tagName, std::initializer_list<std::tuple<const char *, CType *, int>> members,
                      int flags = 0)
    {
        SymbolEntry *tag = addSymbol(comp, internName(tagName, 2), comp.scopes.types, LevelGlobal);
        tag->tagFlags = flags;
        Field **link = &tag->fields;
        int offset = 0, bit = 0;
        for (const auto &[name, type, width] : members) {
            Field *f = frontEndNew<Field>();
            f->name = internName(name, 2);
            f->type = type;
            if (width) {
                if (bit + width > 16 || bit == 0) {
                    if (bit)
                        offset += 2;
                    bit = 0;
                }
                f->offset = offset;
                f->width = width;
                f->position = bit + 1;
                bit += width;
            } else {
                if (bit)
                    offset += 2, bit = 0;
                offset = (offset + type->align - 1) / type->align * type->align;
                f->offset = offset;
                offset += type->size;
            }
            *link = f;
            link = &f->next;
        }
        if (bit)
            offset += 2;
        return makeType(comp, KindStruct, nullptr, (offset + 1) & ~1, 2, tag);
    }
    ExprTree *call(const char *name, CType *result)
    {
        SymbolEntry *f = global(name, functionOf(comp, result, nullptr, true));
        CallBuilder builder(comp, identifierTree(comp, f), f->type);
        return builder.finish();
    }
    static ExprTree *kid(ExprTree *t, int i) { return t->kids[i]; }
};

TEST_F(ExprTreeTest, IdentifiersByStorage)
{
    ExprTree *x = var("x", t().intType);
    EXPECT_EQ(op(x), "INDIRI");
    EXPECT_EQ(op(kid(x, 0)), "ADDRGP");
    EXPECT_EQ(typeToText(comp, kid(x, 0)->type), "int *");

    SymbolEntry *p = local("p", t().longType);
    p->scope = LevelParameters;
    EXPECT_EQ(op(kid(identifierTree(comp, p), 0)), "ADDRFP");
    EXPECT_EQ(op(kid(identifierTree(comp, local("l", t().intType)), 0)), "ADDRLP");

    ExprTree *a = var("a", arrayOf(comp, t().intType, 4, 0));
    EXPECT_EQ(op(a), "ADDRGP");
    EXPECT_EQ(a->type->kind, KindArray);
    EXPECT_EQ(op(decay(comp, a)), "ADDRGP");

    CType *s = makeStruct("s", {{"m", t().intType, 0}});
    SymbolEntry *sp = local("sp", pointerTo(comp, s));
    sp->scope = LevelParameters;
    sp->structArg = true;
    comp.frontEnd.executionWeight = 2;
    ExprTree *read = identifierTree(comp, sp);
    EXPECT_EQ(op(read), "INDIRB");
    EXPECT_EQ(op(kid(read, 0)), "INDIRP");
    EXPECT_EQ(op(kid(kid(read, 0), 0)), "ADDRFP");
    EXPECT_FLOAT_EQ(sp->references, 2);

    SymbolEntry *counter = global("counter", t().intType);
    identifierTree(comp, counter);
    EXPECT_FLOAT_EQ(counter->references, 1);
    comp.settings.optimisationLevel = 2;
    identifierTree(comp, counter);
    EXPECT_FLOAT_EQ(counter->references, 3);
}

TEST_F(ExprTreeTest, ThreadLocalsAreOffsetByTheThreadPointer)
{
    ExprTree *tl = var("tl", qualify(comp, KindThread, t().intType));
    EXPECT_EQ(op(tl), "INDIRI");
    ExprTree *sum = kid(tl, 0);
    EXPECT_EQ(op(sum), "ADDP");
    EXPECT_EQ(op(kid(sum, 1)), "CALLU");
    EXPECT_STREQ(kid(kid(sum, 1), 0)->symbol->name->text, "__ZTB_read_tp");
    EXPECT_TRUE(hasCall(tl));
}

TEST_F(ExprTreeTest, MembersCarryQualifiersAndOffsets)
{
    CType *s = makeStruct("rec", {{"a", t().charType, 0}, {"b", t().intType, 0},
                                   {"v", arrayOf(comp, t().intType, 3, 0), 0}, {"bf", t().intType, 4}});
    SymbolEntry *cs = global("cs", qualify(comp, KindConst, s));
    ExprTree *b = memberTree(comp, identifierTree(comp, cs), internName("b", 2));
    EXPECT_EQ(op(b), "INDIRI");
    EXPECT_TRUE(hasQualifier(pointeeOf(comp, kid(b, 0)->type), KindConst));
    EXPECT_EQ(op(kid(b, 0)), "ADDRGP");
    ASSERT_TRUE(kid(b, 0)->symbol->computed);
    EXPECT_EQ(kid(b, 0)->symbol->offsetBase, cs);
    EXPECT_EQ(kid(b, 0)->symbol->offset, 2);

    ExprTree *v = memberTree(comp, identifierTree(comp, cs), internName("v", 2));
    EXPECT_EQ(v->type->kind, KindArray);

    ExprTree *bf = memberTree(comp, identifierTree(comp, cs), internName("bf", 2));
    EXPECT_EQ(g(bf), FIELD);
    EXPECT_EQ(bf->field->width, 4);

    memberTree(comp, identifierTree(comp, cs), internName("nope", 2));
    EXPECT_TRUE(reported(2049));
    EXPECT_NE(messages().find("'nope' is not a field of 'const struct rec'"), std::string::npos)
        << messages();
}

TEST_F(ExprTreeTest, CastsInsertConversionsThroughTheWorkingType)
{
    ExprTree *d = var("d", t().doubleType);
    ExprTree *sc = castTree(comp, d, t().signedCharType);
    EXPECT_EQ(op(sc), "CVII");
    EXPECT_EQ(op(kid(sc, 0)), "CVFI");
    EXPECT_EQ(kid(sc, 0)->type, t().intType);

    ExprTree *uc = castTree(comp, var("d2", t().doubleType), t().charType);
    EXPECT_EQ(op(uc), "CVUU");
    EXPECT_EQ(op(kid(uc, 0)), "CVFU");

    ExprTree *ip = var("ip", pointerTo(comp, t().intType));
    ExprTree *l = castTree(comp, ip, t().longType);
    EXPECT_EQ(op(l), "CVUI");
    EXPECT_EQ(op(kid(l, 0)), "CVPU");
    EXPECT_EQ(kid(l, 0)->type, t().pointerUnsignedType);
    EXPECT_FALSE(reported(2057));
    comp.settings.ansiWarnings = 1;
    castTree(comp, ip, t().charType);
    EXPECT_TRUE(reported(2057));

    ExprTree *vp = var("vp", t().voidPointerType);
    ExprTree *asInt = castTree(comp, vp, pointerTo(comp, t().intType));
    EXPECT_EQ(op(asInt), "INDIRP");
    ExprTree *fp = var("fp", t().functionPointerType);
    EXPECT_EQ(op(castTree(comp, fp, t().voidPointerType)), "CVPP");
    EXPECT_TRUE(reported(2044));

    ExprTree *c = var("c", t().signedCharType);
    ExprTree *sum = addTree(comp, ADD, c, icon(1));
    EXPECT_EQ(op(kid(sum, 0)), "CVII");
}

TEST_F(ExprTreeTest, NarrowingDoesByteWorkInBytes)
{
    ExprTree *a = var("a", t().unsignedCharType), *b = var("b", t().unsignedCharType);
    ExprTree *sum = castTree(comp, addTree(comp, ADD, a, b), t().unsignedCharType);
    EXPECT_EQ(op(sum), "ADDU");
    EXPECT_EQ(sum->type, t().unsignedCharType);
    EXPECT_EQ(op(kid(sum, 0)), "INDIRU");

    ExprTree *x = var("x", t().intType);
    ExprTree *low = castTree(comp, bitwiseTree(comp, BAND, x, icon(0x1F0)), t().unsignedCharType);
    EXPECT_EQ(op(low), "BANDU");
    EXPECT_EQ(low->type, t().unsignedCharType);

    comp.target.narrowsConversions = false;
    EXPECT_EQ(op(castTree(comp, addTree(comp, ADD, a, b), t().unsignedCharType)), "CVUU");
}

TEST_F(ExprTreeTest, PointerArithmeticScalesAndDivides)
{
    ExprTree *p = var("p", pointerTo(comp, t().intType));
    ExprTree *sum = addTree(comp, ADD, p, icon(3));
    EXPECT_EQ(op(sum), "ADDP");
    ASSERT_EQ(g(kid(sum, 1)), CNST);
    EXPECT_EQ(kid(sum, 1)->value.i, 6);
    ExprTree *reversed = addTree(comp, ADD, icon(3), p);
    EXPECT_EQ(op(reversed), "ADDP");

    ExprTree *cp = var("cp", t().charPointerType);
    EXPECT_EQ(kid(addTree(comp, ADD, cp, icon(3)), 1)->value.i, 3);

    ExprTree *q = var("q", pointerTo(comp, t().intType));
    ExprTree *difference = subtractTree(comp, SUB, q, p);
    EXPECT_EQ(op(difference), "DIVI");
    EXPECT_EQ(difference->type, t().intType);
    EXPECT_EQ(kid(difference, 1)->value.i, 2);
    EXPECT_EQ(op(kid(difference, 0)), "CVUI");
    EXPECT_EQ(op(kid(kid(difference, 0), 0)), "SUBU");

    CType *incomplete = makeType(comp, KindStruct, nullptr, 0, 1,
                                 addSymbol(comp, internName("opaque", 2), comp.scopes.types, LevelGlobal));
    addTree(comp, ADD, var("op", pointerTo(comp, incomplete)), icon(1));
    EXPECT_TRUE(reported(2096));
    addTree(comp, ADD, p, q);
    EXPECT_TRUE(reported(2117));
    EXPECT_NE(messages().find("operands of '+' have incompatible types 'int *' and 'int *'"),
              std::string::npos);
}

TEST_F(ExprTreeTest, ComparisonsOfBytesStayBytes)
{
    ExprTree *c = var("c", t().unsignedCharType);
    ExprTree *small = compareTree(comp, LT, c, icon(200));
    EXPECT_EQ(op(small), "LTU");
    EXPECT_EQ(kid(small, 0)->type, t().unsignedCharType);
    EXPECT_EQ(small->type, t().intType);

    ExprTree *always = compareTree(comp, LT, c, icon(300));
    EXPECT_TRUE(reported(2128));
    ASSERT_EQ(g(always), CNST);
    EXPECT_EQ(always->value.i, 1);

    clearMessages();
    ExprTree *never = compareTree(comp, GT, c, icon(300));
    EXPECT_EQ(op(never), "GTI");
    EXPECT_EQ(messages(), "");

    ExprTree *u = var("u", t().unsignedType);
    EXPECT_EQ(kid(compareTree(comp, GT, u, icon(5)), 0)->type, t().unsignedType);
    ExprTree *pointers = compareTree(comp, LT, var("p1", t().charPointerType), var("p2", t().charPointerType));
    EXPECT_EQ(op(pointers), "LTU");
    compareTree(comp, LT, var("p3", t().charPointerType), var("p4", pointerTo(comp, t().longType)));
    EXPECT_TRUE(reported(2117));
    EXPECT_EQ(op(equalityTree(comp, EQ, var("p5", pointerTo(comp, t().longType)), icon(0))), "EQU");
    EXPECT_EQ(op(equalityTree(comp, NE, var("p6", pointerTo(comp, t().longType)), var("p7", t().voidPointerType))),
              "NEU");
}

TEST_F(ExprTreeTest, BitwiseShiftLogicalAndUnary)
{
    ExprTree *x = var("x", t().intType), *y = var("y", t().intType);
    bitwiseTree(comp, BAND, x, equalityTree(comp, EQ, y, icon(0)));
    EXPECT_TRUE(reported(2122));
    bitwiseTree(comp, BOR, compareTree(comp, LT, x, y), y);
    EXPECT_TRUE(reported(2123));

    ExprTree *shift = shiftTree(comp, LSH, var("c", t().charType), var("n", t().longType));
    EXPECT_EQ(shift->type, t().intType);
    EXPECT_EQ(kid(shift, 1)->type, t().intType);

    ExprTree *both = logicalTree(comp, AND, x, var("p", t().charPointerType));
    EXPECT_EQ(g(both), AND);
    EXPECT_EQ(op(kid(both, 0)), "NEI");
    EXPECT_EQ(op(kid(both, 1)), "NEU");

    CType *s = makeStruct("st", {{"m", t().intType, 0}});
    unaryTree(comp, BCOM, var("sv", s));
    EXPECT_TRUE(reported(2118));
    EXPECT_NE(messages().find("operand of '~' has illegal type 'struct st'"), std::string::npos);
    clearMessages();
    EXPECT_EQ(op(unaryTree(comp, NEG, var("uc", t().unsignedCharType))), "NEGI");
    EXPECT_EQ(unaryTree(comp, NOT, icon(0))->value.i, 1);
    EXPECT_EQ(op(unaryTree(comp, NOT, compareTree(comp, LT, x, y))), "GEI");
    bitwiseTree(comp, MOD, var("f", t().floatType), x);
    EXPECT_TRUE(reported(2117));
}

TEST_F(ExprTreeTest, AssignmentsCheckTypesAndConstness)
{
    ExprTree *cp = var("cp", t().charPointerType);
    ExprTree *ccp = var("ccp", pointerTo(comp, qualify(comp, KindConst, t().charType)));
    assignTree(comp, ASGN, cp, ccp);
    EXPECT_TRUE(reported(2124));
    clearMessages();
    ExprTree *asgn = assignTree(comp, ASGN, var("ip", pointerTo(comp, t().intType)), var("vp", t().voidPointerType));
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(op(asgn), "ASGNP");
    assignTree(comp, ASGN, var("lp", pointerTo(comp, t().longType)), var("ip2", pointerTo(comp, t().intType)));
    EXPECT_TRUE(reported(2125));

    clearMessages();
    ExprTree *c = var("c", t().charType);
    ExprTree *stored = assignTree(comp, ASGN, c, icon(300));
    EXPECT_TRUE(reported(2004));
    ASSERT_EQ(g(kid(stored, 1)), CNST);
    EXPECT_EQ(kid(stored, 1)->value.i, 44);

    assignTree(comp, ASGN, var("k", qualify(comp, KindConst, t().intType)), icon(1));
    EXPECT_TRUE(reported(2116));
    CType *s = makeStruct("withConst", {{"m", t().intType, 0}}, TagHasConst);
    assignTree(comp, ASGN, var("s1", s), var("s2", s));
    EXPECT_EQ(errorCount(), 2);
    CType *other = makeStruct("other", {{"m", t().intType, 0}});
    assignTree(comp, ASGN, var("s3", other), var("s4", s));
    EXPECT_TRUE(reported(2117));
    assignTree(comp, ASGN, icon(1), icon(2));
    EXPECT_TRUE(reported(2055));
    EXPECT_EQ(assignableType(comp, pointerTo(comp, t().intType), icon(0)), pointerTo(comp, t().intType));
    EXPECT_EQ(assignableType(comp, pointerTo(comp, t().intType), icon(1)), nullptr);
}

TEST_F(ExprTreeTest, ConditionalExpressions)
{
    ExprTree *a = var("a", t().intType), *b = var("b", t().longType);
    ExprTree *chosen = conditionalTree(comp, icon(1), a, b);
    EXPECT_EQ(op(chosen), "CVII");
    EXPECT_EQ(kid(chosen, 0), a);

    ExprTree *cond = conditionalTree(comp, var("x", t().intType), a, b);
    EXPECT_EQ(g(cond), COND);
    EXPECT_EQ(cond->type, t().longType);
    EXPECT_EQ(op(kid(cond, 0)), "NEI");

    ExprTree *pointers = conditionalTree(comp, var("y", t().intType), var("p", pointerTo(comp, qualify(comp, KindConst, t().intType))),
                                         var("q", pointerTo(comp, qualify(comp, KindVolatile, t().intType))));
    EXPECT_EQ(typeToText(comp, pointers->type), "const volatile int *");

    CType *s = makeStruct("pair", {{"m", t().intType, 0}});
    ExprTree *structs = conditionalTree(comp, var("z", t().intType), var("s1", s), var("s2", s));
    EXPECT_EQ(g(structs), COND);
    ASSERT_NE(structs->symbol, nullptr);
    EXPECT_TRUE(structs->symbol->temporary);
    EXPECT_EQ(op(kid(kid(structs, 1), 0)), "ASGNB");
    ExprTree *address = addressOf(comp, structs);
    EXPECT_EQ(op(address), "RIGHT");
    EXPECT_EQ(structs->symbol, nullptr);

    conditionalTree(comp, var("w", t().intType), a, var("s3", s));
    EXPECT_TRUE(reported(2117));
}

TEST_F(ExprTreeTest, CallArguments)
{
    CType *intParam[] = {t().intType, nullptr};
    SymbolEntry *f = global("f", functionOf(comp, t().intType, intParam, false));
    {
        CallBuilder call(comp, identifierTree(comp, f), f->type);
        call.addArgument(icon(1));
        call.addArgument(icon(2));
        call.addArgument(icon(3));
        ExprTree *tree = call.finish();
        EXPECT_EQ(op(tree), "RIGHT");
        EXPECT_EQ(op(kid(tree, 1)), "CALLI");
    }
    EXPECT_TRUE(reported(2097));
    EXPECT_EQ(errorCount(), 1);
    EXPECT_NE(messages().find("too many arguments to 'f'"), std::string::npos) << messages();
    {
        CallBuilder call(comp, identifierTree(comp, f), f->type);
        call.finish();
    }
    EXPECT_TRUE(reported(2098));
    {
        CallBuilder call(comp, identifierTree(comp, f), f->type);
        call.addArgument(var("p", t().charPointerType));
        call.finish();
    }
    EXPECT_TRUE(reported(2114));

    clearMessages();
    CType *s = makeStruct("big", {{"m", t().longType, 0}});
    SymbolEntry *g2 = global("g", functionOf(comp, s, nullptr, true));
    CallBuilder call(comp, identifierTree(comp, g2), g2->type);
    call.addArgument(var("c", t().charType));
    call.addArgument(var("sv", s));
    CType *opaque = makeType(comp, KindStruct, nullptr, 0, 1,
                             addSymbol(comp, internName("opaque", 2), comp.scopes.types, LevelGlobal));
    call.addArgument(var("o", opaque));
    ExprTree *tree = call.finish();
    EXPECT_TRUE(reported(2115));
    EXPECT_EQ(op(tree), "RIGHT");
    EXPECT_EQ(op(kid(tree, 1)), "INDIRB");
    ExprTree *sequence = kid(tree, 0);
    ExprTree *args = kid(sequence, 0);
    EXPECT_EQ(op(args), "ARGB");                      // the last argument is outermost
    EXPECT_EQ(op(kid(args, 1)), "ARGP");              // the structure goes by address
    EXPECT_EQ(op(kid(kid(args, 1), 0)), "RIGHT");    // of a temporary copy
    EXPECT_EQ(op(kid(kid(args, 1), 1)), "ARGI");      // char promoted to int
    EXPECT_NE(kid(sequence, 1)->kids[1], nullptr);    // hidden result pointer

    ExprTree *target = var("dest", s);
    ExprTree *redirected = assignTree(comp, ASGN, target, call.finish());
    EXPECT_EQ(op(redirected), "RIGHT");

    global("setjmp", functionOf(comp, t().intType, nullptr, true));
    EXPECT_FALSE(comp.frontEnd.functionCallsSetjmp);
    SymbolEntry *sj = findSymbol(internName("setjmp", 2), comp.scopes.globals);
    CallBuilder(comp, identifierTree(comp, sj), sj->type).finish();
    EXPECT_TRUE(comp.frontEnd.functionCallsSetjmp);
}

TEST_F(ExprTreeTest, RemovingUnusedValues)
{
    ExprTree *x = var("x", t().intType);
    ExprTree *f = call("f", t().intType);
    ExprTree *kept = removeNoEffect(comp, addTree(comp, ADD, x, f));
    EXPECT_EQ(kept, f);

    ExprTree *assignment = assignTree(comp, ASGN, var("a", t().intType), icon(1));
    ExprTree *comma = newTree(int(RIGHT) + int(SuffixI), t().intType, assignment, var("b", t().intType));
    EXPECT_EQ(removeNoEffect(comp, comma), assignment);

    ExprTree *volatileRead = var("v", qualify(comp, KindVolatile, t().intType));
    EXPECT_EQ(removeNoEffect(comp, volatileRead), nullptr);
    EXPECT_TRUE(reported(2031));
    EXPECT_NE(messages().find("reference to 'volatile int' removed"), std::string::npos) << messages();

    ExprTree *conditional = conditionalTree(comp, var("c", t().intType), call("g", t().intType), icon(0));
    ExprTree *pruned = removeNoEffect(comp, conditional);
    ASSERT_EQ(g(pruned), COND);
    EXPECT_EQ(op(kid(kid(pruned, 1), 0)), "CALLI");
    EXPECT_EQ(kid(kid(pruned, 1), 1), nullptr);
}

TEST_F(ExprTreeTest, SameTreeRegisterNeedAndDump)
{
    ExprTree *a = var("a", t().intType), *b = var("b", t().intType);
    ExprTree *c = var("c", t().intType), *d = var("d", t().intType);
    ExprTree *product = multiplyTree(comp, MUL, addTree(comp, ADD, a, b), addTree(comp, ADD, c, d));
    EXPECT_EQ(registerNeed(product), 3);
    ExprTree *withCall = addTree(comp, ADD, a, call("f", t().intType));
    EXPECT_GE(registerNeed(withCall), 4);
    EXPECT_TRUE(sameTree(addTree(comp, ADD, a, b), addTree(comp, ADD, a, b)));
    EXPECT_FALSE(sameTree(addTree(comp, ADD, a, b), addTree(comp, ADD, a, c)));
    EXPECT_FALSE(sameTree(call("g", t().intType), call("g", t().intType)));

    ExprTree *shared = addTree(comp, ADD, a, b);
    ExprTree *top = newTree(int(RIGHT) + int(SuffixI), t().intType, shared, shared);
    const std::string dump = dumpTreeText(comp, top);
    EXPECT_EQ(dump, "  1 RIGHT int #2 #2\n"
                    "  2   ADDI int #3 #4\n"
                    "  3     INDIRI int #5\n"
                    "  5       ADDRGP int * a \n"
                    "  4     INDIRI int #6\n"
                    "  6       ADDRGP int * b \n")
        << dump;
    EXPECT_EQ(operatorName(int(CNST) + int(SuffixU) + 2048), "CNSTU2");
    EXPECT_EQ(operatorName(AND), "AND");
    EXPECT_EQ(constantText(t().intType, icon(-1)->value), "0xffffffffffffffff");
}

// A tree's size counts a shared subtree at every use, as the recursive walkers visit it, so
// trees that reuse operands level after level are seen to grow exponentially (and are refused
// by the parser past its bound) although their height grows by one a level; it saturates.
TEST_F(ExprTreeTest, SizeCountsSharedSubtreesAtEveryUse)
{
    ExprTree *tree = var("a", t().intType);
    const unsigned leaf = tree->size;
    EXPECT_EQ(leaf, 2u);
    tree = newTree(int(RIGHT) + int(SuffixI), t().intType, tree, tree);
    EXPECT_EQ(tree->size, 2 * leaf + 1);
    for (int level = 1; level < 40; ++level)
        tree = newTree(int(RIGHT) + int(SuffixI), t().intType, tree, tree);
    EXPECT_EQ(tree->height, 42);
    EXPECT_EQ(tree->size, 0x7FFFFFFFu);
    EXPECT_GT(tree->size, CParser::maxTreeSize);
}

TEST_F(ExprTreeTest, HelperCalls)
{
    SymbolEntry *l = local("l", t().longType);
    ExprTree *assign = assignTree(comp, ASGN, identifierTree(comp, l), var("v", t().longType));
    ExprTree *viaHelper = callHelper(comp, assign, "__int32_mul_assign");
    EXPECT_TRUE(l->addressed);
    EXPECT_EQ(op(viaHelper), "RIGHT");
    ExprTree *callNode = kid(viaHelper, 1);
    EXPECT_EQ(op(callNode), "CALLI");
    SymbolEntry *helper = kid(callNode, 0)->symbol;
    EXPECT_STREQ(helper->objectName->text, "___int32_mul_assign");
    EXPECT_EQ(typeToText(comp, helper->type), "long int (long int *, long int)");
    EXPECT_EQ(op(kid(viaHelper, 0)), "ARGI");
    EXPECT_EQ(op(kid(kid(viaHelper, 0), 1)), "ARGP");
    EXPECT_EQ(kid(callHelper(comp, assign, "__int32_mul_assign"), 1)->kids[0]->symbol, helper);

    // A call in the second operand goes first for the commutative operators.
    ExprTree *f = CallBuilder(comp, identifierTree(comp, global("f", functionOf(comp, t().longType, nullptr, true))),
                              functionOf(comp, t().longType, nullptr, true))
                      .finish();
    ExprTree *product = newTree(int(MUL) + int(SuffixI), t().longType, var("a", t().longType), f);
    ExprTree *mul = callHelperForTree(comp, product, "__int32_mul", false);
    EXPECT_EQ(kid(kid(kid(mul, 0), 1), 0), f);
}

TEST_F(ExprTreeTest, IndexedArrayElementsFoldIntoOffsetSymbols)
{
    SymbolEntry *a = global("a", arrayOf(comp, t().intType, 10, 0));
    ExprTree *i = var("i", t().intType);
    ExprTree *address = addTree(comp, ADD, identifierTree(comp, a), addTree(comp, ADD, i, icon(3)));
    EXPECT_EQ(op(address), "ADDP");
    ASSERT_EQ(op(kid(address, 0)), "ADDRGP");
    EXPECT_EQ(kid(address, 0)->symbol->offsetBase, a);
    EXPECT_EQ(kid(address, 0)->symbol->offset, 6);
    EXPECT_EQ(op(kid(address, 1)), "LSHI");
}

TEST_F(ExprTreeTest, CallTreeReadsArgumentsUpToTheParenthesis)
{
    CType *params[] = {t().intType, t().longType, nullptr};
    SymbolEntry *f = global("f", functionOf(comp, t().intType, params, false));
    CLexer lexer(comp);
    const std::string text = "1, 2) ; 3)";
    lexer.initLexer(text.data(), text.size());
    lexer.nextToken();
    auto constant = [&] {
        ExprTree *value = integerConstant(comp, lexer.value().type, lexer.value().integer);
        lexer.nextToken();
        return value;
    };
    ExprTree *tree = callTree(comp, identifierTree(comp, f), f->type, lexer, constant);
    EXPECT_EQ(lexer.token(), 59);
    EXPECT_EQ(messages(), "");
    ExprTree *args = kid(tree, 0);
    EXPECT_EQ(op(args), "ARGI");
    EXPECT_EQ(args->type, t().longType);
    EXPECT_EQ(op(kid(args, 1)), "ARGI");
    lexer.nextToken();
    callTree(comp, identifierTree(comp, f), f->type, lexer, constant);
    EXPECT_TRUE(reported(2098));
    EXPECT_NE(messages().find("too few arguments to 'f'"), std::string::npos) << messages();
}

TEST_F(ExprTreeTest, LvaluesAndRemovedReferences)
{
    ExprTree *vp = var("vp", pointerTo(comp, t().voidPointerType));
    ExprTree *deref = rvalueOf(comp, var("pv", t().voidPointerType));
    lvalueOf(comp, deref);
    EXPECT_TRUE(reported(2056));
    EXPECT_EQ(lvalueOf(comp, vp), vp->kids[0]);

    CType *incomplete = makeType(comp, KindStruct, nullptr, 0, 1,
                                 addSymbol(comp, internName("later", 2), comp.scopes.types, LevelGlobal));
    SymbolEntry *p = global("p", pointerTo(comp, incomplete));
    ExprTree *object = newTree(int(INDIR) + int(SuffixB), incomplete, identifierTree(comp, p), nullptr);
    EXPECT_EQ(removeNoEffect(comp, object), nullptr);
    EXPECT_TRUE(reported(2030));

    addressOf(comp, icon(3));
    EXPECT_TRUE(reported(2099));

    comp.settings.ansiWarnings = 1;
    SymbolEntry *tag = addSymbol(comp, internName("colour", 2), comp.scopes.types, LevelGlobal);
    CType *e = makeType(comp, KindEnum, t().intType, 2, 2, tag);
    assignTree(comp, ASGN, var("ep", pointerTo(comp, e)), var("ip", pointerTo(comp, t().intType)));
    EXPECT_TRUE(reported(2044));
}

} // namespace
