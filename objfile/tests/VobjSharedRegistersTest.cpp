// Register symbols that the modules of a link share: a module read with register values holds
// the register symbols that only its scope refers to as the shared ones, keeps its own copy of
// any that a code refers to, and is written to the same bytes as when it holds copies of all.
#include "VobjTestBytes.h"

#include "core/HException.h"
#include "objfile/VobjRegisterValues.h"
#include "objfile/VobjWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A register symbol the way the assembler writes one into its module's scope (the module on
// the stack): made, aliased, defined as register r and entered in the scope.
void registerSymbol(VobjTestBytes &b, std::string_view name, int alias, int r)
{
    b.str(name).code(VobjMkSymbol).code(VobjDup).num(alias).code(VobjMkAlias).num(r).code(VobjRegister);
    b.code(VobjSymbolDef).num(alias).code(VobjAlias).code(VobjSetScope);
}

// The module's scope, the register symbols R4 (alias 1), r4 (2), SP (3) and R12 (4), what
// the case adds while the module is on the stack, then a section with one word.
std::vector<uint8_t> moduleFile(const std::function<void(VobjTestBytes &)> &more)
{
    VobjTestBytes b;
    b.codes(VobjNull, VobjNull, VobjNull, VobjScopeModuleCode, VobjDup).num(0).code(VobjMkAlias);
    registerSymbol(b, "R4", 1, 4);
    registerSymbol(b, "r4", 2, 4);
    registerSymbol(b, "SP", 3, 1);
    registerSymbol(b, "R12", 4, 12);
    more(b);
    b.code(VobjDrop);
    b.section("CODE", 20);
    b.num(0x1234).num(2).code(VobjDefBytes);
    return b.file();
}

VobjModule *readSharing(const std::vector<uint8_t> &file, VobjRegisterValues *values)
{
    VobjReader reader(file.data(), file.data() + file.size(), true);
    reader.setRegisterValues(values);
    return reader.read();
}

// The modules read and then their parents: a module's data lives until it is released.
void releaseAll(const std::vector<VobjModule *> &read, std::initializer_list<VobjModule *> parents)
{
    for (VobjModule *module : read)
        VobjModule::releaseData(module);
    for (VobjModule *module : parents)
        VobjModule::releaseData(module);
}

std::vector<uint8_t> writtenBytes(VobjModule *module)
{
    VobjWriter writer(false);
    module->write(writer);
    const HByteStream &bytes = writer.finish();
    return std::vector<uint8_t>(bytes.start(), bytes.start() + bytes.size());
}

std::vector<std::string> symbolNames(VobjModule *module)
{
    std::vector<std::string> names;
    for (VobjSymbol *symbol : module->symbols)
        names.push_back(vobjNameText(symbol->name()));
    return names;
}

struct SharingCase {
    const char *what;
    std::function<void(VobjTestBytes &)> more;
    size_t shared; // register symbols left shared
};

class VobjSharedRegisters : public testing::TestWithParam<SharingCase> {};

} // namespace

