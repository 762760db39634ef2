// What the reader builds: items and their addresses, fragments and breaks, loci, aliases,
// markers, symbols, folded expressions and types, each from a small hand-made file.
#include "VobjTestBytes.h"

#include "core/HException.h"

#include <gtest/gtest.h>

namespace {

// Reads the file and releases the module at the end of the test.
class ReadModule {
public:
    explicit ReadModule(const VobjTestBytes &b, bool keepLoci = true) : module(vobjReadBytes(b.file(), keepLoci)) {}
    ~ReadModule() { VobjModule::releaseData(module); }
    VobjModule *operator->() const { return module; }
    const VobjList<VobjInsn *> &items(size_t section = 0, size_t fragment = 0) const
    {
        return module->sections.at(section)->fragments.at(fragment)->items;
    }
    VobjModule *module;
};

} // namespace

TEST(VobjReaderModel, ItemsTakeTheCurrentPcAndBreaksStartFragments)
{
    VobjTestBytes b;
    b.moduleScope().section("code", 1);
    b.num(0x1000).code(VobjSetPc);
    b.num(1).num(2).code(VobjDefBytes).num(2).num(3).code(VobjDefBytes); // two items, one address
    b.code(VobjBreak).num(0x2000).code(VobjSetPc).num(4).code(VobjAlign);
    b.num(0x3000).code(VobjSetPc).num(0xFF).num(16).code(VobjFill); // no break pending: nothing added
    b.num(VobjSectionKindCode | VobjSectionKeep).code(VobjSetFlags);
    ReadModule m(b);
    ASSERT_EQ(m->sections[0]->fragments.size(), 2u);
    const auto &first = m.items(0, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->address, 0x1000);
    EXPECT_EQ(first[1]->address, 0x1000);
    const auto &second = m.items(0, 1);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]->objectClass(), VobjClass::BreakInsn);
    EXPECT_EQ(second[0]->address, 0x2000);
    EXPECT_EQ(second[1]->objectClass(), VobjClass::AlignInsn);
    auto *fill = vobjCast<VobjFillInsn>(second[2]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->count, 16);
    EXPECT_EQ(fill->value, 0xFF);
    EXPECT_EQ(fill->address, 0x3000);
    EXPECT_EQ(m->sections[0]->sectionKind(), VobjSectionKindCode);
    EXPECT_TRUE(m->sections[0]->flags & VobjSectionKeep);
}

TEST(VobjReaderModel, LastItemTakesBytesInstrumentationAndExtraWord)
{
    VobjTestBytes b;
    b.pool = {0x12, 0x34, 0x56};
    b.moduleScope().section("data", 1).num(0x1234).num(2).code(VobjDefBytes);
    b.num(0).num(2).code(VobjMkString).code(VobjSetBytes).num(2).num(1).code(VobjMkString).code(VobjSetBytes);
    b.num(9).code(VobjInstrumentationData).num(4).code(VobjExtraWord);
    // A label is not the last item: the bytes after it still go to the data item.
    b.code(VobjNull).num(0).code(VobjMarkerDef).num(1).code(VobjInstrumentationData);
    ReadModule m(b);
    auto *item = m.items()[0];
    ASSERT_EQ(item->byteCount, 3);
    EXPECT_EQ(item->byteAt(0), 0x12);
    EXPECT_EQ(item->byteAt(2), 0x56);
    EXPECT_EQ(item->byteAt(3), 0);
    EXPECT_EQ(item->instrumentation, 1);
    EXPECT_EQ(item->extraWord, 4);
}

