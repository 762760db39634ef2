// Runs target code against the installed run-time: assembles a test program, links it with the
// start-up object and the libraries of one variant, and executes it on the instruction-set core
// with the debug I/O host the debugger uses, so tests see registers, memory, console output and
// exit status.
#pragma once

#include "objfile/VobjInsn.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjObject.h"
#include "target/TargetIOServer.h"
#include "target/TargetMemoryInterface.h"
#include "target/testsupport/FakeDebugIO.h"
#include "toolchain/runtime/testsupport/RuntimeCore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace runtimetest {

// One library variant as the project system names it ("_soft_double", "_hw32_single_cpux", ...).
// The code address width follows from the name: "_cpux" alone means 20-bit code addresses.
struct RuntimeVariant {
    std::string extension = "_soft_double";
    std::string codeRange = "0x8000-0xDFFF";   // where CODE goes
    std::string constRange = "0xE000-0xFFBF";  // where CONST and ISR go
    std::string dataRange = "0x1100-0x28FF";   // where IDATA0 and UDATA0 go

    bool cpux() const { return extension.find("_cpux") != std::string::npos; }
    bool wideCode() const { return cpux() && extension.find("_64k") == std::string::npos; }
    int multiplierBits() const
    {
        if (extension.find("_hw16") != std::string::npos)
            return 16;
        return extension.find("_hw32") != std::string::npos ? 32 : 0;
    }
    bool singleDouble() const { return extension.find("_single") != std::string::npos; }
    std::string cpuSuffix() const
    {
        if (!cpux())
            return {};
        return wideCode() ? "_cpux" : "_cpux_64k";
    }
};

// The fixed memory layout of test links.
constexpr uint32_t RamAddress = 0x1100;
constexpr uint32_t RamSize = 0x2000;
constexpr uint32_t StackTop = RamAddress + RamSize;
constexpr uint32_t ReturnTrap = 0xFFC0;  // a jump to itself: where a called routine returns to

// An assembly program that keeps the named routines (the linker drops what nothing reaches).
inline std::string programKeeping(const std::vector<std::string> &routines)
{
    std::string source = "        .PUBLIC _main\n        .CONST\nkeep:\n";
    for (const std::string &routine : routines)
        source += "        .DW     " + routine + "\n";
    source += "        .CODE\n_main:  MOV.W   #keep, R15\n        RET\n";
    return source;
}

inline bool runTool(const char *tool, const QStringList &arguments, std::string *errors)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    // Only a guard against a tool that hangs: a link with code factoring (-Oxx) of a large
    // program takes seconds, and several times as long under the sanitizers.
    if (!process.waitForFinished(300000)) {
        *errors += std::string(tool) + " did not finish\n";
        return false;
    }
    *errors += (process.readAllStandardError() + process.readAllStandardOutput()).toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// One request as the host received it: its code, the comm word and the first words of the
// block the comm word points at (meaningful only for block requests).
struct Request {
    int code = 0;
    uint16_t comm = 0;
    std::vector<uint16_t> block;
};

// What a whole-program run ended with.
struct RunResult {
    bool exited = false;   // the program asked to exit through the debug I/O channel
    int status = 0;        // its exit status
    bool stalled = false;  // the step limit was reached first
    std::string output;    // console output, as the terminal would show it
    std::vector<std::string> errors; // run-time error reports (division by zero, ...)
    long long cycles = 0;
};

// The registers of a routine call, and what came back.
struct CallResult {
    uint32_t r[16] = {};
    long long cycles = 0;
    bool returned = false;
    uint16_t r15() const { return uint16_t(r[15]); }
    uint32_t r14r15() const { return uint32_t(r[14] & 0xFFFF) | uint32_t(r[15] & 0xFFFF) << 16; }
    uint64_t r12to15() const
    {
        return uint64_t(r[12] & 0xFFFF) | uint64_t(r[13] & 0xFFFF) << 16 | uint64_t(r[14] & 0xFFFF) << 32
               | uint64_t(r[15] & 0xFFFF) << 48;
    }
};