TEST_P(VobjSharedRegisters, ModuleWritesTheBytesOfItsOwnCopies)
{
    const std::vector<uint8_t> file = moduleFile(GetParam().more);
    VobjRegisterValues values;
    VobjModule *copies = readSharing(file, nullptr);
    VobjModule *sharing = readSharing(file, &values);
    ASSERT_NE(copies, nullptr);
    ASSERT_NE(sharing, nullptr);
    EXPECT_EQ(copies->sharedSymbols, nullptr);
    const size_t shared = sharing->sharedSymbols ? sharing->sharedSymbols->size() : 0;
    EXPECT_EQ(shared, GetParam().shared);
    // The symbols a code made or referred to are the module's own, in the order made.
    std::vector<std::string> expected;
    for (const std::string &name : symbolNames(copies)) {
        const bool isShared = sharing->sharedSymbols
            && std::any_of(sharing->sharedSymbols->begin(), sharing->sharedSymbols->end(),
                           [&](VobjSymbol *s) { return vobjNameText(s->name()) == name; });
        if (!isShared)
            expected.push_back(name);
    }
    EXPECT_EQ(symbolNames(sharing), expected);
    EXPECT_EQ(sharing->names.size() + shared, copies->names.size());
    for (const char *name : {"R4", "r4", "SP", "R12"}) {
        VobjSymbol *own = copies->findSymbol(vobjIntern(name));
        VobjSymbol *found = sharing->findSymbol(vobjIntern(name));
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->value->objectClass(), own->value->objectClass()) << name;
    }
    EXPECT_EQ(writtenBytes(sharing), writtenBytes(copies));
    VobjModule::releaseData(copies);
    VobjModule::releaseData(sharing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VobjSharedRegisters,
    testing::Values(
        SharingCase{"OnlyTheScopeRefersToThem", [](VobjTestBytes &) {}, 4},
        // A word whose value is r4: the word refers to the module's own r4.
        SharingCase{"AValueRefersToOne",
                    [](VobjTestBytes &b) {
                        b.section("DATA", 10);
                        b.num(2).code(VobjAlias).code(VobjSymbolVal).num(2).code(VobjDefBytes);
                    },
                    3},
        SharingCase{"OneIsPublic", [](VobjTestBytes &b) { b.num(1).code(VobjAlias).code(VobjPublic); }, 3},
        // A symbol of the module's own later takes the name SP in the scope.
        SharingCase{"AnOwnSymbolTakesAName",
                    [](VobjTestBytes &b) {
                        b.str("SP").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x1234);
                        b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
                    },
                    3},
        // R4 defined twice: the second is made by the codes and takes the first one's entry.
        SharingCase{"ANameDefinedTwice", [](VobjTestBytes &b) { registerSymbol(b, "R4", 9, 5); }, 3},
        SharingCase{"AllReferredTo",
                    [](VobjTestBytes &b) {
                        for (int alias = 1; alias <= 4; ++alias)
                            b.num(alias).code(VobjAlias).code(VobjDrop);
                    },
                    0}),
    [](const testing::TestParamInfo<SharingCase> &info) { return std::string(info.param.what); });

// Modules that define the same register symbols share one list of them; a module that keeps
// a copy of one has a list of its own.
TEST(VobjSharedRegistersList, ModulesDefiningTheSameRegistersShareOneList)
{
    VobjRegisterValues values;
    const std::vector<uint8_t> plain = moduleFile([](VobjTestBytes &) {});
    const std::vector<uint8_t> referring = moduleFile([](VobjTestBytes &b) { b.num(4).code(VobjAlias).code(VobjDrop); });
    VobjModule *first = readSharing(plain, &values);
    VobjModule *second = readSharing(plain, &values);
    VobjModule *third = readSharing(referring, &values);
    ASSERT_NE(first->sharedSymbols, nullptr);
    EXPECT_EQ(first->sharedSymbols, second->sharedSymbols);
    ASSERT_NE(third->sharedSymbols, nullptr);
    EXPECT_NE(third->sharedSymbols, first->sharedSymbols);
    EXPECT_EQ(third->sharedSymbols->size(), 3u);
    // The shared symbols are the same objects, in name-handle order, in no scope.
    for (VobjSymbol *symbol : *third->sharedSymbols)
        EXPECT_NE(std::find(first->sharedSymbols->begin(), first->sharedSymbols->end(), symbol), first->sharedSymbols->end());
    EXPECT_TRUE(std::is_sorted(first->sharedSymbols->begin(), first->sharedSymbols->end(),
                               [](VobjSymbol *a, VobjSymbol *b) { return std::less<VobjName>()(a->name(), b->name()); }));
    for (VobjSymbol *symbol : *first->sharedSymbols) {
        EXPECT_EQ(symbol->scope, nullptr);
        EXPECT_EQ(symbol->value, values.value(vobjCast<VobjRegisterExpr>(symbol->value)->registerNumber));
    }
    for (VobjModule *module : {first, second, third})
        VobjModule::releaseData(module);
}