TEST(VobjReaderModel, KeptLociRunOnUntilTheNextOrAReset)
{
    const auto build = [] {
        VobjTestBytes b;
        b.moduleScope().section("code", 1);
        b.str("main.c").code(VobjMkFilename).num(12).code(VobjLocusCode);
        b.num(1).num(1).code(VobjDefBytes).num(2).num(1).code(VobjDefBytes);
        b.code(VobjResetLocus).num(3).num(1).code(VobjDefBytes);
        return b;
    };
    {
        ReadModule m(build(), true);
        const auto &items = m.items();
        ASSERT_EQ(items.size(), 4u);
        auto *locus = vobjCast<VobjLocus>(items[0]);
        ASSERT_NE(locus, nullptr);
        EXPECT_EQ(locus->line, 12);
        EXPECT_EQ(locus->locusKind, VobjLocusPlaced);
        EXPECT_EQ(vobjNameText(locus->file->fileName), "main.c");
        EXPECT_EQ(locus->locus, locus);
        EXPECT_EQ(items[1]->locus, locus);
        EXPECT_EQ(items[2]->locus, locus);
        EXPECT_EQ(items[3]->locus, nullptr);
    }
    {
        ReadModule m(build(), false);
        const auto &items = m.items();
        EXPECT_EQ(items[0]->locus, nullptr);
        EXPECT_EQ(items[1]->locus, items[0]);
        EXPECT_EQ(items[2]->locus, nullptr);
    }
}

TEST(VobjReaderModel, AliasesMayHoldNullUntilReplaced)
{
    VobjTestBytes b;
    b.moduleScope().code(VobjNull).num(1).code(VobjMkAlias);
    b.str("s").code(VobjMkSymbol).num(1).code(VobjMkAlias).num(1).code(VobjAlias).code(VobjPublic);
    ReadModule m(b);
    ASSERT_EQ(m->publics.size(), 1u);
    EXPECT_EQ(m->publics.begin()->second, m->symbols.at(0));
}

TEST(VobjReaderModel, SectionsOfOneNameAreTwoSections)
{
    VobjTestBytes b;
    b.moduleScope().str("text").code(VobjMkSection).code(VobjDrop).str("text").code(VobjMkSection).code(VobjDrop);
    ReadModule m(b);
    ASSERT_EQ(m->sections.size(), 2u);
    EXPECT_NE(m->sections[0], m->sections[1]);
    EXPECT_EQ(m->findSectionInfo(vobjIntern("text")), m->sections[1]);
}

TEST(VobjReaderModel, SymbolsScopesCodeletsAndLoci)
{
    VobjTestBytes b;
    b.moduleScope();
    // A function scope inside the module, with x in its name map and f as its function.
    b.num(0).code(VobjAlias).num(0).code(VobjMarkerRef).num(1).code(VobjMarkerRef).code(VobjScopeFunctionCode);
    b.str("x").code(VobjMkSymbol).code(VobjSetScope);
    b.str("f").code(VobjMkSymbol).code(VobjSetFctSymbol);
    // x is a codelet and patchable: listed twice.
    b.num(0).code(VobjAlias).code(VobjDrop);
    b.str("y").code(VobjMkSymbol).num(3).code(VobjCodelet).num(5).code(VobjPatchable).num(0).code(VobjPatched);
    b.str("y.c").code(VobjMkFilename).num(40).code(VobjSymbolLocus);
    b.num(2).code(VobjSigned).code(VobjDup).code(VobjDrop).code(VobjSetType);
    ReadModule m(b);
    VobjModule *module = m.module;
    ASSERT_EQ(module->children.size(), 1u);
    VobjScope *function = module->children[0];
    EXPECT_EQ(function->kind, VobjScopeFunction);
    EXPECT_EQ(function->parent(), module);
    ASSERT_NE(function->start, nullptr);
    ASSERT_NE(function->end, nullptr);
    EXPECT_NE(function->start->marker, function->end->marker);
    VobjSymbol *x = module->symbols.at(0);
    EXPECT_EQ(x->scope, function);
    EXPECT_EQ(function->names.at(vobjIntern("x")), x);
    EXPECT_EQ(vobjNameText(function->functionSymbol->name()), "f");
    VobjSymbol *y = module->symbols.at(2);
    EXPECT_EQ(y->codeletNumber, 3);
    EXPECT_TRUE(y->patchable);
    EXPECT_EQ(y->patchNumber, 5);
    EXPECT_TRUE(y->patched);
    EXPECT_EQ(module->codelets().size(), 2u);
    EXPECT_EQ(module->codelets()[0], module->codelets()[1]);
    ASSERT_NE(y->locus, nullptr);
    EXPECT_EQ(y->locus->locusKind, VobjLocusSymbol);
    EXPECT_EQ(y->locus->line, 40);
    EXPECT_EQ(y->locus->fragment, nullptr); // not placed in any section
    EXPECT_EQ(vobjNameText(y->type->name()), "INT(2)");
}

