// The object model without the reader: section ranges and sizes, item sizes and bytes,
// scopes, section images, marking and the release of a module's arena.
#include "VobjTestBytes.h"

#include "objfile/VobjMSP430Insn.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class VobjModel : public testing::Test {
protected:
    VobjModel() : module(new VobjModule()), previous(setCurrentArena(module->arena())) {}
    ~VobjModel() override
    {
        setCurrentArena(previous);
        VobjModule::releaseData(module);
    }

    VobjInsn *placed(VobjInsn *item, int32_t address)
    {
        item->address = address;
        return item;
    }

    VobjArenaScope outer;
    VobjModule *module;
    MemoryArena *previous;
};

} // namespace

TEST_F(VobjModel, SectionRangeCoversPlacedItemsOnly)
{
    VobjSection *s = module->newSection(vobjIntern("data"));
    s->appendInsn(placed(new VobjFillInsn(4, 0xAA), 0x1000));
    s->appendInsn(new VobjFillInsn(100, 0)); // unplaced: outside the range
    s->appendInsn(placed(new VobjFillInsn(0, 0), 0x0800)); // empty: outside the range
    s->appendInsn(placed(new VobjFillInsn(2, 0xBB), 0x1010));
    EXPECT_EQ(s->size(), 18);
    EXPECT_EQ(s->low, 0x1000);
    EXPECT_EQ(s->high, 0x1011);
    EXPECT_EQ(s->totalSize(), 106);

    std::vector<uint8_t> image(size_t(s->size()), 0);
    s->copyImage(image.data(), uint32_t(image.size()));
    EXPECT_EQ(image[0], 0xAA);
    EXPECT_EQ(image[3], 0xAA);
    EXPECT_EQ(image[4], 0);
    EXPECT_EQ(image[0x10], 0xBB);
    EXPECT_EQ(image[0x11], 0xBB);

    uint8_t window[4] = {1, 1, 1, 1};
    s->copySectionBytes(window, 0x1002, 4);
    EXPECT_EQ(window[0], 0xAA);
    EXPECT_EQ(window[1], 0xAA);
    EXPECT_EQ(window[2], 1); // no item there: untouched
}

TEST_F(VobjModel, UnplacedSectionSumsItsItems)
{
    VobjSection *s = module->newSection(vobjIntern("bss"));
    s->appendInsn(new VobjFillInsn(3, 0));
    s->appendInsn(new VobjDefBytesInsn(new VobjConstExpr(1), 2));
    EXPECT_EQ(s->size(), 5);
    EXPECT_EQ(s->low, -1);
    EXPECT_EQ(s->high, -1);
}

TEST_F(VobjModel, AlignmentSizeDependsOnTheAddress)
{
    VobjAlignInsn align(4);
    EXPECT_EQ(align.size(), 0);
    align.setAddress(0x1002);
    EXPECT_EQ(align.size(), 2);
    align.setAddress(0x1004);
    EXPECT_EQ(align.size(), 0);
    VobjAlignInsn zero(0);
    zero.setAddress(3);
    EXPECT_EQ(zero.size(), 0);
}

TEST_F(VobjModel, ItemBytesGrowAndEncode)
{
    auto *item = new VobjDefBytesInsn(new VobjConstExpr(0x12345678), 4);
    item->encode();
    ASSERT_EQ(item->byteCount, 4);
    EXPECT_EQ(item->byteAt(0), 0x78);
    EXPECT_EQ(item->byteAt(3), 0x12);
    item->appendValue(0x0A0B0C0D, 4, true);
    item->appendValue(0x0102030405060708, 8, false);
    ASSERT_EQ(item->byteCount, 16);
    EXPECT_EQ(item->byteAt(4), 0x0A);
    EXPECT_EQ(item->byteAt(7), 0x0D);
    EXPECT_EQ(item->byteAt(8), 0x08);
    EXPECT_EQ(item->byteAt(15), 0x01);
    EXPECT_GE(item->byteCapacity(), 17);
    auto *address = new VobjDefAddrInsn(new VobjConstExpr(0x12345));
    address->encode();
    ASSERT_EQ(address->byteCount, 2);
    EXPECT_EQ(address->byteAt(0), 0x45);
    EXPECT_EQ(address->byteAt(1), 0x23);
}

