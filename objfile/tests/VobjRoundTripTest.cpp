// Write, read back, compare: generated modules holding every kind of object the reader can
// build come back from the writer unchanged, and writing them again gives the same bytes.
#include "core/HException.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// A canonical text of everything a module holds, with shared objects numbered in the order
// the walk meets them, so two modules with the same structure print the same text.
class ModuleDump {
public:
    std::string dump(VobjModule *module)
    {
        scope(module);
        std::vector<std::string> names;
        for (VobjName library : module->libraries())
            names.push_back(vobjNameText(library));
        std::sort(names.begin(), names.end());
        for (const auto &name : names)
            out << "lib " << name << "\n";
        std::map<std::string, std::string> attributes;
        for (const auto &[name, value] : module->attributes)
            attributes[vobjNameText(name)] = vobjNameText(value);
        for (const auto &[name, value] : attributes)
            out << "attr " << name << "=" << value << "\n";
        std::map<std::string, VobjSymbol *> publics;
        for (const auto &[name, symbol] : module->publics)
            publics[vobjNameText(name)] = symbol;
        for (const auto &[name, symbol] : publics)
            out << "public " << name << " " << symbolText(symbol) << "\n";
        names.clear();
        for (VobjSymbol *symbol : module->codelets())
            names.push_back(vobjNameText(symbol->storedName()));
        std::sort(names.begin(), names.end());
        for (const auto &name : names)
            out << "codelet " << name << "\n";
        out << "symbols " << module->symbols.size() << " priority " << module->linkOrderPriority << "\n";
        for (VobjSection *section : module->sections) {
            out << "section " << vobjNameText(section->storedName()) << " flags " << section->flags << "\n";
            for (VobjFragment *fragment : section->fragments) {
                out << " fragment\n";
                for (VobjInsn *item : fragment->items)
                    out << "  " << itemText(item) << "\n";
            }
        }
        return out.str();
    }

private:
    // "#n" for an object met before, otherwise its number and true.
    bool first(VobjObject *object, std::string *tag)
    {
        auto [it, isNew] = m_ids.emplace(object, int(m_ids.size()));
        *tag = "#" + std::to_string(it->second);
        return isNew;
    }

    void scope(VobjScope *s)
    {
        std::string tag;
        first(s, &tag);
        out << "scope " << tag << " kind " << int(s->kind) << " start " << exprText(s->start) << " end "
            << exprText(s->end) << " fn " << symbolText(s->functionSymbol) << "\n";
        std::map<std::string, VobjObject *> names;
        for (const auto &[name, member] : s->names)
            names[vobjNameText(name)] = member;
        for (const auto &[name, member] : names)
            out << " name " << name << " " << symbolText(vobjCast<VobjSymbol>(member)) << "\n";
        for (VobjScope *child : s->children)
            scope(child);
        out << "end " << tag << "\n";
    }

    std::string symbolText(VobjSymbol *symbol)
    {
        if (!symbol)
            return "-";
        std::string tag;
        if (!first(symbol, &tag))
            return tag;
        std::string text = tag + "{" + vobjNameText(symbol->storedName()) + " value " + exprText(symbol->value)
            + " type " + typeText(symbol->type) + " codelet " + std::to_string(symbol->codeletNumber)
            + (symbol->patchable ? " patchable" : "") + (symbol->patched ? " patched" : "")
            + ((symbol->patchable || symbol->patched) ? " " + std::to_string(symbol->patchNumber) : "");
        if (symbol->locus)
            text += " at " + locusText(symbol->locus);
        std::string scopeTag = "-";
        if (symbol->scope)
            first(symbol->scope, &scopeTag);
        return text + " scope " + scopeTag + "}";
    }

    std::string locusText(VobjLocus *locus)
    {
        return vobjNameText(locus->file ? locus->file->fileName : nullptr) + ":" + std::to_string(locus->line) + "/"
            + std::to_string(locus->locusKind);
    }

    std::string markerText(VobjMarker *marker)
    {
        std::string tag;
        first(marker, &tag);
        return "mk" + tag + "(" + vobjNameText(marker->storedName()) + ")";
    }