TEST(VobjReaderModel, LabelsTakeTheNamesOfTheirSymbols)
{
    VobjTestBytes b;
    b.moduleScope().section("code", 1).num(0x40).code(VobjSetPc);
    b.code(VobjNull).num(0).code(VobjMarkerDef);
    b.str("start").code(VobjMkSymbol).num(0).code(VobjMarkerRef).code(VobjSymbolDef);
    ReadModule m(b);
    auto *marker = vobjCast<VobjMarker>(m.items()[0]);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(), "start");
    EXPECT_EQ(marker->symbol, m->symbols.at(0));
    const VobjValue v = m->symbols.at(0)->evaluate();
    EXPECT_FALSE(v.undefined);
    EXPECT_EQ(v.value, 0x40);
    EXPECT_EQ(v.section, m->sections[0]);
}

TEST(VobjReaderModel, FoldsConstantsAndReassociatesAdditions)
{
    VobjTestBytes b;
    b.moduleScope().str("x").code(VobjMkSymbol).num(1).code(VobjMkAlias);
    const auto x = [&] { b.num(1).code(VobjAlias).code(VobjSymbolVal); };
    // a = 3 + (x + 4)
    b.str("a").code(VobjMkSymbol).num(3);
    x();
    b.num(4).code(VobjOpAdd).code(VobjOpAdd).code(VobjSymbolDef);
    // b = (x + 3) + 4
    b.str("b").code(VobjMkSymbol);
    x();
    b.num(3).code(VobjOpAdd).num(4).code(VobjOpAdd).code(VobjSymbolDef);
    // c = (x - 3) + 4 stays as written
    b.str("c").code(VobjMkSymbol);
    x();
    b.num(3).code(VobjOpSub).num(4).code(VobjOpAdd).code(VobjSymbolDef);
    // d = 2 + 3, e = 1 / 0, w = word address of 9
    b.str("d").code(VobjMkSymbol).num(2).num(3).code(VobjOpAdd).code(VobjSymbolDef);
    b.str("e").code(VobjMkSymbol).num(1).num(0).code(VobjOpDiv).code(VobjSymbolDef);
    b.str("w").code(VobjMkSymbol).num(9).num(0).code(VobjWordAddress).code(VobjSymbolDef);
    ReadModule m(b);
    const auto value = [&](size_t i) { return m->symbols.at(i)->value; };
    EXPECT_EQ(value(1)->text(), "x + 7");
    EXPECT_EQ(value(2)->text(), "x + 7");
    EXPECT_EQ(vobjCast<VobjBinaryExpr>(value(2))->right->objectClass(), VobjClass::ConstExpr);
    EXPECT_EQ(value(3)->text(), "x - 3 + 4");
    ASSERT_TRUE(value(4)->isConstant());
    EXPECT_EQ(value(4)->text(), "5");
    ASSERT_NE(vobjCast<VobjBinaryExpr>(value(5)), nullptr);
    EXPECT_EQ(value(5)->evaluate().message, "division by zero");
    EXPECT_EQ(value(6)->evaluate().value, 4);
}