// A test program linked with the run-time and loaded into a fresh core.
class RuntimeProgram {
public:
    explicit RuntimeProgram(const RuntimeVariant &variant = {})
        : variant(variant), core(variant.cpux(), variant.multiplierBits())
    {
    }

    // Assembles the source (with the run-time's include directory), links it behind the
    // start-up object and loads the executable; false with `errors` filled on failure.
    // Without the start-up object the program needs no "start" and no main.
    bool build(const std::string &source, bool withStartup = true) { return buildAs(source, false, withStartup); }
    // The same for a C source, compiled by mccomp with the compiler options given.
    bool buildC(const std::string &source, const QStringList &options = {}) { return buildAs(source, true, true, options); }

    bool buildAs(const std::string &source, bool isC, bool withStartup, const QStringList &options = {})
    {
        if (!dir.isValid()) {
            errors = "no temporary directory";
            return false;
        }
        const QString sourcePath = dir.filePath(isC ? "test.c" : "test.s");
        const QString object = dir.filePath("test.kxo");
        const QString executable = dir.filePath("test.kxx");
        QFile file(sourcePath);
        if (!file.open(QIODevice::WriteOnly)) {
            errors = "cannot write the test source";
            return false;
        }
        file.write(source.data(), qint64(source.size()));
        file.close();

        QStringList translate = options;
        if (!isC)
            translate << QStringLiteral("-I" TARVEX_SOURCE_DIR "/toolchain/runtime");
        if (variant.wideCode())
            translate << "-mcpux" << "-m1m";
        else if (variant.cpux())
            translate << "-mcpux" << "-m64k";
        if (isC && variant.multiplierBits())
            translate << "-mmpy";
        if (isC && variant.singleDouble())
            translate << "-msd";
        translate << sourcePath << "-o" << object;
        if (!runTool(isC ? "mccomp" : "has", translate, &errors))
            return false;

        const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
        const QString ext = QString::fromStdString(variant.extension);
        QStringList link;
        if (explicitLibraries)
            link << "-l-";
        if (withStartup)
            link << lib + "crt0" + QString::fromStdString(variant.cpuSuffix()) + ".kxo";
        link << object;
        if (explicitLibraries)
            for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
                link << lib + part + ext + ".kxa";
        link << linkExtras;
        const QString code = QString::fromStdString(variant.codeRange);
        link << "-TCODE=" + code << "-TCONST,ISR=" + QString::fromStdString(variant.constRange)
             << "-TIDATA0,UDATA0=" + QString::fromStdString(variant.dataRange)
             << "-TINTVEC=0xFFE0-0xFFFF"
             << QStringLiteral("-D___RAM_Address=%1").arg(RamAddress) << QStringLiteral("-D___RAM_Size=%1").arg(RamSize);
        if (variant.wideCode())
            link << "-mcpux" << "-m1m";
        else if (variant.cpux())
            link << "-mcpux" << "-m64k";
        if (!withStartup)
            link << "-eentry";
        link << "-o" << executable;
        if (!runTool("mclink", link, &errors))
            return false;
        return load(executable);
    }

    uint32_t symbol(const std::string &name) const
    {
        const auto found = symbols.find(name);
        if (found == symbols.end()) {
            ADD_FAILURE() << "no symbol " << name;
            return 0;
        }
        return found->second;
    }
    bool hasSymbol(const std::string &name) const { return symbols.count(name) != 0; }
    // Where the sources, objects and the executable (test.kxx) of the build are.
    QString directory() const { return dir.path(); }

