// The engine's loaded programs: load and unload through the program cache, symbol lookup over
// all programs, the source and address maps of the first program that knows an answer, and
// address arithmetic bounded by the target's memory blocks.
#include "debugger/engine/VobjDebugger.h"

#include "debugger/VobjDebugProgram.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The cache's comparison form of a path.
QString comparisonForm(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString nameText(VobjName name)
{
    return name ? QString::fromStdString(vobjNameText(name)) : QString();
}

bool valueOf(VobjSymbol *symbol, VobjValue &value)
{
    if (!symbol || !symbol->value)
        return false;
    value = symbol->value->evaluate();
    return !value.undefined;
}

// An instruction of the image with bytes to show (not an uninitialised reservation).
bool hasImageBytes(VobjInsn *item)
{
    return item->byteCount > 0 || vobjCast<VobjFillInsn>(item);
}

} // namespace

void VobjDebugger::loadSymbols(const QString &fileName, int)
{
    VobjDebugProgram *program = m_cache->acquire(fileName);
    if (std::find(m_programs.begin(), m_programs.end(), program) != m_programs.end()) {
        m_cache->release(program);
        return;
    }
    const QString key = comparisonForm(fileName);
    for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
        if (comparisonForm((*it)->path()) == key) {
            m_cache->release(*it);
            m_programs.erase(it);
            break;
        }
    }
    m_programs.insert(m_programs.begin(), program);
}

void VobjDebugger::unloadSymbols(const QString &fileName)
{
    if (!fileName.isEmpty()) {
        const QString key = comparisonForm(fileName);
        for (auto it = m_programs.begin(); it != m_programs.end(); ++it) {
            if (comparisonForm((*it)->path()) == key) {
                m_cache->release(*it);
                m_programs.erase(it);
                return;
            }
        }
        return;
    }
    for (VobjObjectFileInterface *objectFile : m_objectFiles)
        delete objectFile;
    m_objectFiles.clear();
    for (VobjDebugProgram *program : m_programs)
        m_cache->release(program);
    m_programs.clear();
}

QStringList VobjDebugger::loadedFileNames()
{
    QStringList names;
    for (VobjDebugProgram *program : m_programs)
        names << program->path();
    return names;
}

ObjectFileInterface *VobjDebugger::objectFileInterface(const QString &program)
{
    const QString key = comparisonForm(program);
    for (VobjObjectFileInterface *objectFile : m_objectFiles)
        if (comparisonForm(objectFile->fileName()) == key)
            return objectFile;
    auto *objectFile = new VobjObjectFileInterface(program, m_cache);
    m_objectFiles.push_back(objectFile);
    return objectFile;
}

VobjDebugProgram *VobjDebugger::programAt(uint32_t address) const
{
    if (m_programs.empty())
        return nullptr;
    if (address)
        for (VobjDebugProgram *program : m_programs)
            if (program->sectionAt(address))
                return program;
    return m_programs.front();
}

bool VobjDebugger::symbolValue(const QString &name, uint32_t &value) const
{
    for (VobjDebugProgram *program : m_programs) {
        VobjValue v;
        if (valueOf(program->lookupGlobal2(name), v)) {
            value = uint32_t(v.value);
            return true;
        }
    }
    return false;
}

bool VobjDebugger::functionBodyAddress(const QString &name, uint32_t &address) const
{
    for (VobjDebugProgram *program : m_programs) {
        VobjSymbol *symbol = program->lookupGlobal2(name);
        VobjValue entry;
        if (!symbol || !vobjCast<VobjFunctionType>(symbol->type) || !valueOf(symbol, entry))
            continue;
        uint32_t body = 0;
        address = uint32_t(entry.value);
        // A body that runs past the function (no statement has code) leaves the entry.
        if (program->bodyAddress(address, body) && program->functionSymbolAt(body, false) == program->functionSymbolAt(address, true))
            address = body;
        return true;
    }
    return false;
}

bool VobjDebugger::symbolAddress(uint32_t address, QString &name, int64_t &value) const
{
    VobjDebugProgram *program = programAt(address);
    if (!program)
        return false;
    VobjSymbol *symbol = program->functionSymbolAt(address, false);
    VobjValue v;
    if (!valueOf(symbol, v)) {
        symbol = program->codeSymbolAt(address, false);
        if (!symbol)
            return false;
    }
    name = nameText(symbol->name());
    value = valueOf(symbol, v) ? int64_t(uint32_t(v.value)) : -1;
    return true;
}

void VobjDebugger::codeSymbolAt(unsigned address, QString &name, unsigned &symbolAddress)
{
    int64_t value = -1;
    name.clear();
    symbolAddress = noAddress;
    if (this->symbolAddress(address, name, value))
        symbolAddress = value < 0 ? noAddress : unsigned(value);
}

void VobjDebugger::dataSymbolAt(unsigned address, QString &name, unsigned &symbolAddress)
{
    name.clear();
    symbolAddress = noAddress;
    VobjDebugProgram *program = programAt(address);
    VobjSymbol *symbol = program ? program->dataSymbolAt(address, false) : nullptr;
    VobjValue v;
    if (!symbol)
        return;
    name = nameText(symbol->name());
    if (valueOf(symbol, v))
        symbolAddress = unsigned(v.value);
}