    std::string exprText(VobjExpr *expr)
    {
        if (!expr)
            return "-";
        switch (expr->objectClass()) {
        case VobjClass::ConstExpr: return std::to_string(static_cast<VobjConstExpr *>(expr)->value);
        case VobjClass::BinaryExpr: {
            auto *b = static_cast<VobjBinaryExpr *>(expr);
            return "(" + exprText(b->left) + " op" + std::to_string(b->code) + " " + exprText(b->right) + ")";
        }
        case VobjClass::SymbolExpr: return "sym " + symbolText(static_cast<VobjSymbolExpr *>(expr)->symbol);
        case VobjClass::MarkerExpr: return markerText(static_cast<VobjMarkerExpr *>(expr)->marker);
        case VobjClass::RegisterExpr: return "R" + std::to_string(static_cast<VobjRegisterExpr *>(expr)->registerNumber);
        default: return "?";
        }
    }

    std::string typeText(VobjType *type)
    {
        if (!type)
            return "-";
        std::string tag;
        if (!first(type, &tag))
            return tag;
        std::string text = tag + "{" + std::to_string(int(type->objectClass())) + " size " + std::to_string(type->size)
            + " name " + vobjNameText(type->storedName());
        switch (type->objectClass()) {
        case VobjClass::SimpleType: text += " kind " + std::to_string(static_cast<VobjSimpleType *>(type)->typeKind); break;
        case VobjClass::PtrType: {
            auto *p = static_cast<VobjPtrType *>(type);
            text += " to " + typeText(p->target) + " rep " + std::to_string(p->representation);
            break;
        }
        case VobjClass::ArrayType: {
            auto *a = static_cast<VobjArrayType *>(type);
            text += " of " + typeText(a->element) + " x" + std::to_string(a->count);
            break;
        }
        case VobjClass::CountedArrayType: {
            auto *a = static_cast<VobjCountedArrayType *>(type);
            text += " of " + typeText(a->element) + " by " + typeText(a->second) + " x" + std::to_string(a->count);
            break;
        }
        case VobjClass::QualifiedType: {
            auto *q = static_cast<VobjQualifiedType *>(type);
            text += " q" + std::to_string(q->qualifier) + " " + typeText(q->base);
            break;
        }
        case VobjClass::StrucType:
            for (VobjField *field : static_cast<VobjStrucType *>(type)->members) {
                text += " [" + vobjNameText(field->storedName()) + " " + typeText(field->type);
                if (auto *s = vobjCast<VobjStaticField>(field))
                    text += " at " + exprText(s->address);
                else if (auto *d = vobjCast<VobjDynamicField>(field))
                    text += " bits " + std::to_string(d->bitOffset) + "," + std::to_string(d->bitWidth);
                text += "]";
            }
            break;
        case VobjClass::MemberFunctionType:
            text += " class " + typeText(static_cast<VobjMemberFunctionType *>(type)->classType);
            [[fallthrough]];
        case VobjClass::FunctionType: {
            auto *f = static_cast<VobjFunctionType *>(type);
            text += " attrs " + std::to_string(f->attributes[0]) + "," + std::to_string(f->attributes[1]) + ","
                + std::to_string(f->attributes[2]);
            for (VobjSymbol *in : f->inputs)
                text += " in " + symbolText(in);
            for (VobjSymbol *output : f->outputs)
                text += " out " + symbolText(output);
            break;
        }
        default: break;
        }
        return text + "}";
    }

    std::string itemText(VobjInsn *item)
    {
        std::ostringstream s;
        s << int(item->objectClass()) << " @" << item->address << " so " << item->stackOffset << " x"
          << item->extraWord << " i" << item->instrumentation << " bytes";
        for (int32_t i = 0; i < item->byteCount; ++i)
            s << " " << int(item->bytes()[i]);
        s << " locus ";
        if (item->locus == item)
            s << "self";
        else if (item->locus)
            s << locusText(item->locus);
        else
            s << "-";
        switch (item->objectClass()) {
        case VobjClass::Marker: s << " " << markerText(static_cast<VobjMarker *>(item)); break;
        case VobjClass::Locus: s << " " << locusText(static_cast<VobjLocus *>(item)); break;
        case VobjClass::DefBytesInsn: s << " w" << static_cast<VobjDefBytesInsn *>(item)->width; break;
        case VobjClass::AlignInsn: s << " a" << static_cast<VobjAlignInsn *>(item)->alignment; break;
        case VobjClass::OriginInsn: s << " o" << static_cast<VobjOriginInsn *>(item)->origin; break;
        case VobjClass::FillInsn: {
            auto *f = static_cast<VobjFillInsn *>(item);
            s << " fill " << f->count << "," << f->value;
            break;
        }
        case VobjClass::InitInsn: s << " init " << vobjNameText(static_cast<VobjInitInsn *>(item)->sectionName); break;
        case VobjClass::ProcessorInsn: s << " op " << static_cast<VobjProcessorInsn *>(item)->opcode; break;
        default: break;
        }
        for (VobjExpr *operand : item->operands)
            s << " " << exprText(operand);
        return s.str();
    }