    // Runs from "start" until the program exits through the debug I/O channel; `input` is what
    // the user types (lines end with '\n'); without more input the terminal answers end of file.
    RunResult run(const std::string &input = {}, long long stepLimit = 20000000)
    {
        RunResult result;
        startSession(input);
        core.registers[0] = symbol("start");
        if (scrambleStartupData)
            for (const auto &[low, high] : startupRanges)
                for (uint32_t address = low; address <= high; ++address)
                    core.memory[address & 0xFFFFF] = uint8_t(0xA5 ^ address);
        // The debugger opens the channel before the program starts, as the loader does: the
        // start-up code asks for main's arguments through it.
        enableChannel();
        for (long long steps = stepLimit;;) {
            switch (core.runUntil(RuntimeCore::NoTrap, steps, result.cycles)) {
            case RuntimeCore::Stop::Request: {
                const uint32_t pc = core.registers[0];
                if (serve(result))
                    return result;
                core.registers[0] = pc + 2;
                break;
            }
            case RuntimeCore::Stop::Unsupported:
                ADD_FAILURE() << "unsupported instruction at 0x" << std::hex << core.registers[0];
                return result;
            case RuntimeCore::Stop::Trap:
            case RuntimeCore::Stop::Limit:
                result.stalled = true;
                return result;
            }
        }
    }

    // Calls a routine with the given registers (index = register number) and stack arguments
    // (words, the first at the lowest address) and runs it until it returns.
    CallResult call(const std::string &routine, const std::map<int, uint16_t> &registers,
                    const std::vector<uint16_t> &stackWords = {}, long long stepLimit = 200000)
    {
        for (int i = 4; i < 16; ++i)
            core.registers[i] = 0xC0DE + i; // recognisable values for the callee-saved check
        for (const auto &[number, value] : registers)
            core.registers[number] = value;
        uint32_t sp = StackTop;
        for (size_t i = stackWords.size(); i-- > 0;) {
            sp -= 2;
            core.poke16(sp, stackWords[i]);
        }
        if (variant.wideCode()) {
            sp -= 2;
            core.poke16(sp, uint16_t(ReturnTrap >> 16));
        }
        sp -= 2;
        core.poke16(sp, uint16_t(ReturnTrap));
        return runToTrap(routine, sp, sp + (variant.wideCode() ? 4 : 2), stepLimit);
    }

    // Enters a routine as the processor enters an interrupt: the return address and the status
    // register (with GIE) on the stack, interrupts off; the routine ends with RETI.
    CallResult interrupt(const std::string &routine, const std::map<int, uint16_t> &registers,
                         long long stepLimit = 200000)
    {
        for (int i = 4; i < 16; ++i)
            core.registers[i] = 0xC0DE + i;
        for (const auto &[number, value] : registers)
            core.registers[number] = value;
        uint32_t sp = StackTop;
        sp -= 2;
        core.poke16(sp, uint16_t(ReturnTrap));
        sp -= 2;
        core.poke16(sp, 0x0008);
        core.registers[2] = 0;
        CallResult result = runToTrap(routine, sp, StackTop, stepLimit);
        EXPECT_EQ(core.registers[2] & 0x8, 0x8u) << "RETI restores the status register";
        return result;
    }

    // Runs a routine entered with the stack pointer at sp until it comes back to the trap, and
    // checks the stack and the callee-saved registers it leaves.
    CallResult runToTrap(const std::string &routine, uint32_t sp, uint32_t expectedSp, long long stepLimit)
    {
        CallResult result;
        enableChannel();
        core.poke16(ReturnTrap, 0x3FFF);
        core.registers[1] = sp;
        core.registers[0] = symbol(routine);
        RunResult io;
        for (long long steps = stepLimit, running = 1; running;) {
            switch (core.runUntil(ReturnTrap, steps, result.cycles)) {
            case RuntimeCore::Stop::Request: {
                const uint32_t pc = core.registers[0];
                serve(io);
                core.registers[0] = pc + 2;
                break;
            }
            case RuntimeCore::Stop::Trap:
                result.returned = true;
                running = 0;
                break;
            case RuntimeCore::Stop::Unsupported:
                ADD_FAILURE() << "unsupported instruction at 0x" << std::hex << core.registers[0];
                running = 0;
                break;
            case RuntimeCore::Stop::Limit:
                running = 0;
                break;
            }
        }
        errorsSeen.insert(errorsSeen.end(), io.errors.begin(), io.errors.end());
        for (int i = 0; i < 16; ++i)
            result.r[i] = core.registers[i];
        EXPECT_TRUE(result.returned) << routine << " did not return";
        EXPECT_EQ(core.registers[1], expectedSp) << routine << " left the stack unbalanced";
        for (int i = 4; i < 12; ++i)
            EXPECT_EQ(core.registers[i], 0xC0DEu + i) << routine << " changed callee-saved R" << i;
        return result;
    }