bool VobjDebugger::symbolNameAt(unsigned address, QString &name)
{
    VobjDebugProgram *program = programAt(address);
    VobjSymbol *symbol = program ? program->functionSymbolAt(address, true) : nullptr;
    if (!symbol)
        return false;
    name = nameText(symbol->name());
    return true;
}

bool VobjDebugger::constantValue(unsigned address, bool word, unsigned &value)
{
    VobjDebugProgram *program = programAt(address);
    const VobjDebugProgram::Instruction *instruction = program ? program->instructionAt(address) : nullptr;
    if (!instruction || instruction->address != address || !hasImageBytes(instruction->item))
        return false;
    const int32_t count = std::min<int32_t>(word ? 2 : 4, instruction->size);
    value = 0;
    for (int32_t i = 0; i < count; ++i)
        value |= unsigned(instruction->item->byteAt(i)) << (8 * i);
    return true;
}

QString VobjDebugger::disassemblyText(uint32_t address)
{
    VobjDebugProgram *program = programAt(address);
    const VobjDebugProgram::Instruction *instruction = program ? program->instructionAt(address) : nullptr;
    if (!instruction || instruction->address != address || !hasImageBytes(instruction->item))
        return QString();
    // The instruction's own bytes (at most four words) stand in the disassembly cache.
    uint8_t bytes[8] = {};
    const int32_t count = std::min<int32_t>(8, instruction->size);
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = instruction->item->byteAt(i);
    setCodeBytes(address, unsigned(count), bytes);
    int length = 0;
    bool hasTarget = false;
    unsigned target = 0;
    return disassembleInstruction(address, length, hasTarget, target);
}

QStringList VobjDebugger::globalSymbolNames(const QString &, bool functions)
{
    QStringList names;
    if (m_programs.empty())
        return names;
    for (const auto &[address, symbol] : m_programs.front()->symbols()) {
        if (!symbol->type)
            continue;
        const QString name = nameText(symbol->name());
        if (name.contains(QLatin1Char('$')))
            continue;
        if (functions) {
            if (vobjCast<VobjFunctionType>(symbol->type))
                names << name;
        } else {
            VobjValue v;
            if (valueOf(symbol, v) && v.section)
                names << name;
        }
    }
    names.sort();
    return names;
}

unsigned VobjDebugger::addressAfter(unsigned address, unsigned n)
{
    TargetMemoryInterface *memory = m_target->codeMemoryInterface();
    if (!memory)
        return address;
    for (const TargetAddressRange &block : memory->memoryDescription())
        if (block.contains(address))
            return unsigned(std::min<uint64_t>(uint64_t(address) + n, block.last));
    return address;
}

unsigned VobjDebugger::addressBefore(unsigned address, unsigned n)
{
    TargetMemoryInterface *memory = m_target->codeMemoryInterface();
    if (!memory)
        return address;
    for (const TargetAddressRange &block : memory->memoryDescription())
        if (block.contains(address))
            return unsigned(std::max<int64_t>(int64_t(address) - int64_t(n), int64_t(block.first)));
    return address;
}

void VobjDebugger::readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer)
{
    if (TargetMemoryInterface *memory = m_target->codeMemoryInterface())
        memory->readMemory(address, length, buffer);
}

QString VobjDebugger::addressText(unsigned address)
{
    return QStringLiteral("0x%1").arg(address, 2 * addressSize(), 16, QLatin1Char('0'));
}

QString VobjDebugger::dataAddressText(unsigned address)
{
    return addressText(address);
}

// ---- Source and address maps.

QString VobjDebugger::sourceComparisonForm(const QString &path)
{
    const QByteArray text = path.toUtf8();
    const std::string_view form = vobjNameView(internNameN(text.constData(), int(text.size()), 0x12));
    return QString::fromUtf8(form.data(), qsizetype(form.size()));
}

QStringList VobjDebugger::sourceFileNames(const QString &)
{
    QStringList names;
    if (m_programs.empty())
        return names;
    for (const auto &[file, lines] : m_programs.front()->sourceMap().lines)
        if (file)
            names << nameText(file);
    return names;
}

void VobjDebugger::linesWithCode(const QString &, const QString &file, QList<int> &lines)
{
    lines.clear();
    if (m_programs.empty())
        return;
    for (int32_t line : m_programs.front()->linesOfFile(sourceComparisonForm(file)))
        lines << int(line);
}

unsigned VobjDebugger::addressOfSourceLine(const QString &, const FilePath &file, int line)
{
    const QString key = sourceComparisonForm(file.path());
    for (VobjDebugProgram *program : m_programs) {
        uint32_t address = 0;
        if (program->addressOfLine(key, line, address))
            return address;
    }
    return noAddress;
}

int VobjDebugger::sourceLineOfAddress(unsigned address, QString &program, FilePath &file)
{
    for (VobjDebugProgram *candidate : m_programs) {
        QString name;
        int32_t line = 0;
        if (candidate->sourceLineOf(address, name, line)) {
            program = candidate->path();
            file = FilePath(name);
            return int(line);
        }
    }
    return -1;
}

bool VobjDebugger::sourceLineAt(unsigned address, FilePath &file, int &line)
{
    VobjDebugProgram *program = programAt(address);
    uint32_t start = 0;
    uint32_t length = 0;
    if (!program || !program->lineRangeAt(address, start, length) || start != address)
        return false;
    QString name;
    int32_t sourceLine = 0;
    if (!program->sourceLineOf(address, name, sourceLine))
        return false;
    file = FilePath(name);
    line = int(sourceLine);
    return true;
}