TEST_F(VobjModel, ItemBuffersAndFragmentsStayWithTheirModule)
{
    VobjSection *s = module->newSection(vobjIntern("data"));
    auto *item = new VobjDefBytesInsn(new VobjConstExpr(0), 1);
    s->appendInsn(item);
    {
        // Another owner's arena is current while the item grows and a fragment is made.
        MemoryArena other;
        MemoryArena *before = setCurrentArena(&other);
        for (int i = 0; i < 40; ++i)
            item->appendByte(uint8_t(i));
        s->newFragment();
        setCurrentArena(before);
        other.releaseAll();
    }
    EXPECT_EQ(item->byteAt(39), 39);
    EXPECT_EQ(item->byteAt(0), 0);
    EXPECT_EQ(s->fragments.size(), 2u);
    EXPECT_EQ(s->fragments[1]->section, s);
}

TEST_F(VobjModel, SetScopeKeepsTheFirstScope)
{
    auto *first = new VobjScope(VobjScopeBlock, nullptr, nullptr);
    auto *second = new VobjScope(VobjScopeBlock, nullptr, nullptr);
    auto *symbol = new VobjSymbol(vobjIntern("v"));
    symbol->setScope(first);
    symbol->setScope(second);
    EXPECT_EQ(symbol->scope, first);
    EXPECT_EQ(first->names.count(vobjIntern("v")), 1u);
    EXPECT_TRUE(second->names.empty());
    // Scopes join their parent's children on every call.
    first->setScope(module);
    first->setScope(module);
    EXPECT_EQ(module->children.size(), 2u);
}

TEST_F(VobjModel, InitItemCopiesAnotherSectionsImage)
{
    VobjSection *data = module->newSection(vobjIntern("data"));
    data->appendInsn(placed(new VobjFillInsn(2, 0x11), 0x200));
    data->appendInsn(placed(new VobjFillInsn(1, 0x22), 0x204)); // 0x202 and 0x203 uncovered
    VobjSection *init = module->newSection(vobjIntern("init"));
    auto *item = new VobjInitInsn(vobjIntern("data"), module);
    init->appendInsn(item);
    EXPECT_EQ(item->size(), 5);
    EXPECT_EQ(item->byteAt(0), 0x11);
    EXPECT_EQ(item->byteAt(2), 0);
    EXPECT_EQ(item->byteAt(3), 0);
    EXPECT_EQ(item->byteAt(4), 0x22);
    EXPECT_EQ(item->byteAt(5), 0);

    auto *missing = new VobjInitInsn(vobjIntern("nowhere"), module);
    EXPECT_EQ(missing->size(), 0);
    EXPECT_EQ(missing->byteAt(0), 0);

    // A section that holds an INIT of itself does not recurse forever.
    VobjSection *self = module->newSection(vobjIntern("self"));
    auto *loop = new VobjInitInsn(vobjIntern("self"), module);
    self->appendInsn(placed(loop, 0));
    self->appendInsn(placed(new VobjFillInsn(2, 7), 0));
    EXPECT_EQ(loop->size(), 2);
    EXPECT_EQ(loop->byteAt(1), 7);

    // A linking program's resolver comes first.
    struct Resolver : VobjLinkResolver {
        VobjSection *section = nullptr;
        VobjSection *linkSection(VobjName) override { return section; }
        void undefinedSymbol(VobjSymbol *, VobjLocus *) override {}
    } resolver;
    resolver.section = data;
    auto *resolved = new VobjInitInsn(vobjIntern("anything"), module);
    EXPECT_EQ(resolved->size(), 0);
    module->linkResolver = &resolver;
    EXPECT_EQ(resolved->size(), 5);
    module->linkResolver = nullptr;
}