    void poke(uint32_t address, const std::string &bytes)
    {
        std::memcpy(core.memory.data() + address, bytes.data(), bytes.size());
    }
    void pokeBytes(uint32_t address, const std::vector<uint8_t> &bytes)
    {
        std::copy(bytes.begin(), bytes.end(), core.memory.begin() + address);
    }
    uint64_t peek(uint32_t address, int bytes) const
    {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint64_t(core.memory[address + i]) << (8 * i);
        return value;
    }
    void pokeValue(uint32_t address, uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            core.memory[address + i] = uint8_t(value >> (8 * i));
    }

    RuntimeVariant variant;
    // Without explicit libraries the link finds the ones the objects request, in lib/.
    bool explicitLibraries = true;
    QStringList linkExtras; // further link arguments, before the output
    RuntimeCore core;
    std::map<std::string, uint32_t> symbols;
    std::string errors;
    std::vector<std::string> errorsSeen; // run-time error reports made during calls
    std::vector<Request> requests;       // every request served, in order
    std::map<int, int> answers;          // what the host answers to codes it does not serve itself
    long long codeBytes = 0;             // the size of the loaded program's CODE section
    // What the start-up code receives as main's arguments: the loader's empty program name.
    std::vector<std::string> programArguments{std::string()};
    // Initialised and zeroed data: inclusive address ranges the start-up code fills.
    std::vector<std::pair<uint32_t, uint32_t>> startupRanges;
    // Off: run() starts on whatever memory the last run left, as a second start without a
    // new download does.
    bool scrambleStartupData = true;

private:
    void enableChannel()
    {
        if (hasSymbol("___dbgEnabled"))
            core.poke16(symbol("___dbgEnabled"), 1);
    }