// Modules under one parent, as a link's output holds its inputs, are written by one writer to
// the same bytes whether they share their register symbols or hold copies: a run of modules
// alike, one whose own symbol splits its shared ones, and the run of alike ones again.
TEST(VobjSharedRegistersList, ModulesWrittenTogetherWriteTheBytesOfTheirCopies)
{
    const std::vector<uint8_t> plain = moduleFile([](VobjTestBytes &) {});
    const std::vector<uint8_t> split = moduleFile([](VobjTestBytes &b) {
        b.str("SP").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x1234);
        b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
    });
    const std::vector<const std::vector<uint8_t> *> files = {&plain, &plain, &plain, &split, &plain, &split,
                                                             &split, &plain, &plain, &plain};
    VobjRegisterValues values;
    // Made as the reader makes modules, and released as they are: a module's containers live
    // in its arena, which only releaseData frees.
    VobjModule &copies = *new VobjModule;
    VobjModule &sharing = *new VobjModule;
    std::vector<VobjModule *> read;
    size_t shared = 0;
    for (const std::vector<uint8_t> *file : files) {
        VobjModule *own = readSharing(*file, nullptr);
        VobjModule *other = readSharing(*file, &values);
        read.push_back(own);
        read.push_back(other);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);
        shared += other->sharedSymbols ? other->sharedSymbols->size() : 0;
        // The parent holds their sections, as a link's output does, so that its walk reaches
        // their scopes.
        own->setParent(&copies);
        other->setParent(&sharing);
        copies.sections.insert(copies.sections.end(), own->sections.begin(), own->sections.end());
        sharing.sections.insert(sharing.sections.end(), other->sections.begin(), other->sections.end());
    }
    EXPECT_EQ(shared, 7 * 4 + 3 * 3u);
    EXPECT_EQ(writtenBytes(&sharing), writtenBytes(&copies));
    releaseAll(read, {&copies, &sharing});
}

// The same over enough modules that the pool offsets and alias numbers of their register runs
// grow from one byte to two and three: a run written again keeps its bytes only while its numbers
// take the widths they took before.
TEST(VobjSharedRegistersList, ModulesWrittenTogetherPastEveryNumberWidthWriteTheBytesOfTheirCopies)
{
    const std::vector<uint8_t> plain = moduleFile([](VobjTestBytes &) {});
    const std::vector<uint8_t> split = moduleFile([](VobjTestBytes &b) {
        b.str("SP").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x1234);
        b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
    });
    VobjRegisterValues values;
    // Made as the reader makes modules, and released as they are: a module's containers live
    // in its arena, which only releaseData frees.
    VobjModule &copies = *new VobjModule;
    VobjModule &sharing = *new VobjModule;
    std::vector<VobjModule *> read;
    for (int i = 0; i < 12000; ++i) {
        const std::vector<uint8_t> &file = i % 97 == 50 ? split : plain;
        VobjModule *own = readSharing(file, nullptr);
        VobjModule *other = readSharing(file, &values);
        read.push_back(own);
        read.push_back(other);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);
        own->setParent(&copies);
        other->setParent(&sharing);
        copies.sections.insert(copies.sections.end(), own->sections.begin(), own->sections.end());
        sharing.sections.insert(sharing.sections.end(), other->sections.begin(), other->sections.end());
    }
    const std::vector<uint8_t> written = writtenBytes(&sharing);
    EXPECT_GT(written.size(), size_t(12000 * 50));
    EXPECT_TRUE(written == writtenBytes(&copies));
    releaseAll(read, {&copies, &sharing});
}

