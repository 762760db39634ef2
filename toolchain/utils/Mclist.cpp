// mclist's command line and its views; the views are printed in one fixed order whatever
// the order of the options, so listings of the same file always compare line for line.
#include "toolchain/utils/Mclist.h"

#include "core/ArgParse.h"
#include "core/Banner.h"
#include "core/HException.h"
#include "core/OutputFailure.h"
#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "objfile/DumpSections.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "toolchain/utils/ObjectUtilities.h"

#include "core/SaveFile.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

class MclistArgParse : public ArgParse {
public:
    MclistArgParse()
    {
        for (auto [text, flag] : {std::pair{"-A", &attributes}, {"-b", &scopes}, {"-d", &dump}, {"-e", &entries},
                                  {"-g", &sourceLines}, {"-l", &loci}, {"-L", &priority}, {"-p", &profiling},
                                  {"-P", &publics}, {"-s", &symbols}, {"-t", &table}, {"-v", &allBytes},
                                  {"-V", &version}, {"-x", &externals}, {"-z", &trace}})
            addOption(text, ArgParseOption::Switch, flag);
        addOption("-o", ArgParseOption::NextWord, [this](const char *, const char *value) {
            ++outputs;
            output = value;
        });
        addOption("-S", ArgParseOption::Joined,
                  [this](const char *, const char *value) { searchPath.emplace_back(value); });
    }

    void plainArgument(const char *word) override
    {
        ++inputs;
        input = word;
    }

    bool attributes = false, scopes = false, dump = false, entries = false, sourceLines = true, loci = false,
         priority = false, profiling = false, publics = false, symbols = false, table = false,
         allBytes = false, version = false, externals = false, trace = false;
    int outputs = 0;
    int inputs = 0;
    std::string output;
    std::string input;
    std::vector<std::string> searchPath;
};

// Each line the listing produces, followed by a newline.
class MyDumpSections : public DumpSections {
public:
    // Source lines without numbers; the address column shown.
    explicit MyDumpSections(std::ostream &out) : DumpSections(false, true), m_out(out) {}

protected:
    void emitLine(const std::string &text, int32_t, int32_t) override { m_out << text << '\n'; }

private:
    std::ostream &m_out;
};

// The model's name maps order by handle, which differs from run to run; listings order
// by the names' texts so that two listings of one file agree.
template <class Map>
std::vector<std::pair<VobjName, typename Map::value_type::second_type>> byName(const Map &map)
{
    std::vector<std::pair<VobjName, typename Map::value_type::second_type>> sorted(map.begin(), map.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return vobjNameView(a.first) < vobjNameView(b.first); });
    return sorted;
}

// An expression's text when it names symbols; otherwise what it evaluates to.
std::string valueText(VobjExpr *expr)
{
    if (!vobjCast<VobjConstExpr>(expr) && !vobjCast<VobjMarkerExpr>(expr))
        return expr->text();
    const VobjValue value = expr->evaluate();
    if (value.undefined)
        return "???";
    if (value.section) {
        std::string text = vobjNameText(value.section->name());
        if (value.value >= 0)
            text += "+";
        return text + std::to_string(value.value);
    }
    return std::to_string(value.value);
}

// A scope bound: its address when it is placed, its label text otherwise.
std::string boundText(VobjMarkerExpr *bound)
{
    const VobjValue value = bound->evaluate();
    return value.undefined ? bound->text() : std::to_string(value.value);
}

std::string scopeRange(VobjScope *scope)
{
    std::string text;
    if (scope->start && scope->end)
        text = " " + boundText(scope->start) + " to " + boundText(scope->end);
    if (scope->functionSymbol)
        text += (text.empty() ? "" : "; ") + std::string("function symbol=") +
                vobjNameText(scope->functionSymbol->name());
    return text;
}

void printSymbols(std::ostream &out, const VobjList<VobjSymbol *> &symbols)
{
    for (VobjSymbol *symbol : symbols)
        out << symbolLine(symbol) << '\n';
}