    bool load(const QString &executable)
    {
        QFile file(executable);
        if (!file.open(QIODevice::ReadOnly)) {
            errors = "cannot read the executable";
            return false;
        }
        const QByteArray bytes = file.readAll();
        const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
        VobjMSP430Reader reader(begin, begin + bytes.size(), false);
        VobjModule *module = reader.read();
        if (!module) {
            errors = "unreadable executable";
            return false;
        }
        codeBytes = 0;
        startupRanges.clear();
        for (VobjSection *section : module->sections) {
            // What the start-up code sets up, it sets up on every run from "start": run() puts
            // junk there first, so a program only works when the start-up code did its part.
            // Calls into routines find their data as if the start-up code had run.
            if (module->isCopiedFromImage(section) || section->sectionKind() == VobjSectionKindZeroData) {
                section->computeAddressRange();
                if (section->low >= 0)
                    startupRanges.emplace_back(uint32_t(section->low), uint32_t(section->high));
            }
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items) {
                    const int32_t size = item->size();
                    for (int32_t i = 0; i < size; ++i)
                        core.memory[(uint32_t(item->address) + i) & 0xFFFFF] = item->byteAt(i);
                    if (size > 0 && vobjNameText(section->name()) == "CODE")
                        codeBytes += size;
                }
        }
        for (const auto &[name, symbol] : module->publics) {
            const VobjValue value = symbol->evaluate();
            if (!value.undefined)
                symbols[vobjNameText(name)] = uint32_t(value.value);
        }
        VobjModule::releaseData(module);
        // Found once: a program posts thousands of requests.
        m_controlWord = findSymbol("_dbgCntrlWord");
        m_commWord = findSymbol("_dbgCommWord");
        return true;
    }

    std::optional<uint32_t> findSymbol(const std::string &name) const
    {
        const auto found = symbols.find(name);
        if (found == symbols.end())
            return std::nullopt;
        return found->second;
    }

    // Serves the request at the control word like the debugger does; true when it was exit.
    bool serve(RunResult &result)
    {
        if (!m_controlWord)
            return false;
        const uint32_t control = *m_controlWord;
        const uint32_t comm = m_commWord ? *m_commWord : symbol("_dbgCommWord");
        const int code = int16_t(core.peek16(control));
        if (code == 0)
            return false;
        const uint16_t argument = uint16_t(core.peek16(comm));
        Request request{code, argument, std::vector<uint16_t>(6)};
        uint16_t *block = request.block.data();
        for (int i = 0; i < 6; ++i)
            block[i] = core.peek16(uint16_t(argument + 2 * i));
        requests.push_back(std::move(request));
        if (const auto canned = answers.find(code); canned != answers.end()) {
            core.poke16(comm, uint16_t(canned->second));
        } else {
            m_host.result = &result;
            m_server.decodeDebugIORequest(&m_memory, &m_memory, code, comm);
            m_host.result = nullptr;
            if (result.exited)
                return true;
        }
        core.poke16(control, 0);
        return false;
    }

    // The core's memory as the debug I/O host reaches it.
    class CoreMemory : public TargetMemoryInterface {
    public:
        explicit CoreMemory(RuntimeCore &core) : TargetMemoryInterface(false, 2, false), m_core(core) {}
        void writeBytes(uint32_t address, uint32_t length, const uint8_t *bytes) override
        {
            for (uint32_t i = 0; i < length; ++i)
                m_core.memory[(address + i) & 0xFFFFF] = bytes[i];
        }
        bool readBytes(uint32_t address, uint32_t length, uint8_t *buffer) override
        {
            for (uint32_t i = 0; i < length; ++i)
                buffer[i] = m_core.memory[(address + i) & 0xFFFFF];
            return true;
        }

    private:
        RuntimeCore &m_core;
    };

    // Run-time error reports, the exit and the console go to the result of the current run;
    // console text is turned back into the bytes the program wrote.
    class Host : public TargetIOServerHelperFunctions, public FakeDebugTerminal {
    public:
        void reportTargetError(const QString &message) override
        {
            if (result)
                result->errors.push_back(message.toStdString());
        }
        void breakTarget() override {}
        void revealTerminalForInput() override {}
        void revealTerminalForOutput() override {}
        void programExited(int status) override
        {
            if (result) {
                result->exited = true;
                result->status = int16_t(status);
            }
        }
        void loadDebugInformation(const QString &, uint32_t, const QString *) override {}
        void unloadDebugInformation(const QString &) override {}
        void writeText(const QString &text) override
        {
            if (!result)
                return;
            for (const QChar c : text) {
                if (c.unicode() < 0x100)
                    result->output.push_back(char(c.unicode()));
                else
                    result->output += QString(c).toStdString();
            }
        }

        RunResult *result = nullptr;
    };

    // Typed input goes to the terminal line by line; what has not come by then is end of file.
    void startSession(const std::string &input)
    {
        QStringList arguments;
        for (const std::string &argument : programArguments)
            arguments << QString::fromLatin1(argument.c_str());
        m_server.startSession(arguments);
        m_host.lines.clear();
        m_host.pending.clear();
        m_host.ended = true;
        QStringList lines = QString::fromLatin1(input.c_str()).split(u'\n');
        if (lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : std::as_const(lines))
            m_host.type(line);
    }

    QTemporaryDir dir;
    std::optional<uint32_t> m_controlWord, m_commWord; // the debug I/O channel's words, once loaded
    CoreMemory m_memory{core};
    Host m_host;
    TargetIOServer m_server{&m_host, &m_host};
};

} // namespace runtimetest