TEST_F(VobjModel, MarkingFollowsReferencesAndReportsUndefinedSymbols)
{
    VobjSection *code = module->newSection(vobjIntern("code"));
    auto *label = new VobjMarker();
    auto *undefined = new VobjSymbol(vobjIntern("ext"));
    auto *filename = new VobjFilename(vobjIntern("a.c"));
    auto *locus = new VobjLocus(3, VobjLocusPlaced, filename);
    code->appendInsn(label);
    code->appendInsn(locus);
    auto *use = new VobjDefBytesInsn(new VobjSymbolExpr(undefined), 2);
    code->appendInsn(use);
    // Constants and registers take the mark with the item that holds them.
    auto *constant = new VobjConstExpr(7);
    auto *reg = new VobjRegisterExpr(12);
    auto *move = new VobjMSP430Insn(0x4030 | 12, constant, reg, false);
    code->appendInsn(move);
    VobjSection *other = module->newSection(vobjIntern("other"));
    auto *far = new VobjDefAddrInsn(new VobjMarkerExpr(label));
    other->appendInsn(far);

    struct Resolver : VobjLinkResolver {
        std::vector<VobjSymbol *> reported;
        VobjLocus *locusSeen = nullptr;
        VobjSection *linkSection(VobjName) override { return nullptr; }
        void undefinedSymbol(VobjSymbol *s, VobjLocus *where) override
        {
            reported.push_back(s);
            locusSeen = where;
        }
    } resolver;
    far->mark(true, &resolver);
    const std::vector<VobjSymbol *> &reported = resolver.reported;
    VobjLocus *const locusSeen = resolver.locusSeen;

    EXPECT_TRUE(code->fragments[0]->marked);
    EXPECT_TRUE(use->marked);
    EXPECT_TRUE(undefined->marked);
    EXPECT_TRUE(move->marked);
    EXPECT_TRUE(constant->marked);
    EXPECT_TRUE(reg->marked);
    EXPECT_FALSE(locus->marked); // markers are not marked by their fragment
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], undefined);
    EXPECT_EQ(locusSeen, locus);
}

TEST(VobjModuleRelease, FillsTheArenaWithFE)
{
    VobjArenaScope scope;
    auto *module = new VobjModule();
    MemoryArena *previous = setCurrentArena(module->arena());
    auto *symbol = new VobjSymbol(vobjIntern("gone"));
    setCurrentArena(previous);
    const auto *bytes = reinterpret_cast<const uint8_t *>(symbol);
    VobjModule::releaseData(module);
    for (size_t i = 0; i < sizeof(VobjSymbol); ++i)
        ASSERT_EQ(bytes[i], 0xFE) << i;
}

TEST(VobjModuleRelease, ModuleAttributesAndSymbols)
{
    VobjArenaScope scope;
    auto *module = new VobjModule();
    module->setAttribute(vobjIntern("dependencies"), vobjIntern("a.c"));
    EXPECT_EQ(vobjNameText(module->attribute("dependencies")), "a.c");
    EXPECT_EQ(module->attribute("missing"), nullptr);
    EXPECT_EQ(module->linkOrderPriority, 10);
    auto *symbol = new VobjSymbol(vobjIntern("main"));
    symbol->setScope(module);
    EXPECT_EQ(module->findSymbol(vobjIntern("main")), symbol);
    module->removeSymbol(vobjIntern("main"));
    EXPECT_EQ(module->findSymbol(vobjIntern("main")), nullptr);
    VobjModule::releaseData(module);
}

TEST(VobjModuleRelease, ModuleTablesWalkInHandleOrderAndStayInTheModulesArena)
{
    VobjArenaScope scope;
    auto *module = new VobjModule();
    // Handles interned in this order compare in this order.
    const VobjName first = vobjIntern("module tables first");
    const VobjName second = vobjIntern("module tables second");
    const VobjName third = vobjIntern("module tables third");
    std::vector<VobjSymbol *> symbols;
    for (VobjName name : {third, first, second})
        symbols.push_back(new VobjSymbol(name));
    {
        // The tables grow in the module's arena whichever arena is current.
        MemoryArena other;
        MemoryArena *before = setCurrentArena(&other);
        module->addLibrary(third);
        module->addLibrary(first);
        module->addLibrary(third);
        for (VobjSymbol *symbol : symbols) {
            module->addPublic(symbol);
            module->addCodelet(symbol);
        }
        module->setAttribute(second, first);
        module->setAttribute(first, second);
        setCurrentArena(before);
        other.releaseAll();
    }
    std::vector<VobjName> libraries(module->libraries().begin(), module->libraries().end());
    EXPECT_EQ(libraries, (std::vector<VobjName>{first, third}));
    std::vector<VobjName> publics;
    for (const auto &[name, symbol] : module->publics) {
        publics.push_back(name);
        EXPECT_EQ(symbol->name(), name);
    }
    EXPECT_EQ(publics, (std::vector<VobjName>{first, second, third}));
    ASSERT_EQ(module->codelets().size(), 3u);
    EXPECT_EQ(module->codelets()[0]->name(), third);
    EXPECT_EQ(module->attributes.begin()->first, first);
    EXPECT_EQ(module->attribute("module tables second"), first);

    const auto at = module->publics.find(second);
    ASSERT_NE(at, module->publics.end());
    EXPECT_EQ(module->publics.erase(at), 1u);
    EXPECT_EQ(module->publics.count(second), 0u);
    EXPECT_EQ(module->publics.size(), 2u);
    VobjModule::releaseData(module);
}