TEST(VobjReaderModel, TypesFieldsAndFunctions)
{
    VobjTestBytes b;
    b.moduleScope();
    // struct node { INT(2) value; node *next } through a forward pointer.
    b.num(2).code(VobjForwardType).num(1).code(VobjMkAlias);
    b.num(4).code(VobjStruc).code(VobjDup).num(2).code(VobjMkAlias);
    b.str("node").code(VobjSetName);
    b.str("value").num(0).num(16).num(2).code(VobjSigned).code(VobjDynamicFieldCode);
    b.str("next").num(16).num(16).num(1).code(VobjAlias).code(VobjDynamicFieldCode).code(VobjDrop);
    b.num(1).code(VobjAlias).num(2).code(VobjAlias).code(VobjPtr).code(VobjPtrRep111);
    // (node*)->(INT(2)) with attributes 1, -4, 0x30
    b.num(1).num(-4).num(0x30).code(VobjFunction);
    b.str("p").code(VobjMkSymbol).code(VobjDup).num(1).code(VobjAlias).code(VobjSetType).code(VobjParamIn);
    b.str("r").code(VobjMkSymbol).code(VobjDup).num(2).code(VobjSigned).code(VobjSetType).code(VobjParamOut);
    b.num(3).code(VobjMkAlias);
    b.num(2).code(VobjAlias).num(10).code(VobjArray).num(4).code(VobjMkAlias);
    b.num(2).code(VobjAlias).code(107).num(5).code(VobjMkAlias);
    ReadModule m(b);
    (void)m;
    // The module holds no list of types; reach them through the parameter symbols.
    VobjSymbol *p = m->symbols.at(0);
    auto *pointer = vobjCast<VobjPtrType>(p->type);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->representation, VobjPtrRep111);
    auto *node = vobjCast<VobjStrucType>(pointer->target);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->size, 4);
    EXPECT_EQ(vobjNameText(pointer->name()), "node*");
    auto *next = vobjCast<VobjDynamicField>(node->findMember(vobjIntern("next")));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->bitOffset, 16);
    EXPECT_EQ(next->type, pointer);
    EXPECT_EQ(node->findMember(vobjIntern("nothing")), nullptr);
}

// A register symbol defined at once takes the shared value of its register in every module
// read with the same register values; a register expression used any other way, or read
// without them, is the module's own.
TEST(VobjReaderModel, RegisterSymbolsShareOneValuePerRegisterAcrossModules)
{
    VobjTestBytes b;
    b.moduleScope().section("data", 1);
    b.str("R5").code(VobjMkSymbol).num(5).code(VobjRegister).code(VobjSymbolDef);
    b.str("R17").code(VobjMkSymbol).num(17).code(VobjRegister).code(VobjSymbolDef);
    b.num(3).code(VobjRegister).num(2).code(VobjDefBytes);
    const std::vector<uint8_t> file = b.file();
    VobjRegisterValues values;
    VobjModule *modules[3];
    for (int i = 0; i < 3; ++i) {
        VobjReader reader(file.data(), file.data() + file.size(), true);
        if (i < 2)
            reader.setRegisterValues(&values);
        modules[i] = reader.read();
        ASSERT_NE(modules[i], nullptr);
        ASSERT_EQ(modules[i]->symbols.size(), 2u);
    }
    const auto valueOf = [&](int module, size_t symbol) { return modules[module]->symbols[symbol]->value; };
    EXPECT_EQ(valueOf(0, 0), values.value(5));
    EXPECT_EQ(valueOf(1, 0), values.value(5));
    EXPECT_NE(valueOf(2, 0), values.value(5));
    EXPECT_EQ(static_cast<VobjRegisterExpr *>(valueOf(2, 0))->registerNumber, 5);
    // Beyond the sixteen registers, and as an operand, the expression is the module's own.
    EXPECT_NE(valueOf(0, 1), valueOf(1, 1));
    EXPECT_EQ(static_cast<VobjRegisterExpr *>(valueOf(0, 1))->registerNumber, 17);
    auto *item = vobjCast<VobjDefBytesInsn>(modules[0]->sections[0]->fragments[0]->items.at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->operands[0], values.value(3));
    for (VobjModule *module : modules)
        VobjModule::releaseData(module);
    // The shared values outlive the modules that referred to them.
    EXPECT_EQ(values.value(5)->registerNumber, 5);
}