// One reader restarted on input after input (as the linker reads its files), with a refused
// input among them, makes each module as a fresh reader does: nothing of one input's tables
// (aliases, markers, shared registers) leaks into the next.
TEST(VobjSharedRegistersList, RestartedReaderReadsEachInputAsAFreshOne)
{
    std::vector<std::vector<uint8_t>> files;
    files.push_back(moduleFile([](VobjTestBytes &) {}));
    files.push_back(moduleFile([](VobjTestBytes &b) { b.num(2).code(VobjAlias).code(VobjDrop); }));
    files.push_back(moduleFile([](VobjTestBytes &b) { registerSymbol(b, "R4", 9, 5); }));
    files.push_back(moduleFile([](VobjTestBytes &b) {
        b.str("SP").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x1234);
        b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
    }));
    files.push_back(moduleFile([](VobjTestBytes &) {}));
    // Fails at its end, with aliases, markers and shared registers made and the module's
    // arena current: a DROP on the empty stack.
    std::vector<uint8_t> cut = files[1];
    cut.push_back(VobjDrop);

    VobjRegisterValues freshValues;
    VobjRegisterValues reusedValues;
    MemoryArena arena;
    VobjReader reader(nullptr, nullptr, true);
    reader.setRegisterValues(&reusedValues);
    reader.setModuleArena(&arena);
    MemoryArena *const before = setCurrentArena(nullptr);
    setCurrentArena(before);
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == 2) {
            reader.restart(cut.data(), cut.data() + cut.size());
            EXPECT_THROW(reader.read(), HException);
            EXPECT_EQ(setCurrentArena(before), before);
        }
        reader.restart(files[i].data(), files[i].data() + files[i].size());
        VobjModule *reused = reader.read();
        VobjModule *fresh = readSharing(files[i], &freshValues);
        ASSERT_NE(reused, nullptr) << i;
        ASSERT_NE(fresh, nullptr) << i;
        EXPECT_EQ(symbolNames(reused), symbolNames(fresh)) << i;
        EXPECT_EQ(reused->sharedSymbols ? reused->sharedSymbols->size() : 0,
                  fresh->sharedSymbols ? fresh->sharedSymbols->size() : 0)
            << i;
        EXPECT_EQ(writtenBytes(reused), writtenBytes(fresh)) << i;
        VobjModule::releaseData(fresh);
    }
    // An input of no bytes holds no module, after others as at first.
    reader.restart(nullptr, nullptr);
    EXPECT_EQ(reader.read(), nullptr);
}

namespace {

struct RegisterRunEntry {
    const char *name;
    int alias;
    int r;
};

// The scope, what comes before the run of register symbols, the run, then the rest of the
// module as in moduleFile; with `apart`, a pool byte nothing names lies before that entry's
// name, so that the run's names are not all end to end; `after` follows the run.
std::vector<uint8_t> runFile(const std::function<void(VobjTestBytes &)> &before,
                             const std::vector<RegisterRunEntry> &run, size_t apart = SIZE_MAX,
                             const std::function<void(VobjTestBytes &)> &after = nullptr)
{
    VobjTestBytes b;
    b.codes(VobjNull, VobjNull, VobjNull, VobjScopeModuleCode, VobjDup).num(0).code(VobjMkAlias);
    before(b);
    for (size_t i = 0; i < run.size(); ++i) {
        if (i == apart)
            b.pool.push_back('z');
        registerSymbol(b, run[i].name, run[i].alias, run[i].r);
    }
    if (after)
        after(b);
    b.num(2).code(VobjAlias).code(VobjDrop);
    b.code(VobjDrop);
    b.section("CODE", 20);
    b.num(0x1234).num(2).code(VobjDefBytes);
    return b.file();
}

// The module's own symbols, how many it shares and the bytes it is written to, or the
// message it was refused with.
std::vector<uint8_t> readOutcome(VobjReader &reader, const std::vector<uint8_t> &file)
{
    reader.restart(file.data(), file.data() + file.size());
    try {
        VobjModule *module = reader.read();
        if (!module)
            return {};
        std::string text;
        for (const std::string &name : symbolNames(module))
            text += name + " ";
        text += std::to_string(module->sharedSymbols ? module->sharedSymbols->size() : 0) + ":";
        std::vector<uint8_t> outcome(text.begin(), text.end());
        const std::vector<uint8_t> bytes = writtenBytes(module);
        outcome.insert(outcome.end(), bytes.begin(), bytes.end());
        return outcome;
    } catch (const HException &e) {
        const std::string message = "refused: " + e.message();
        return std::vector<uint8_t>(message.begin(), message.end());
    }
}

} // namespace