    std::ostringstream out;
    std::map<VobjObject *, int> m_ids;
};

std::string dumpOf(VobjModule *module)
{
    return ModuleDump().dump(module);
}

// The first line where two dumps part, with its neighbours, or empty when they agree.
std::string firstDifference(const std::string &actual, const std::string &expected)
{
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(a, la));
        const bool moreE = bool(std::getline(e, le));
        if (!moreA && !moreE)
            return "";
        if (!moreA || !moreE || la != le)
            return "line " + std::to_string(line) + "\n read:     " + la + "\n expected: " + le;
    }
}

Bytes writeModule(VobjModule *module, bool breaks)
{
    VobjWriter writer(breaks);
    module->write(writer);
    const HByteStream &data = writer.finish();
    return Bytes(data.start(), data.end());
}

// Reads into a module that owns its arena; the caller releases it.
VobjModule *readModule(const Bytes &bytes)
{
    VobjMSP430Reader reader(bytes.data(), bytes.data() + bytes.size(), true);
    return reader.read();
}

// Builds random modules in the shapes the reader can produce: where the format leaves
// something implicit (an item's locus, the break item at a fragment's start, the address of
// a local), the generator fills it in the way the reader will.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) {}

    VobjModule *make(bool breaks)
    {
        module = new VobjModule;
        m_previousArena = setCurrentArena(module->arena());
        m_placed = pick(2) == 0;
        makeTypes();
        makeScopes();
        makeSections(breaks);
        finishSymbols();
        setCurrentArena(m_previousArena);
        return module;
    }

    VobjModule *module = nullptr;