void printLoci(std::ostream &out, VobjModule *module)
{
    for (VobjSection *section : module->sections) {
        const uint32_t kind = section->sectionKind();
        if (kind != VobjSectionKindCode && kind != VobjSectionKindUntyped)
            continue;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                if (VobjLocus *locus = vobjCast<VobjLocus>(item))
                    out << "Locus @ " << locus->address << " in "
                        << (locus->file ? vobjNameText(locus->file->fileName) : std::string()) << ":"
                        << locus->line << '\n';
    }
}

const char usage[] = "\nUsage: mclist [-options] file\n\n"
                     "-A          show object file attributes\n"
                     "-e          show entry points\n"
                     "-L          show link order priority\n"
                     "-P          show publics\n"
                     "-o<file>    output to <file>\n"
                     "-p          show profiling data\n"
                     "-s          show symbols\n"
                     "-Sdir       add 'dir' to source file search path\n"
                     "-t          show size and range of sections\n"
                     "-v          show all bytes generated\n"
                     "-x          show externals\n"
                     "-V          show version\n";

} // namespace

std::string scopeDescription(VobjScope *scope)
{
    switch (scope->kind) {
    case VobjScopeModule:
        return "(MODULE)";
    case VobjScopeFunction:
        return "(FUNCTION" + scopeRange(scope) + ")";
    case VobjScopeBlock:
        return "(BLOCK" + scopeRange(scope) + ")";
    default:
        return "(defined in unknown scope)";
    }
}

std::string symbolLine(VobjSymbol *symbol)
{
    std::string line = vobjNameText(symbol->name());
    if (symbol->type) {
        const std::string typeName = vobjNameText(symbol->type->name());
        if (!typeName.empty())
            line += " :: " + typeName;
    }
    if (symbol->value)
        line += " = " + valueText(symbol->value);
    if (symbol->locus && symbol->locus->file)
        line += " declared at " + vobjNameText(symbol->locus->file->fileName) + ":" +
                std::to_string(symbol->locus->line);
    if (symbol->patchable)
        line += " (patchable)";
    if (symbol->patched)
        line += " (patched)";
    if (symbol->scope)
        line += "   " + scopeDescription(symbol->scope);
    return line;
}

void printScopeTree(std::ostream &out, VobjScope *scope, const std::string &indent)
{
    static const char *const kinds[] = {"MODULE", "FUNCTION", "BLOCK", "STRUCTURE"};
    const bool known = scope->kind >= VobjScopeModule && scope->kind <= VobjScopeStructure;
    out << indent << (known ? kinds[scope->kind - VobjScopeModule] : "*UNKNOWN*") << scopeRange(scope) << '\n';
    const std::string inner = indent + "  ";
    for (const auto &[name, object] : byName(scope->names))
        if (VobjSymbol *symbol = vobjCast<VobjSymbol>(object))
            out << inner << symbolLine(symbol) << '\n';
    for (VobjScope *child : scope->children)
        printScopeTree(out, child, inner);
}

void printSectionTable(std::ostream &out, VobjModule *module)
{
    bool header = false;
    for (VobjSection *section : module->sections) {
        section->computeAddressRange();
        if (section->low < 0)
            continue;
        if (!header) {
            out << "   start     stop    size  decimal  type         name\n";
            header = true;
        }
        const uint32_t low = uint32_t(section->low);
        const uint32_t high = uint32_t(section->high);
        const uint32_t size = high + 1 - low;
        static const char *const kinds[] = {"(unk)  ", "CODE  ", "DATA  ", "BSS   ", "CONST "};
        const uint32_t kind = section->sectionKind();
        // The header's columns: no blank between the last address and the size.
        char text[64];
        std::snprintf(text, sizeof text, "%08X %08X%8X %8u  %s[", low, high, size, size,
                      kind <= 4 ? kinds[kind] : kinds[0]);
        std::string line = text;
        std::string blanks;
        for (auto [bit, letter] : {std::pair{SectionAttributeRead, 'R'}, {SectionAttributeWrite, 'W'},
                                   {SectionAttributeExecute, 'X'}, {SectionAttributeLoad, 'L'}}) {
            if (section->flags & bit)
                line += letter;
            else
                blanks += ' ';
        }
        out << line << "] " << blanks << vobjNameText(section->name()) << '\n';
    }
}

int mclistMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 ? argv[0] : "mclist");
    if (argc <= 1) {
        printBanner("Object File Decoder");
        std::fputs(usage, stderr);
        return 0;
    }
    MclistArgParse o;
    o.parse(argc - 1, argv + 1, 1);
    if (o.outputs > 1)
        diagnostics.error() << "more than one output file supplied" << std::endl;
    if (o.inputs > 1)
        diagnostics.error() << "more than one input file supplied" << std::endl;
    if (diagnostics.errorCount() > 0)
        return 1;
    if (!(o.externals || o.symbols || o.table || o.scopes || o.attributes || o.publics || o.priority || o.loci))
        o.dump = true;
    if (o.profiling)
        o.dump = true;
    if (o.version) {
        printBanner("Object File Decoder");
        std::fputs("\n", stderr);
        if (o.inputs == 0) {
            writeBuildLine(stderr);
            return 0;
        }
    }
    if (o.inputs == 0) {
        diagnostics.error() << "no input file" << std::endl;
        return 1;
    }

    if (o.outputs > 0 && isSameRegularFile(o.output, o.input)) {
        diagnostics.error() << "output file " << o.output << " would overwrite input file " << o.input << std::endl;
        return 1;
    }
    // An output file replaces the old one only when the whole listing was made: the text is
    // collected and committed through a temporary file beside it.
    OutputSaveFile file(QString::fromStdString(o.output));
    std::ostringstream text;
    if (o.outputs > 0 && !file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::cerr << startingCapital(outputOpenFailure(o.output, file.errorText())) << std::endl;
        return 20;
    }
    std::ostream &out = o.outputs > 0 ? static_cast<std::ostream &>(text) : std::cout;

    try {
        ModuleHandle module = readObjectFile(o.input, o.trace);
        if (o.attributes)
            for (const auto &[name, value] : byName(module->attributes))
                out << vobjNameText(name) << " = " << vobjNameText(value) << '\n';
        if (o.publics)
            for (const auto &[name, symbol] : byName(module->publics))
                out << symbolLine(symbol) << '\n';
        if (o.symbols)
            printSymbols(out, module->symbols);
        if (o.scopes)
            printScopeTree(out, module.get(), "");
        if (o.dump) {
            SourceLine sources(o.searchPath);
            MyDumpSections listing(out);
            listing.allBytes = o.allBytes;
            listing.listModule(module.get(), o.sourceLines ? &sources : nullptr);
        }
        if (o.loci)
            printLoci(out, module.get());
        if (o.table)
            printSectionTable(out, module.get());
        // The object format records no entry points, so the list under the heading is empty.
        if (o.entries)
            out << "\n\nENTRY POINTS\n";
        if (o.priority)
            out << "Link order priority: " << module->linkOrderPriority << '\n';
        out.flush();
        bool written = bool(out);
        if (written && o.outputs > 0) {
            const std::string listing = text.str();
            written = file.write(listing.data(), qint64(listing.size())) == qint64(listing.size()) && file.commit();
        }
        if (!written) {
            diagnostics.fatal() << "write error on " << (o.outputs > 0 ? o.output : "standard output") << std::endl;
            return 1;
        }
    } catch (const HException &e) {
        out.flush();
        diagnostics.fatal() << e.message() << " [" << o.input << "]" << std::endl;
        return 1;
    } catch (...) {
        out.flush();
        diagnostics.fatal() << "unknown exception" << std::endl;
        return 1;
    }
    return 0;
}