// A restarted reader keeps the run of register symbols a module began with and takes the
// next module's run at once when its codes and names are the same: each module below, read
// right after one with the kept run, reads as a fresh reader reads it, whether it repeats
// the run or differs from it in one place.
TEST(VobjSharedRegistersList, KeptRegisterRunIsTakenOnlyWhenTheModuleRepeatsIt)
{
    const std::vector<RegisterRunEntry> kept = {{"R4", 1, 4}, {"r4", 2, 4}, {"SP", 3, 1}, {"R12", 4, 12}, {"R13", 5, 13}};
    const auto with = [&](size_t i, RegisterRunEntry e) {
        std::vector<RegisterRunEntry> run = kept;
        run[i] = e;
        return run;
    };
    const auto nothing = [](VobjTestBytes &) {};
    const std::vector<uint8_t> first = runFile(nothing, kept);
    std::vector<uint8_t> truncated = runFile(nothing, kept);
    truncated.resize(truncated.size() / 2);
    std::vector<RegisterRunEntry> longer = kept;
    longer.push_back({"R14", 6, 14});
    const std::vector<RegisterRunEntry> shorter(kept.begin(), kept.end() - 1);
    // Where the module differs before the run, the module before has the same strings in
    // its pool, so that the run's codes are the same and only the tables differ.
    const auto dropped = [](const char *text) { return [text](VobjTestBytes &b) { b.str(text).code(VobjDrop); }; };
    struct Case {
        std::string what;
        std::vector<uint8_t> before;
        std::vector<uint8_t> file;
    };
    const auto far = [](VobjTestBytes &b) { b.str("x").code(VobjMkSymbol).num(600).code(VobjMkAlias); };
    std::vector<Case> cases = {
        {"the same run", first, runFile(nothing, kept)},
        {"a name of the same length", first, runFile(nothing, with(1, {"r5", 2, 4}))},
        {"a name twice", first, runFile(nothing, with(3, {"R4", 4, 12}))},
        {"another register", first, runFile(nothing, with(2, {"SP", 3, 2}))},
        {"another alias", first, runFile(nothing, with(3, {"R12", 7, 12}))},
        {"a longer run", first, runFile(nothing, longer)},
        {"a shorter run", first, runFile(nothing, shorter)},
        {"a string before the run", first, runFile(dropped("abc"), kept)},
        {"an alias of the run taken before it", runFile(dropped("x"), kept),
         runFile([](VobjTestBytes &b) { b.str("x").code(VobjMkSymbol).num(3).code(VobjMkAlias); }, kept)},
        {"a name of the run in the scope before it", runFile(dropped("R13"), kept), runFile([](VobjTestBytes &b) {
             b.str("R13").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x55);
             b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
         }, kept)},
        {"a file that ends within the run", first, truncated},
        {"names apart in the pool", runFile(nothing, kept, 2), runFile(nothing, kept, 2)},
        {"names apart, one of them another", runFile(nothing, kept, 2), runFile(nothing, with(3, {"R21", 4, 12}), 2)},
        {"names apart in the kept run only", runFile(nothing, kept, 2), runFile(nothing, kept)},
        // The tables of the module before held an alias far beyond the run's: in the next
        // module that number is neither given nor taken.
        {"an alias the module before gave, referred to", runFile(nothing, kept, SIZE_MAX, far),
         runFile(nothing, kept, SIZE_MAX, [](VobjTestBytes &b) { b.num(600).code(VobjAlias).code(VobjDrop); })},
        {"an alias the module before gave, given again", runFile(nothing, kept, SIZE_MAX, far),
         runFile(nothing, kept, SIZE_MAX, far)},
        {"an alias the module before gave, before the run", runFile(nothing, kept, SIZE_MAX, far),
         runFile([](VobjTestBytes &b) { b.str("x").code(VobjMkSymbol).num(600).code(VobjMkAlias); }, kept)},
        // A run is taken whole when its aliases follow one another and no symbol of the
        // module's own comes before it, symbol by symbol otherwise.
        {"aliases of the run out of row", runFile(nothing, with(2, {"SP", 9, 1})), runFile(nothing, with(2, {"SP", 9, 1}))},
        {"aliases of the run descending", runFile(nothing, {{"R4", 5, 4}, {"r4", 4, 4}, {"SP", 3, 1}, {"R12", 2, 12}}),
         runFile(nothing, {{"R4", 5, 4}, {"r4", 4, 4}, {"SP", 3, 1}, {"R12", 2, 12}})},
        {"an own symbol before the run", runFile(dropped("x"), kept),
         runFile([](VobjTestBytes &b) { b.str("x").code(VobjMkSymbol).code(VobjDrop); }, kept)},
    };
    // A symbol of the module's own takes each name of the run after it, whatever the order in
    // which the names came to be interned.
    for (const RegisterRunEntry &e : kept)
        cases.push_back({std::string("an own symbol takes ") + e.name + " after the run", first,
                         runFile(nothing, kept, SIZE_MAX, [&e](VobjTestBytes &b) {
                             b.str(e.name).code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x55);
                             b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
                         })});
    VobjRegisterValues reusedValues;
    VobjRegisterValues freshValues;
    MemoryArena arena;
    VobjReader reader(nullptr, nullptr, true);
    reader.setRegisterValues(&reusedValues);
    reader.setModuleArena(&arena);
    for (const auto &[what, before, file] : cases) {
        readOutcome(reader, before);
        VobjReader fresh(nullptr, nullptr, true);
        fresh.setRegisterValues(&freshValues);
        const std::vector<uint8_t> expected = readOutcome(fresh, file);
        EXPECT_EQ(readOutcome(reader, file), expected) << what;
        // Taken twice running, the run a module kept serves the next one too.
        EXPECT_EQ(readOutcome(reader, file), expected) << what;
    }
}