private:
    int pick(int n) { return int(m_random() % uint32_t(n)); }
    VobjName name(const std::string &stem) { return vobjIntern(stem + std::to_string(m_serial++)); }

    VobjSymbol *newSymbol()
    {
        auto *symbol = new VobjSymbol(name("s"));
        module->addSymbol(symbol);
        m_symbols.push_back(symbol);
        return symbol;
    }

    VobjMarker *newMarker()
    {
        auto *marker = new VobjMarker();
        m_markers.push_back(marker);
        return marker;
    }

    VobjType *anyType() { return m_types[size_t(pick(int(m_types.size())))]; }

    // Never two constants under one operator, and never a constant left of an addition, so
    // the reader's folding leaves the tree as it is.
    VobjExpr *reference()
    {
        switch (pick(3)) {
        case 0: return new VobjSymbolExpr(m_symbols[size_t(pick(int(m_symbols.size())))]);
        case 1: return new VobjMarkerExpr(m_markers.empty() || pick(3) == 0 ? newMarker() : m_markers[size_t(pick(int(m_markers.size())))]);
        default: return new VobjRegisterExpr(pick(16));
        }
    }
    VobjExpr *expression()
    {
        static const int codes[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 85, 94, 105};
        switch (pick(4)) {
        case 0: return newConstExpr(int64_t(m_random()) - 0x7FFFFFFF + (pick(2) ? int64_t(m_random()) << 32 : 0));
        case 1: return reference();
        case 2: return new VobjBinaryExpr(codes[pick(21)], reference(), pick(2) ? reference() : newConstExpr(pick(1000)));
        default: return new VobjBinaryExpr(codes[pick(21)], new VobjBinaryExpr(12, reference(), reference()), reference());
        }
    }

    void makeTypes()
    {
        newSymbol(); // something for expressions to refer to early
        auto *integer = new VobjSimpleType(58, 2);
        auto *character = new VobjSimpleType(57, 1);
        character->setName(vobjIntern("char"));
        m_types = {integer, character, new VobjFloatType(4), new VobjUntypedType(0)};
        // A structure that points to itself, and one that holds a pointer to the first.
        auto *node = new VobjStrucType(6);
        node->setName(name("node"));
        auto *link = new VobjPtrType(node, 2);
        auto *next = new VobjDynamicField(vobjIntern("next"), link);
        next->bitOffset = 0;
        next->bitWidth = 16;
        node->addMember(next);
        auto *value = new VobjDynamicField(vobjIntern("value"), integer);
        value->bitOffset = 16 + pick(3);
        value->bitWidth = 3 + pick(13);
        node->addMember(value);
        // The canonical layout defines a function type only after its parameters, so a cycle
        // back into one through a member's address cannot be written (the writer says so).
        node->addMember(new VobjStaticField(vobjIntern("count"), integer,
            new VobjBinaryExpr(94, new VobjRegisterExpr(pick(16)), newConstExpr(pick(100)))));
        m_types.push_back(node);
        m_types.push_back(link);
        auto *far = new VobjPtrType(link, 4);
        far->representation = 111;
        m_types.push_back(far);
        m_types.push_back(new VobjArrayType(anyType(), 1 + pick(20)));
        m_types.push_back(new VobjCountedArrayType(anyType(), pick(9), anyType()));
        m_types.push_back(new VobjQualifiedType(anyType(), pick(2) ? 107 : 114));
        auto *function = pick(2) ? new VobjFunctionType() : new VobjMemberFunctionType(node);
        if (!function->isMemberFunction())
            for (int32_t &attribute : function->attributes)
                attribute = pick(2) ? -pick(40) : pick(0x10000);
        for (int i = pick(3); i > 0; --i) {
            // Parameters live in registers or frame slots; a value naming another symbol could
            // lead back to this very type before it is defined.
            auto *parameter = new VobjSymbol(name("p"));
            module->addSymbol(parameter);
            parameter->type = anyType();
            parameter->value = pick(2) ? static_cast<VobjExpr *>(new VobjRegisterExpr(12 + pick(4)))
                                       : new VobjBinaryExpr(94, new VobjRegisterExpr(1), newConstExpr(pick(40)));
            function->addParameter(parameter);
        }
        if (pick(2)) {
            auto *result = new VobjSymbol(name("p"));
            module->addSymbol(result);
            result->type = integer;
            result->value = new VobjRegisterExpr(15);
            function->addOutput(result);
        }
        if (pick(2))
            function->setName(name("fn"));
        m_types.push_back(function);
    }

    void makeScopes()
    {
        for (int f = 1 + pick(3); f > 0; --f) {
            VobjSymbol *fn = newSymbol();
            fn->type = m_types.back();
            fn->setScope(module);
            auto *scope = new VobjScope(75, pick(2) ? new VobjMarkerExpr(newMarker()) : nullptr,
                pick(2) ? new VobjMarkerExpr(newMarker()) : nullptr);
            scope->setParent(module);
            scope->functionSymbol = fn;
            for (int b = pick(3); b > 0; --b) {
                auto *block = new VobjScope(76, nullptr, nullptr);
                block->setParent(scope);
                for (int i = pick(3); i > 0; --i)
                    newSymbol()->setScope(block);
            }
            for (int i = pick(4); i > 0; --i)
                newSymbol()->setScope(scope);
        }
        for (int i = pick(4); i > 0; --i)
            newSymbol()->setScope(module);
        module->addLibrary(vobjIntern("c_lib"));
        if (pick(2))
            module->addLibrary(vobjIntern("m_lib"));
        module->setAttribute(vobjIntern("dependencies"), vobjIntern("a.c;b.h"));
        if (pick(2))
            module->linkOrderPriority = pick(2) ? 3 : -5;
    }

    // Values, types, loci, publics and codelets, once every marker exists.
    void finishSymbols()
    {
        for (VobjSymbol *symbol : m_symbols) {
            if (pick(2))
                symbol->value = pick(2) ? expression() : new VobjMarkerExpr(newMarker());
            // A label: the reader gives the marker the name of the symbol defined by it, so
            // each such marker belongs to one symbol.
            if (auto *label = vobjCast<VobjMarkerExpr>(symbol->value)) {
                if (label->marker->symbol)
                    label->marker = newMarker();
                label->marker->setName(symbol->storedName());
                label->marker->symbol = symbol;
            }
            if (!symbol->type && pick(2))
                symbol->type = anyType();
            if (pick(4) == 0)
                symbol->locus = new VobjLocus(pick(500), 101, file());
            if (pick(5) == 0) {
                symbol->codeletNumber = pick(50);
                module->addCodelet(symbol);
            }
            if (pick(8) == 0) {
                symbol->patchable = true;
                symbol->patchNumber = pick(9);
                module->addCodelet(symbol);
                symbol->patched = pick(2);
            }
            if (pick(3) == 0)
                module->addPublic(symbol);
        }
    }

    VobjFilename *file()
    {
        if (m_files.empty() || pick(3) == 0)
            m_files.push_back(new VobjFilename(name("f")));
        return m_files[size_t(pick(int(m_files.size())))];
    }

    void place(VobjSection *section, VobjInsn *item)
    {
        if (m_placed && !vobjCast<VobjLocalInsn>(item)) {
            m_pc += pick(3);
            m_lastAddress = m_pc;
        }
        item->address = m_lastAddress;
        // Loci run on until the next one, and a locus is its own.
        item->locus = vobjCast<VobjLocus>(item) ? static_cast<VobjLocus *>(item) : m_locus;
        if (auto *locus = vobjCast<VobjLocus>(item))
            m_locus = locus;
        section->appendInsn(item);
    }

    VobjInsn *item(VobjSection *section)
    {
        switch (pick(13)) {
        case 0: {
            auto *data = new VobjDefBytesInsn(expression(), 1 + pick(4));
            for (int i = 0; i < data->width; ++i)
                data->appendByte(uint8_t(m_random()));
            return data;
        }
        case 1: {
            auto *data = new VobjDefAddrInsn(expression());
            data->appendValue(int64_t(m_random()), 2, false);
            return data;
        }
        case 2: return new VobjAlignInsn(1u << pick(4));
        case 3: return new VobjOriginInsn(pick(0x10000));
        case 4: return new VobjFillInsn(pick(40), pick(256));
        case 5: return new VobjSpaceInsn(pick(2) ? newConstExpr(pick(100)) : expression());
        case 6: return new VobjLinkIf(expression());
        case 7: return new VobjEndLinkIf();
        case 8: return new VobjLocalInsn(reference());
        case 9: return new VobjInitInsn(section->storedName(), module);
        case 10: return new VobjLocus(1 + pick(900), 53, file());
        case 11: {
            // An unused marker, or one that expressions already refer to.
            for (VobjMarker *marker : m_markers)
                if (!marker->fragment && !marker->symbol && pick(2))
                    return marker;
            return newMarker();
        }
        default: {
            static const uint32_t opcodes[] = {0x4130, 0x4305, 0x4030, 0x3C00, 0x2400, 0x1285, 0x18404592, 0x0080, 0x1400};
            auto *insn = new VobjMSP430Insn(opcodes[pick(9)], pick(3) ? expression() : nullptr,
                pick(2) ? expression() : nullptr, false);
            insn->stackOffset = pick(3) == 0 ? 1 : -2 * pick(5);
            insn->extraWord = pick(3) == 0 ? pick(0x10000) : 0;
            for (int i = pick(3) * 2; i > 0; --i)
                insn->appendByte(uint8_t(m_random()));
            return insn;
        }
        }
    }

    void makeSections(bool breaks)
    {
        for (int s = 1 + pick(3); s > 0; --s) {
            // Two sections of one name now and then.
            VobjSection *section = module->newSection(pick(5) == 0 && !module->sections.empty()
                    ? module->sections.front()->storedName() : name("sec"));
            section->flags = pick(2) ? 0 : uint32_t(pick(8)) | (pick(2) ? 0x10 : 0);
            const int fragments = breaks ? 1 + pick(3) : 1;
            for (int f = 0; f < fragments; ++f) {
                section->newFragment();
                if (breaks && m_placed) {
                    // The reader makes this break item from BREAK and the next SETPC.
                    auto *first = new VobjDefBytesInsn(expression(), 1);
                    first->appendByte(1);
                    m_pc += 2;
                    auto *brk = new VobjBreakInsn();
                    brk->address = m_pc;
                    section->appendInsn(brk);
                    first->address = m_pc;
                    m_lastAddress = m_pc;
                    first->locus = m_locus;
                    section->appendInsn(first);
                }
                for (int i = 1 + pick(12); i > 0; --i) {
                    VobjInsn *next = item(section);
                    if (vobjCast<VobjMarker>(next) && next->fragment)
                        continue;
                    place(section, next);
                    // Markers and loci are never the reader's last item.
                    if (pick(6) == 0 && !next->isMarker())
                        next->instrumentation = int32_t(m_random());
                }
            }
        }
    }

    std::mt19937 m_random;
    MemoryArena *m_previousArena = nullptr;
    int m_serial = 0;
    bool m_placed = false;
    int32_t m_pc = 0x1000;
    int32_t m_lastAddress = -1;
    VobjLocus *m_locus = nullptr;
    std::vector<VobjSymbol *> m_symbols;
    std::vector<VobjMarker *> m_markers;
    std::vector<VobjType *> m_types;
    std::vector<VobjFilename *> m_files;
};