// Modules read into one arena that the caller owns live there side by side: each is whole,
// none owns the arena, and a failed read leaves the modules read before it intact.
TEST(VobjReaderModel, ModulesReadIntoOneArenaShareItAndSurviveAFailedRead)
{
    VobjTestBytes b;
    b.moduleScope().section("data", 1);
    b.str("first").code(VobjMkSymbol).num(7).code(VobjSymbolDef);
    b.num(0x1234).num(2).code(VobjDefBytes);
    const std::vector<uint8_t> file = b.file();
    auto *arena = new MemoryArena;
    MemoryArena *current = setCurrentArena(nullptr);
    setCurrentArena(current);
    VobjModule *modules[2];
    for (VobjModule *&module : modules) {
        VobjReader reader(file.data(), file.data() + file.size(), true);
        reader.setModuleArena(arena);
        module = reader.read();
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->arena(), arena);
        // The arena current before the read is current again.
        EXPECT_EQ(setCurrentArena(current), current);
    }
    EXPECT_NE(modules[0], modules[1]);
    const std::vector<uint8_t> broken(file.begin(), file.end() - 1);
    VobjReader failing(broken.data(), broken.data() + broken.size(), true);
    failing.setModuleArena(arena);
    EXPECT_THROW(failing.read(), HException);
    EXPECT_EQ(setCurrentArena(current), current);
    // releaseData leaves a module of a shared arena alone.
    VobjModule::releaseData(modules[0]);
    for (VobjModule *module : modules) {
        ASSERT_EQ(module->symbols.size(), 1u);
        EXPECT_EQ(vobjNameText(module->symbols[0]->name()), "first");
        EXPECT_EQ(module->symbols[0]->evaluate().value, 7);
        ASSERT_EQ(module->sections.size(), 1u);
        EXPECT_EQ(module->sections[0]->fragments[0]->items.size(), 1u);
    }
    arena->releaseAll();
    delete arena;
}

// One reader reading module after module (as the linker does) gives a fragment's list the
// room the module before needed: a short module after a long one, a long one after short
// ones, a module with a second fragment and a module without code each get exactly their own
// items, in order, with their fragment and address, in a shared arena and in their own.
TEST(VobjReaderModel, ModulesReadOneAfterAnotherKeepExactlyTheirItems)
{
    auto fileOf = [](int count, bool twoFragments) {
        VobjTestBytes b;
        b.moduleScope().section("code", 1);
        b.num(0x4000).code(VobjSetPc);
        for (int i = 0; i < count; ++i)
            b.num(i & 0xFF).num(1).code(VobjDefBytes);
        if (twoFragments) {
            b.code(VobjBreak).num(0x5000).code(VobjSetPc);
            b.num(0xAA).num(1).code(VobjDefBytes);
        }
        return b.file();
    };
    const std::vector<std::pair<int, bool>> shapes = {{100, false}, {3, false}, {0, false}, {1, true},
                                                      {70, true},   {64, false}, {65, false}, {2, false}};
    std::vector<std::vector<uint8_t>> files;
    for (const auto &[count, two] : shapes)
        files.push_back(fileOf(count, two));
    for (bool shared : {true, false}) {
        auto *arena = shared ? new MemoryArena : nullptr;
        VobjReader reader(files[0].data(), files[0].data() + files[0].size(), true);
        std::vector<VobjModule *> modules;
        for (size_t f = 0; f < files.size(); ++f) {
            reader.restart(files[f].data(), files[f].data() + files[f].size());
            reader.setModuleArena(arena);
            VobjModule *module = reader.read();
            ASSERT_NE(module, nullptr);
            modules.push_back(module);
        }
        for (size_t f = 0; f < files.size(); ++f) {
            const auto [count, two] = shapes[f];
            VobjSection *section = modules[f]->sections.at(0);
            ASSERT_EQ(section->fragments.size(), two ? 2u : (count ? 1u : 0u)) << f;
            if (count) {
                const VobjList<VobjInsn *> &items = section->fragments[0]->items;
                ASSERT_EQ(items.size(), size_t(count)) << f;
                for (int i = 0; i < count; ++i) {
                    auto *bytes = vobjCast<VobjDefBytesInsn>(items[size_t(i)]);
                    ASSERT_NE(bytes, nullptr);
                    ASSERT_EQ(bytes->fragment, section->fragments[0]);
                    ASSERT_EQ(bytes->address, 0x4000);
                }
            }
            if (two) {
                const VobjList<VobjInsn *> &items = section->fragments.back()->items;
                ASSERT_EQ(items.size(), 2u) << f;
                EXPECT_EQ(items[0]->objectClass(), VobjClass::BreakInsn);
                EXPECT_EQ(items[1]->address, 0x5000);
                EXPECT_EQ(items[1]->fragment, section->fragments.back());
            }
        }
        for (VobjModule *module : modules)
            VobjModule::releaseData(module);
        if (arena) {
            arena->releaseAll();
            delete arena;
        }
    }
}