// One reader restarted over a link's inputs, into one arena, as the linker reads them: each
// module shares, copies and lists exactly the register symbols a reader of its own gives it,
// whatever the modules before it were (alike, with more symbols, splitting the run, referring
// to one of it, with another register after it), and its lists hold what they held.
TEST(VobjSharedRegistersList, ARestartedReaderGivesEachModuleWhatAReaderOfItsOwnGives)
{
    const std::vector<uint8_t> plain = moduleFile([](VobjTestBytes &) {});
    const std::vector<uint8_t> more = moduleFile([](VobjTestBytes &b) {
        for (int i = 0; i < 5; ++i) {
            b.str("own" + std::to_string(i)).code(VobjMkSymbol).code(VobjDup).num(10 + i).code(VobjMkAlias);
            b.num(0x100 + i).code(VobjSymbolDef).num(10 + i).code(VobjAlias).code(VobjSetScope);
            b.num(10 + i).code(VobjAlias).code(VobjPublic);
        }
    });
    const std::vector<uint8_t> referring = moduleFile([](VobjTestBytes &b) { b.num(4).code(VobjAlias).code(VobjDrop); });
    const std::vector<uint8_t> another = moduleFile([](VobjTestBytes &b) { registerSymbol(b, "R13", 9, 13); });
    const std::vector<uint8_t> split = moduleFile([](VobjTestBytes &b) {
        b.str("SP").code(VobjMkSymbol).code(VobjDup).num(9).code(VobjMkAlias).num(0x1234);
        b.code(VobjSymbolDef).num(9).code(VobjAlias).code(VobjSetScope);
    });
    const std::vector<const std::vector<uint8_t> *> files = {&plain, &plain, &more, &plain, &referring, &plain,
                                                             &another, &plain, &more, &split, &plain, &plain};
    VobjRegisterValues shared;
    auto *arena = new MemoryArena;
    VobjReader reader(nullptr, nullptr, true);
    reader.setRegisterValues(&shared);
    reader.setModuleArena(arena);
    std::vector<VobjModule *> own;
    for (const std::vector<uint8_t> *file : files) {
        SCOPED_TRACE(std::to_string(own.size()));
        reader.restart(file->data(), file->data() + file->size());
        VobjModule *module = reader.read();
        VobjRegisterValues alone;
        VobjModule *expected = readSharing(*file, &alone);
        own.push_back(expected);
        ASSERT_NE(module, nullptr);
        ASSERT_NE(expected, nullptr);
        std::vector<std::string> sharedNames, expectedNames;
        if (module->sharedSymbols)
            for (VobjSymbol *symbol : *module->sharedSymbols)
                sharedNames.push_back(vobjNameText(symbol->name()));
        if (expected->sharedSymbols)
            for (VobjSymbol *symbol : *expected->sharedSymbols)
                expectedNames.push_back(vobjNameText(symbol->name()));
        EXPECT_EQ(sharedNames, expectedNames);
        EXPECT_EQ(symbolNames(module), symbolNames(expected));
        EXPECT_EQ(module->names.size(), expected->names.size());
        EXPECT_EQ(module->publics.size(), expected->publics.size());
        EXPECT_EQ(writtenBytes(module), writtenBytes(expected));
    }
    releaseAll(own, {});
    arena->releaseAll();
    delete arena;
}