class VobjRoundTrip : public testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(VobjRoundTrip, GeneratedModuleReadsBackEqualAndWritesTheSameBytes)
{
    const auto [seed, breaks] = GetParam();
    Generator generator(seed);
    VobjModule *original = generator.make(breaks);
    const std::string expected = dumpOf(original);
    Bytes first;
    VobjModule *copy = nullptr;
    try {
        first = writeModule(original, breaks);
        copy = readModule(first);
    } catch (const HException &e) {
        FAIL() << e.message();
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(firstDifference(dumpOf(copy), expected), "");
    if (getenv("VOBJ_DUMP")) {
        std::ofstream("/tmp/vobj_expected.txt") << expected;
        std::ofstream("/tmp/vobj_read.txt") << dumpOf(copy);
    }
    EXPECT_EQ(writeModule(copy, breaks), first);
    VobjModule::releaseData(copy);
    VobjModule::releaseData(original);
}

// The pool's length is known before the module is written, for a generated module and for the
// one read back from it (whose register symbols are shared), and asking leaves the bytes the
// writer makes as they were.
TEST_P(VobjRoundTrip, ThePoolLengthIsKnownBeforeTheModuleIsWritten)
{
    const auto [seed, breaks] = GetParam();
    Generator generator(seed);
    VobjModule *original = generator.make(breaks);
    const size_t foreseen = VobjWriter::poolSizeOf(original);
    Bytes first;
    VobjModule *copy = nullptr;
    try {
        VobjWriter writer(breaks);
        original->write(writer);
        EXPECT_EQ(writer.poolSize(), foreseen);
        const HByteStream &data = writer.finish();
        first = Bytes(data.start(), data.end());
        copy = readModule(first);
    } catch (const HException &e) {
        FAIL() << e.message();
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(VobjWriter::poolSizeOf(copy), foreseen);
    EXPECT_EQ(writeModule(copy, breaks), first);
    VobjModule::releaseData(copy);
    VobjModule::releaseData(original);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VobjRoundTrip, testing::Combine(testing::Range(1u, 61u), testing::Bool()));

TEST(VobjRoundTripFixed, ExampleBytesReadWriteReadIsAFixedPoint)
{
    const Bytes example = {0x05, 0x26, 0x74, 0x65, 0x78, 0x74, 0x41, 0x09, 0x09, 0x09, 0x4A, 0x4E, 0x00, 0x21,
        0x4F, 0x66, 0x00, 0x04, 0x23, 0x28, 0x01, 0x21, 0x01, 0x20, 0x27, 0x32, 0x08, 0x02, 0x01, 0x00, 0x37,
        0x01, 0x63, 0x08, 0x01, 0x41, 0x01, 0x2C, 0x04, 0x01, 0x23, 0x38};
    VobjModule *module = readModule(example);
    ASSERT_NE(module, nullptr);
    const auto &items = module->sections.front()->fragments.front()->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(vobjCast<VobjBreakInsn>(items[0]), nullptr);
    // The break item the reader made is the fragment's BREAK again, not a second one.
    EXPECT_EQ(writeModule(module, true), example);
    VobjModule::releaseData(module);
}

TEST(VobjRoundTripFixed, ResetLocusIsTheLoneCode97AndEndsTheLocus)
{
    VobjModule *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    VobjSection *section = module->newSection(vobjIntern("code"));
    auto *locus = new VobjLocus(7, 53, new VobjFilename(vobjIntern("a.c")));
    section->appendInsn(locus);
    section->appendInsn(new VobjMSP430Insn(0x4303, nullptr, nullptr, false));
    section->appendInsn(new VobjResetLocusInsn());
    section->appendInsn(new VobjMSP430Insn(0x4303, nullptr, nullptr, false));
    setCurrentArena(previous);
    const Bytes bytes = writeModule(module, false);
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), uint8_t(97)), bytes.end());
    VobjModule *copy = readModule(bytes);
    const auto &items = copy->sections.front()->fragments.front()->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->locus, items[0]);
    EXPECT_EQ(items[2]->locus, nullptr);
    VobjModule::releaseData(copy);
    VobjModule::releaseData(module);
}

} // namespace

namespace {

// A symbol declared where a section item stands shares that item's locus; the symbol is
// written before any section exists, so only its file and line may go out with it.
TEST(VobjRoundTripFixed, SymbolSharingAPlacedLocusReadsBack)
{
    VobjModule *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    VobjSection *section = module->newSection(vobjIntern("code"));
    auto *locus = new VobjLocus(7, VobjLocusPlaced, new VobjFilename(vobjIntern("a.c")));
    locus->address = 0xF000;
    section->appendInsn(locus);
    auto *insn = new VobjMSP430Insn(0x4303, nullptr, nullptr, false);
    insn->address = 0xF000;
    section->appendInsn(insn);
    auto *symbol = new VobjSymbol(vobjIntern("main"));
    symbol->value = new VobjConstExpr(0xF000);
    symbol->locus = locus;
    module->addSymbol(symbol);
    setCurrentArena(previous);

    const Bytes bytes = writeModule(module, false);
    VobjModule *copy = readModule(bytes);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->symbols.size(), 1u);
    VobjLocus *declared = copy->symbols.front()->locus;
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(declared->line, 7);
    EXPECT_EQ(vobjNameText(declared->file->fileName), "a.c");
    const auto &items = copy->sections.front()->fragments.front()->items;
    ASSERT_EQ(items.size(), 2u);
    auto *placed = vobjCast<VobjLocus>(items[0]);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->address, 0xF000);
    EXPECT_EQ(placed->file, declared->file);
    EXPECT_EQ(writeModule(copy, false), bytes);
    VobjModule::releaseData(copy);
    VobjModule::releaseData(module);
}

} // namespace

namespace {

// A scope with many children (the modules of a link under its output module): children come
// back in their order, also when a symbol met first lives in a child far down the list, so
// that the writer starts with the children before it and comes back for those after.
TEST(VobjRoundTripFixed, ManyChildScopesReadBackInOrder)
{
    VobjModule *module = new VobjModule;
    MemoryArena *previous = setCurrentArena(module->arena());
    std::vector<VobjSymbol *> inner;
    for (int i = 0; i < 40; ++i) {
        auto *scope = new VobjScope(75, nullptr, nullptr);
        scope->setParent(module);
        auto *symbol = new VobjSymbol(vobjIntern("s" + std::to_string(i)));
        symbol->value = new VobjConstExpr(i);
        symbol->setScope(scope);
        module->addSymbol(symbol);
        inner.push_back(symbol);
    }
    auto *outer = new VobjSymbol(vobjIntern("outer"));
    outer->value = new VobjSymbolExpr(inner[25]);
    outer->setScope(module);
    module->addSymbol(outer);
    setCurrentArena(previous);

    const std::string expected = dumpOf(module);
    const Bytes bytes = writeModule(module, false);
    VobjModule *copy = readModule(bytes);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->children.size(), 40u);
    EXPECT_EQ(firstDifference(dumpOf(copy), expected), "");
    EXPECT_EQ(writeModule(copy, false), bytes);
    VobjModule::releaseData(copy);
    VobjModule::releaseData(module);
}

} // namespace
