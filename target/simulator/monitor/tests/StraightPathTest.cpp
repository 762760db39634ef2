// The run loop's straight path (instructions decoded ahead of time) against the ordinary step
// that a traced run takes: random programs, self-modifying code, debugger writes into code,
// breakpoints and errors that stop, on a 16-bit and a 20-bit device. Both runs must leave the
// same registers, memory, cycles, counts and stops.
#include "SimulatorHost.h"

#include "target/TargetBreakpoint.h"
#include "target/simulator/MSP430DeviceLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace {

struct Device {
    const char *name;
    uint32_t code, ramStart, ramEnd;
    uint32_t multiplier; // its base: MPY, then OP2 at +8 and RESLO at +10
};

const Device devices[] = {
    {"MSP430F149", 0x1100, 0x200, 0x9FF, 0x130},
    {"MSP430F5335", 0x8000, 0x1C00, 0x63FF, 0x4C0},
};

// Random instructions, mostly of the forms the straight path decodes, over registers that
// point into RAM; jumps and calls stay inside the program, and some writes land in it.
class ProgramMaker {
public:
    // msp430x: a third of the instructions of the 20-bit set (address instructions, PUSHM and
    // POPM, RRCM..RRUM, CALLA, single-operand forms with an extension word, repetitions).
    ProgramMaker(const Device &device, unsigned seed, bool extended, bool msp430x = false)
        : d(device), random(seed), x(extended), onlyX(msp430x)
    {
    }

    std::vector<uint16_t> make(unsigned count)
    {
        words.clear();
        for (unsigned reg = 4; reg < 16; ++reg)
            put({uint16_t(0x4030 | reg), ramAddress()}); // MOV #ram,Rn
        put({0x4031, uint16_t(d.ramEnd + 1 - 64)}); // MOV #top,SP
        starts.clear();
        for (unsigned i = 0; i < count; ++i) {
            starts.push_back(uint32_t(words.size()));
            instruction();
        }
        // Round again from the reload of the registers: BR #start.
        starts.push_back(uint32_t(words.size()));
        put({0x4030, uint16_t(d.code)});
        // Targets of jumps, calls and code writes, now that every instruction has its place.
        for (const Fixup &f : fixups) {
            const uint32_t target = d.code + 2 * starts[std::min<size_t>(f.target / 4, starts.size() - 1)];
            if (f.kind == Fixup::Jump) {
                const int offset = int(target - (d.code + 2 * f.at + 2)) / 2;
                if (offset >= -512 && offset < 512)
                    words[f.at] = uint16_t((words[f.at] & 0xFC00) | (offset & 0x3FF));
            } else if (f.kind == Fixup::Absolute) {
                words[f.at] = uint16_t(target + (f.target & 2));
            } else {
                words[f.at] = uint16_t(target + (f.target & 2) - (d.code + 2 * f.at));
            }
        }
        return words;
    }

private:
    struct Fixup {
        enum Kind { Jump, Absolute, Symbolic } kind;
        uint32_t at;
        uint32_t target; // an instruction number times 4, bit 1 the half of a code write
    };

    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random); }
    // An instruction to go to (times 4, bit 1 the half of the word a code write takes): mostly a
    // little ahead, so that a run goes through the whole program, sometimes back.
    uint32_t ahead(bool mayGoBack = false)
    {
        const uint32_t current = uint32_t(starts.size()) - 1;
        return 4 * (mayGoBack && pick(16) == 0 ? pick(current + 1) : current + 1 + pick(16));
    }
    uint32_t anywhere(unsigned count) { return 4 * pick(count) + 2 * pick(2); }
    uint16_t ramAddress() { return uint16_t((d.ramStart + 64 + pick((d.ramEnd - d.ramStart - 256) / 2) * 2) & 0xFFFF); }
    void put(std::initializer_list<uint16_t> w) { words.insert(words.end(), w); }
    uint32_t here() const { return uint32_t(words.size()); }

    // A source by As and register with its word, if it has one.
    void operand(unsigned &mode, unsigned &reg, std::vector<uint16_t> &extra, bool destination, uint32_t wordIndex)
    {
        const unsigned roll = pick(20);
        if (destination) {
            if (roll < 12) {
                // Not PC or SP: branches, calls and returns are made on purpose, to
                // instructions of the program; SR now and then.
                mode = 0;
                reg = roll == 0 ? 2 : 4 + pick(12);
                return;
            }
            mode = 1;
        } else {
            mode = pick(4);
        }
        reg = 4 + pick(12);
        const unsigned special = pick(10);
        if (special == 0)
            reg = 0; // symbolic, immediate, @PC
        else if (special == 1)
            reg = 2; // absolute, constants 4 and 8
        else if (special == 2)
            reg = 3; // constants
        else if (special == 3)
            reg = 1;
        if (mode == 1 && reg != 3) {
            if (reg == 0 && pick(8) == 0) {
                fixups.push_back({Fixup::Symbolic, wordIndex, anywhere(300)});
                extra.push_back(0);
            } else if (reg == 0) {
                extra.push_back(uint16_t(ramAddress() - (d.code + 2 * wordIndex)));
            } else if (reg == 2 && pick(8) == 0) {
                fixups.push_back({Fixup::Absolute, wordIndex, anywhere(300)});
                extra.push_back(0);
            } else if (reg == 2) {
                extra.push_back(ramAddress() | uint16_t(pick(8) == 0));
            } else {
                extra.push_back(uint16_t(int(pick(33)) - 16));
            }
        } else if (mode == 3 && reg == 0) {
            extra.push_back(uint16_t(random()));
        }
    }

    unsigned workRegister() { return 4 + pick(12); }
    uint16_t smallOffset() { return uint16_t(2 * (int(pick(17)) - 8) + (pick(16) == 0)); }

    void extendedInstruction()
    {
        const uint32_t at = here();
        const unsigned kind = pick(100);
        if (kind < 30) {
            // MOVA, CMPA, ADDA and SUBA in each of their forms (rows 4 and 5 are RRCM..RRUM).
            static constexpr unsigned rows[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
            const unsigned row = rows[pick(std::size(rows))];
            const unsigned s = workRegister(), t = workRegister();
            switch (row) {
            case 2: put({uint16_t(0x0020 | t), ramAddress()}); break; // MOVA &abs20,Rt
            case 3: put({uint16_t(s << 8 | 0x0030 | t), smallOffset()}); break; // MOVA x(Rs),Rt
            case 6: put({uint16_t(s << 8 | 0x0060), ramAddress()}); break; // MOVA Rs,&abs20
            case 7: put({uint16_t(s << 8 | 0x0070 | t), smallOffset()}); break; // MOVA Rs,x(Rt)
            case 8: case 9: case 10: case 11: // #imm20
                put({uint16_t((pick(4) == 0 ? pick(16) : 0) << 8 | row << 4 | t), uint16_t(random())});
                break;
            default: put({uint16_t(s << 8 | row << 4 | t)}); break;
            }
        } else if (kind < 40) {
            // RRCM, RRAM, RLAM, RRUM, address or word, 1-4 positions.
            put({uint16_t(pick(4) << 10 | pick(4) << 8 | 0x0040 | pick(2) << 4 | workRegister())});
        } else if (kind < 55) {
            // PUSHM or POPM, address or word, of 1-4 registers all within R4-R15.
            const unsigned n = 1 + pick(4);
            const unsigned field = n + 3 + pick(14 - 2 * n);
            put({uint16_t(0x1400 | pick(4) << 8 | (n - 1) << 4 | field)});
        } else if (kind < 60) {
            // CALLA #instruction (it never returns, as CALL above).
            put({0x13B0, 0});
            fixups.push_back({Fixup::Absolute, at + 1, ahead()});
        } else if (kind < 63) {
            // RETI and CALLA on its other forms, whose targets come from the registers or memory.
            put({pick(2) ? uint16_t(0x1300) : uint16_t(0x1340 | pick(4) << 4 | workRegister())});
            if ((words.back() & 0x30) == 0x10)
                put({smallOffset()});
        } else if (kind < 80) {
            // A double-operand instruction after an extension word, run once, into a register,
            // in every size, then a jump on its flags (to the next instruction, or the one after).
            std::vector<uint16_t> extra;
            unsigned as = 0, s = 0;
            operand(as, s, extra, false, at + 2);
            const uint16_t high = as != 0 && pick(8) == 0 ? uint16_t(pick(16) << 7) : 0;
            put({uint16_t(0x1800 | pick(2) << 6 | high),
                 uint16_t((4 + pick(12)) << 12 | s << 8 | pick(2) << 6 | as << 4 | workRegister())});
            words.insert(words.end(), extra.begin(), extra.end());
            put({uint16_t(0x2000 | pick(8) << 10 | pick(2))});
        } else {
            // A single-operand instruction after an extension word: RRCX, SWPBX, RRAX, SXTX,
            // PUSHX in every size, repeated on a register, with high address bits now and then.
            std::vector<uint16_t> extra;
            unsigned as = 0, reg = 0;
            operand(as, reg, extra, false, at + 2);
            if (as == 0 && reg < 2)
                reg = 5;
            const uint16_t high = pick(8) == 0 ? uint16_t(pick(16)) : 0;
            const uint16_t repeat = as == 0 ? uint16_t(pick(0x20) << 7 | pick(0x10)) : high;
            put({uint16_t(0x1800 | pick(2) << 6 | repeat), uint16_t(0x1000 | pick(5) << 7 | pick(2) << 6 | as << 4 | reg)});
            words.insert(words.end(), extra.begin(), extra.end());
        }
    }

    void instruction()
    {
        if (onlyX && pick(3) == 0) {
            extendedInstruction();
            return;
        }
        const unsigned kind = pick(100);
        const uint32_t at = here();
        if (kind < 55) {
            // Double-operand, now and then with an extension word on a 20-bit core.
            const bool extension = x && pick(10) == 0;
            const uint32_t first = at + (extension ? 1 : 0);
            std::vector<uint16_t> extra;
            unsigned as = 0, s = 0, ad = 0, dreg = 0;
            operand(as, s, extra, false, first + 1);
            operand(ad, dreg, extra, true, first + 1 + uint32_t(extra.size()));
            // Few writes to SR, so that few programs put the CPU to sleep.
            if (ad == 0 && dreg == 2 && pick(4) != 0)
                dreg = 5;
            const unsigned op = 4 + pick(12);
            const uint16_t word = uint16_t(op << 12 | s << 8 | ad << 7 | (pick(3) == 0) << 6 | as << 4 | dreg);
            if (extension)
                words.push_back(uint16_t(0x1800 | pick(2) << 6 | (as == 0 && ad == 0 ? pick(0x20) << 7 | pick(0x10) : 0)));
            words.push_back(word);
            words.insert(words.end(), extra.begin(), extra.end());
        } else if (kind < 73) {
            // A jump, to an instruction of the program.
            // A conditional one may go back (and loop while its flags hold).
            const unsigned condition = pick(8);
            fixups.push_back({Fixup::Jump, at, ahead(condition != 7)});
            put({uint16_t(0x2000 | condition << 10)});
        } else if (kind < 80) {
            // PUSH, register or immediate or constant.
            const unsigned roll = pick(3);
            if (roll == 0)
                put({uint16_t(0x1200 | pick(2) << 6 | (4 + pick(12)))});
            else if (roll == 1)
                put({uint16_t(0x1230 | pick(2) << 6), uint16_t(random())});
            else
                put({uint16_t(0x1200 | pick(2) << 6 | pick(4) << 4 | 3)});
        } else if (kind < 84) {
            // CALL #instruction (it never returns: the stack grows until the round starts again).
            put({0x12B0, 0});
            fixups.push_back({Fixup::Absolute, at + 1, ahead()});
        } else if (kind < 87) {
            // BR #instruction, or PUSH #instruction and RET.
            const bool ret = pick(2) == 0;
            put(ret ? std::initializer_list<uint16_t>{0x1230, 0, 0x4130} : std::initializer_list<uint16_t>{0x4030, 0});
            fixups.push_back({Fixup::Absolute, at + 1, ahead()});
        } else if (kind < 90) {
            put({uint16_t(0x4130 | (4 + pick(12)))}); // POP Rn
        } else if (kind < 96) {
            // RRC, SWPB, RRA, SXT (and the byte forms, some undefined) on any operand.
            std::vector<uint16_t> extra;
            unsigned as = 0, reg = 0;
            operand(as, reg, extra, false, at + 1);
            if (as == 0 && reg < 2)
                reg = 5; // not a shift of PC or SP
            put({uint16_t(0x1000 | pick(4) << 7 | pick(2) << 6 | as << 4 | reg)});
            words.insert(words.end(), extra.begin(), extra.end());
        } else if (kind < 99) {
            // Registers back into RAM.
            put({uint16_t(0x4030 | (4 + pick(12))), ramAddress()});
        } else {
            put({uint16_t(random())}); // anything
        }
    }

    const Device &d;
    std::mt19937 random;
    bool x;
    bool onlyX;
    std::vector<uint16_t> words;
    std::vector<uint32_t> starts;
    std::vector<Fixup> fixups;
};

struct Outcome {
    uint32_t registers[16];
    uint32_t changed;
    uint64_t cycles;
    uint32_t instructions;
    std::vector<uint8_t> memory;
    std::vector<uint32_t> counts; // address, count pairs
    std::vector<std::string> stops;
};

class StraightPath : public ::testing::TestWithParam<Device> {
protected:
    void TearDown() override { MSP430DeviceLibrary::release(); }

    // Connects a simulator of the device with the program loaded and the given run.
    // Between runs (after the one numbered) the debugger may write too (between).
    Outcome run(const std::vector<uint16_t> &program, bool traced, bool breakpoints, bool errorsStop, int rounds,
                int runs = 400, const std::function<void(MSP430Monitor &, int)> &between = {})
    {
        SimulatorHost host;
        host.byName[QStringLiteral("Target")] = QString::fromLatin1(GetParam().name);
        // A trace of one entry keeps the traced run cheap.
        host.properties[QStringLiteral("traceBufferSize")] = QStringLiteral("0");
        MSP430Monitor monitor(&host);
        monitor.connect(QString(), false);
        bool finished = false;
        host.onEvents = [&] {
            if (host.eventCalls >= rounds) {
                finished = true;
                monitor.stop();
            }
        };
        monitor.pokeUint16Array(GetParam().code, uint32_t(program.size()), program.data());
        const uint16_t vector = uint16_t(GetParam().code);
        monitor.pokeUint16Array(0xFFFE, 1, &vector);
        monitor.reset(true, false);
        monitor.setTraceEnabled(traced);
        std::vector<std::unique_ptr<TargetBreakpoint>> conditions;
        if (breakpoints)
            for (uint32_t i = 0; i < 6; ++i) {
                conditions.push_back(std::make_unique<TargetBreakpoint>(GetParam().code + 40 + 52 * i));
                monitor.setBreakpoint(conditions.back().get());
            }
        if (errorsStop)
            for (int errorClass : {1, 2, 6, 7})
                monitor.setStopOnError(monitor.errorClassName(errorClass), true);

        Outcome outcome{};
        for (int go = 0; go < runs && !finished && !monitor.hasHalted(); ++go) {
            if (between && go > 0)
                between(monitor, go - 1);
            monitor.go();
            uint32_t address = 0;
            const QString reason = monitor.lastStopReason(address);
            outcome.stops.push_back(std::to_string(monitor.registerInterface()->pc()) + " " + reason.toStdString() + " " +
                                    std::to_string(address) + " " + std::to_string(monitor.cycleCount()));
            // The debugger writes into code now and then: the next run must see it.
            if (go % 3 == 2) {
                const uint16_t nop = 0x4303;
                monitor.pokeUint16Array(GetParam().code + 2 * (40 + 7 * uint32_t(go)), 1, &nop);
            }
        }
        for (int r = 0; r < 16; ++r)
            outcome.registers[r] = monitor.registerInterface()->get(r);
        outcome.changed = static_cast<MSP430Registers *>(monitor.registerInterface())->changedMask();
        outcome.cycles = monitor.cycleCount();
        outcome.instructions = monitor.instructionCount();
        const uint8_t *bytes = monitor.image()->bytes();
        outcome.memory.assign(bytes, bytes + MSP430MemoryImage::size);
        uint32_t address = 0, count = 0, zero = 0;
        monitor.rewindExecutionCounts();
        while (monitor.nextExecutionCount(address, count, zero)) {
            outcome.counts.push_back(address);
            outcome.counts.push_back(count);
        }
        monitor.disconnect();
        return outcome;
    }

    void compare(const Outcome &a, const Outcome &b)
    {
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(a.registers[r], b.registers[r]) << "R" << r;
        EXPECT_EQ(a.changed, b.changed);
        EXPECT_EQ(a.cycles, b.cycles);
        EXPECT_EQ(a.instructions, b.instructions);
        EXPECT_EQ(a.stops, b.stops);
        EXPECT_EQ(a.counts, b.counts);
        size_t differ = 0;
        while (differ < a.memory.size() && a.memory[differ] == b.memory[differ])
            ++differ;
        EXPECT_EQ(differ, a.memory.size()) << "memory differs at 0x" << std::hex << differ;
    }
};

TEST_P(StraightPath, RunsAsTheOrdinaryStepDoes)
{
    const bool extended = std::string(GetParam().name) == "MSP430F5335";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint16_t> program = ProgramMaker(GetParam(), seed, extended).make(300);
        const bool breakpoints = seed % 4 == 1, errorsStop = seed % 4 == 2;
        const Outcome straight = run(program, false, breakpoints, errorsStop, 8);
        const Outcome ordinary = run(program, true, breakpoints, errorsStop, 8);
        compare(straight, ordinary);
        if (HasFailure())
            return;
    }
}

TEST_P(StraightPath, RunsTheMSP430XInstructionsAsTheOrdinaryStepDoes)
{
    if (std::string(GetParam().name) != "MSP430F5335")
        GTEST_SKIP() << "a 16-bit core";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint16_t> program = ProgramMaker(GetParam(), seed, true, true).make(300);
        const bool breakpoints = seed % 4 == 1, errorsStop = seed % 4 == 2;
        const Outcome straight = run(program, false, breakpoints, errorsStop, 8);
        const Outcome ordinary = run(program, true, breakpoints, errorsStop, 8);
        compare(straight, ordinary);
        if (HasFailure())
            return;
    }
}

// Execution counts read, cleared and reset between runs (the chained rounds hold counts of their
// own until someone reads or changes the table): each reading as the ordinary step's.
TEST_P(StraightPath, ExecutionCountsReadBetweenRunsAreTheOrdinaryStepsCounts)
{
    const bool extended = std::string(GetParam().name) == "MSP430F5335";
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint16_t> program = ProgramMaker(GetParam(), seed, extended).make(300);
        const auto readings = [&](bool traced) {
            std::vector<uint32_t> seen;
            const auto between = [&](MSP430Monitor &monitor, int go) {
                if (go % 4 == 0) {
                    uint32_t address = 0, count = 0, zero = 0;
                    monitor.rewindExecutionCounts();
                    // Half a reading, then another whole one: the cursor's place stays.
                    for (int i = 0; i < 10 && monitor.nextExecutionCount(address, count, zero); ++i)
                        seen.insert(seen.end(), {address, count});
                    monitor.rewindExecutionCounts();
                    while (monitor.nextExecutionCount(address, count, zero))
                        seen.insert(seen.end(), {address, count});
                    seen.push_back(0xFFFFFFFF);
                } else if (go % 4 == 1) {
                    monitor.clearExecutionCounts();
                } else if (go == 6) {
                    monitor.reset(false, false);
                }
            };
            const Outcome outcome = run(program, traced, false, seed % 2 == 0, 2, 12, between);
            seen.insert(seen.end(), outcome.counts.begin(), outcome.counts.end());
            return std::make_pair(seen, outcome);
        };
        const auto straight = readings(false), ordinary = readings(true);
        EXPECT_EQ(straight.first, ordinary.first);
        EXPECT_GT(straight.first.size(), 20u);
        compare(straight.second, ordinary.second);
        if (HasFailure())
            return;
    }
}

// Memory operands of chained rounds in a loop, each where the round of plain memory must give way
// to the ordinary one or take care of its own: a source and a destination in the multiplier, a
// source in it with a destination in RAM, an autoincrement whose destination indexes from the
// stepped register, a write into the next instruction's immediate, an unaligned word, a call and
// its return, a push and a pop; after the loop, pushes with SP in the multiplier and at an odd
// address. The straight run and the traced one must agree in everything.
TEST_P(StraightPath, MemoryOperandsOutsidePlainMemoryRunAsTheOrdinaryStepRunsThem)
{
    const uint16_t c = uint16_t(GetParam().code), ram = uint16_t(GetParam().ramStart + 0x40);
    const uint16_t mpy = uint16_t(GetParam().multiplier), op2 = uint16_t(mpy + 8), reslo = uint16_t(mpy + 10);
    const uint16_t sub = uint16_t(c + 0x80);
    std::vector<uint16_t> program = {
        0x4031, uint16_t(GetParam().ramEnd + 1), // MOV #top,SP
        0x4034, ram,                             // MOV #ram,R4
        0x4035, 0x0032,                          // MOV #50,R5
        0x4036, 0x0000,                          // MOV #(the immediate of ADD #5,R7),R6: below
        // c+16, the loop:
        0x4492, 0x0002, mpy,   // MOV 2(R4),&MPY
        0x4582, op2,           // MOV R5,&OP2
        0x5294, reslo, 0x0000, // ADD &RESLO,0(R4)
        0x44B4, 0x0002,        // MOV @R4+,2(R4)
        0x5396, 0x0000,        // ADD #1,0(R6)
        0x5037, 0x0005,        // ADD #5,R7 (its immediate grows by one a round)
        0x4468,                // MOV.B @R4,R8
        0x93D4, 0xFFFF,        // CMP.B #1,-1(R4)
        0x4419, 0x0001,        // MOV 1(R4),R9: an unaligned word
        0x12B0, sub,           // CALL #sub
        0x1205, 0x413B,        // PUSH R5; POP R11
        0x8315,                // DEC R5
        0x0000,                // JNZ the loop: below
        0x4031, uint16_t(mpy + 4), 0x1206,   // MOV #MPY+4,SP; PUSH R6
        0x4031, uint16_t(ram + 0x81), 0x1206, // MOV #odd,SP; PUSH R6
        0x3FFF,                // JMP $
    };
    program[7] = uint16_t(c + 2 * 21); // the immediate of ADD #5,R7
    ASSERT_EQ(program[20], 0x5037);
    const int jnz = int(program.size()) - 8;
    program[size_t(jnz)] = uint16_t(0x2000 | ((8 - jnz - 1) & 0x3FF));
    program.resize(0x40, 0x4303);
    program.insert(program.end(), {0x550A, 0x4130}); // sub: ADD R5,R10; RET
    for (const bool errorsStop : {false, true}) {
        SCOPED_TRACE(errorsStop ? "errors stop" : "errors go on");
        const Outcome straight = run(program, false, false, errorsStop, 2, 200);
        const Outcome ordinary = run(program, true, false, errorsStop, 2, 200);
        compare(straight, ordinary);
        EXPECT_EQ(straight.registers[5], 0u);
        EXPECT_EQ(straight.registers[11], 1u); // the last round's R5
        EXPECT_EQ(straight.registers[7], 50u * 6 + 50 * 49 / 2); // the first round adds 6
    }
}

// Instructions that end at the top of a 16-bit core's addresses, where the PC after them wraps to
// 0: the program writes MOV #imm,R5 over 0xFFFC (its immediate the reset vector) and branches
// there, then runs on from 0 through the peripherals and back to its start.
TEST_P(StraightPath, AnInstructionAtTheTopOfTheAddressesWrapsThePcAsTheOrdinaryStepDoes)
{
    if (std::string(GetParam().name) != "MSP430F149")
        GTEST_SKIP() << "code at the top of a 16-bit core's addresses";
    const std::vector<uint16_t> program = {
        0x5315,                 // INC R5
        0x40B2, 0x4035, 0xFFFC, // MOV #0x4035,&0xFFFC (MOV #imm,R5)
        0x4030, 0xFFFC,         // BR #0xFFFC
    };
    for (const bool errorsStop : {false, true}) {
        SCOPED_TRACE(errorsStop ? "errors stop" : "errors go on");
        const Outcome straight = run(program, false, false, errorsStop, 3, 50);
        const Outcome ordinary = run(program, true, false, errorsStop, 3, 50);
        compare(straight, ordinary);
    }
}

// The registers an instruction writes are marked changed as the ordinary step marks them,
// after the marks were cleared in the register set between runs of code decoded before.
TEST_P(StraightPath, ChangedRegistersAreMarkedAfterTheMarksAreCleared)
{
    const bool extended = std::string(GetParam().name) == "MSP430F5335";
    const auto clear = [](MSP430Monitor &monitor, int) {
        static_cast<MSP430Registers *>(monitor.registerInterface())->setChangedMask(0);
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<uint16_t> program = ProgramMaker(GetParam(), seed, extended).make(300);
        const Outcome straight = run(program, false, seed % 2 == 1, seed % 2 == 0, 8, 400, clear);
        const Outcome ordinary = run(program, true, seed % 2 == 1, seed % 2 == 0, 8, 400, clear);
        compare(straight, ordinary);
        if (HasFailure())
            return;
    }
}

// A loop that adds one to the immediate of the instruction it runs next, then turns that
// instruction into the breakpoint word: each run of it sees what is in memory.
TEST_P(StraightPath, SelfModifyingCodeRunsWhatIsInMemory)
{
    const uint16_t c = uint16_t(GetParam().code);
    const std::vector<uint16_t> program = {
        0x4036, 0x0000, // c+0: MOV #0,R6
        0x4037, 0x0003, // c+4: MOV #3,R7
        0x5036, 0x0001, // c+8: ADD #1,R6
        0x5392, uint16_t(c + 10), // c+12: ADD #1,&c+10 (the immediate above)
        0x8317, // c+16: DEC R7
        0x23FA, // c+18: JNZ c+8
        0x40B2, 0x4343, uint16_t(c + 8), // c+20: MOV #0x4343,&c+8
        0x3FF6, // c+26: JMP c+8
    };
    const Outcome straight = run(program, false, false, false, 4, 1);
    const Outcome ordinary = run(program, true, false, false, 4, 1);
    compare(straight, ordinary);
    EXPECT_EQ(straight.registers[6], 6u); // 1 + 2 + 3
    EXPECT_EQ(straight.registers[0], c + 8u);
}

// Code written while the program runs, where the straight path keeps what it decoded: a byte of
// an instruction word, an instruction overwriting itself, the word after an extension word, and
// the debugger's write of that word between two runs. Each must run what memory holds then.
struct CodeWrite {
    const char *name;
    bool msp430x;
    std::vector<uint16_t> (*program)(uint16_t c);
    unsigned reg;
    uint32_t expected; // in reg at the end
    int runs;
    // The debugger's write after the first run: a word at c + offset (none for 0).
    uint32_t debuggerOffset;
    uint16_t debuggerWord;
};

const CodeWrite codeWrites[] = {
    // ADD R8,R6 turned into ADD R8,R9 by a byte write of its low byte: R6 and R9 one each.
    {"byte of an instruction word", false,
     [](uint16_t c) {
         return std::vector<uint16_t>{0x4036, 0x0000, 0x4039, 0x0000, 0x4318, 0x4327, // R6=0 R9=0 R8=1 R7=2
                                      0x5806,                                            // c+12: ADD R8,R6
                                      0x40F2, 0x0009, uint16_t(c + 12),                  // MOV.B #9,&c+12
                                      0x8317, 0x23FA,                                    // DEC R7; JNZ c+12
                                      0x3FFF};
     },
     9, 1, 1, 0, 0},
    // MOV R9,&L at L writes JMP $ over itself, whose next run loops there.
    {"instruction overwriting itself", false,
     [](uint16_t c) {
         return std::vector<uint16_t>{0x4039, 0x3FFF,           // MOV #0x3FFF,R9
                                      0x4982, uint16_t(c + 4), // c+4: MOV R9,&c+4
                                      0x3FFD};                 // JMP c+4
     },
     0, 4, 1, 0, 0},
    // ADDX.A R8,R6 once, then SUBX.A R8,R6 twice: its instruction word rewritten by a MOV.
    {"word after an extension word", true,
     [](uint16_t c) {
         return std::vector<uint16_t>{0x4036, 0x0000, 0x4318, 0x4037, 0x0003, // R6=0 R8=1 R7=3
                                      0x1800, 0x5846,                         // c+10: ADDX.A R8,R6
                                      0x40B2, 0x8846, uint16_t(c + 12),       // MOV #SUBX.A R8,R6,&c+12
                                      0x8317, 0x23F9,                         // DEC R7; JNZ c+10
                                      0x3FFF};
     },
     6, 0xFFFFF, 1, 0, 0},
    // ADDX.A R8,R6 five times to the breakpoint word, where the first run stops; the debugger
    // makes it SUBX.A, and the second run takes R6 back to 0 (10 had the old word run again).
    {"debugger's write after an extension word", true,
     [](uint16_t) {
         return std::vector<uint16_t>{0x4306, 0x4318, 0x4037, 0x0005, // CLR R6, R8=1, R7=5
                                      0x1800, 0x5846,                 // c+8: ADDX.A R8,R6
                                      0x8317, 0x23FC,                 // DEC R7; JNZ c+8
                                      0x4343,                         // the breakpoint word
                                      0x4037, 0x0005, 0x3FF8};        // R7=5; JMP c+8
     },
     6, 0, 2, 10, 0x8846},
};

TEST_P(StraightPath, CodeWrittenWhileRunningIsRunAsWritten)
{
    const bool extended = std::string(GetParam().name) == "MSP430F5335";
    for (const CodeWrite &c : codeWrites) {
        if (c.msp430x && !extended)
            continue;
        SCOPED_TRACE(c.name);
        const std::vector<uint16_t> program = c.program(uint16_t(GetParam().code));
        const auto between = [&](MSP430Monitor &monitor, int go) {
            if (go == 0 && c.debuggerOffset) {
                const uint8_t bytes[2] = {uint8_t(c.debuggerWord), uint8_t(c.debuggerWord >> 8)};
                monitor.writeBytes(GetParam().code + c.debuggerOffset, 2, bytes);
            }
        };
        const Outcome straight = run(program, false, false, false, 1, c.runs, between);
        const Outcome ordinary = run(program, true, false, false, 1, c.runs, between);
        compare(straight, ordinary);
        EXPECT_EQ(straight.registers[c.reg], c.reg == 0 ? GetParam().code + c.expected : c.expected);
    }
}

// The flags of the MSP430X double-operand instructions on a register, from a register, a
// constant or an immediate, in the three sizes, where they turn: values at the sign and carry
// boundaries of each size, with the carry in and V set before. Each case stores SR and the
// destination register after it; the straight path must leave what the ordinary step leaves, and
// both what the arithmetic of the operands' signed and unsigned values gives.
struct FlagCase {
    unsigned op; // bits 15-12
    unsigned size; // 0 byte, 1 word, 2 address word
    unsigned source; // 0 register, 1 constant, 2 immediate
    uint32_t src, dst; // 20-bit values as the registers hold them; a constant's own value
    uint32_t sr; // flag bits only
};

// The constant generators: value, register, As.
struct ConstantForm {
    uint32_t value;
    unsigned reg, as;
};
const ConstantForm constantForms[] = {{0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {0xFFFFF, 3, 3}, {4, 2, 2}, {8, 2, 3}};

// What the instruction leaves: the destination register and SR.
std::pair<uint32_t, uint32_t> expectedFlags(const FlagCase &c)
{
    const uint32_t mask = c.size == 0 ? 0xFF : c.size == 1 ? 0xFFFF : 0xFFFFF;
    const uint32_t sign = (mask >> 1) + 1;
    const uint32_t s = c.src & mask, d = c.dst & mask, carry = c.sr & 1;
    auto signedValue = [&](uint32_t v) { return int64_t(v & sign ? int64_t(v) - int64_t(mask) - 1 : int64_t(v)); };
    uint64_t wide = 0;
    int64_t exact = 0;
    bool arithmetic = false, logic = false;
    switch (c.op) {
    case 4: wide = s; break;
    case 5: case 6:
        wide = uint64_t(d) + s + (c.op == 6 ? carry : 0);
        exact = signedValue(d) + signedValue(s) + (c.op == 6 ? carry : 0);
        arithmetic = true;
        break;
    case 7: case 8: case 9:
        wide = uint64_t(d) + (~s & mask) + (c.op == 7 ? carry : 1);
        exact = signedValue(d) - signedValue(s) - (c.op == 7 ? 1 - int64_t(carry) : 0);
        arithmetic = true;
        break;
    case 11: case 15: wide = d & s; logic = true; break;
    case 12: wide = d & ~s & mask; break;
    case 13: wide = d | s; break;
    case 14: wide = d ^ s; logic = true; break;
    }
    const uint32_t result = uint32_t(wide) & mask;
    uint32_t sr = c.sr;
    if (arithmetic || logic) {
        sr &= ~0x107u;
        sr |= (result & sign) ? 4 : 0;
        sr |= result == 0 ? 2 : 0;
        if (arithmetic) {
            sr |= wide > mask ? 1 : 0;
            sr |= exact < -int64_t(sign) || exact >= int64_t(sign) ? 0x100 : 0;
        } else {
            sr |= result != 0 ? 1 : 0;
            sr |= c.op == 14 && (s & sign) && (d & sign) ? 0x100 : 0;
        }
    }
    const bool writes = c.op != 9 && c.op != 11;
    return {writes ? result : c.dst, sr};
}

TEST_P(StraightPath, ExtendedRegisterFormsSetTheFlagsOfTheOrdinaryStep)
{
    if (std::string(GetParam().name) != "MSP430F5335")
        GTEST_SKIP() << "a 16-bit core";
    std::vector<FlagCase> cases;
    for (unsigned op : {4u, 5u, 6u, 7u, 8u, 9u, 11u, 12u, 13u, 14u, 15u})
        for (unsigned size = 0; size < 3; ++size) {
            const uint32_t mask = size == 0 ? 0xFF : size == 1 ? 0xFFFF : 0xFFFFF;
            const uint32_t sign = (mask >> 1) + 1;
            // Boundary values with bits above the size set in some, which the size must ignore.
            const uint32_t values[] = {0, 1, sign - 1, sign, sign + 1, mask - 1, mask, 0xA5000 | (sign - 1), 0x5A000 | sign};
            for (uint32_t sr : {0x000u, 0x101u, 0x106u})
                for (uint32_t dst : values) {
                    for (uint32_t src : values) {
                        cases.push_back({op, size, 0, src, dst, sr});
                        cases.push_back({op, size, 2, src, dst, sr});
                    }
                    for (const ConstantForm &k : constantForms)
                        cases.push_back({op, size, 1, k.value, dst, sr});
                }
        }

    const uint32_t ram = GetParam().ramStart;
    constexpr size_t perProgram = 700; // 8 bytes of RAM and at most 34 bytes of code each
    for (size_t first = 0; first < cases.size(); first += perProgram) {
        const size_t end = std::min(cases.size(), first + perProgram);
        std::vector<uint16_t> program;
        auto movxa = [&](uint32_t value, unsigned reg) { // MOVX.A #value,Rn
            program.insert(program.end(), {uint16_t(0x1800 | (value >> 16 & 0xF) << 7), uint16_t(0x4070 | reg), uint16_t(value)});
        };
        for (size_t i = first; i < end; ++i) {
            const FlagCase &c = cases[i];
            const uint32_t at = ram + 8 * uint32_t(i - first);
            movxa(c.dst, 6);
            if (c.source == 0)
                movxa(c.src, 5);
            program.insert(program.end(), {0x4032, uint16_t(c.sr)}); // MOV #sr,SR
            const uint16_t al = c.size == 2 ? 0 : 0x40, bw = c.size == 1 ? 0 : 0x40;
            const uint16_t op = uint16_t(c.op << 12 | bw | 6);
            if (c.source == 0) {
                program.insert(program.end(), {uint16_t(0x1800 | al), uint16_t(op | 5 << 8)});
            } else if (c.source == 2) {
                program.insert(program.end(), {uint16_t(0x1800 | al | (c.src >> 16 & 0xF) << 7), uint16_t(op | 0x0030), uint16_t(c.src)});
            } else {
                const ConstantForm *k = std::find_if(std::begin(constantForms), std::end(constantForms),
                                                     [&](const ConstantForm &f) { return f.value == c.src; });
                program.insert(program.end(), {uint16_t(0x1800 | al), uint16_t(op | k->reg << 8 | k->as << 4)});
            }
            program.insert(program.end(), {0x4282, uint16_t(at)}); // MOV SR,&at
            program.insert(program.end(), {0x1800, 0x46C2, uint16_t(at + 2)}); // MOVX.A R6,&at+2
        }
        program.push_back(0x4343); // the breakpoint word ends the run
        ASSERT_LT(GetParam().code + 2 * program.size(), 0xFF80u);

        const Outcome straight = run(program, false, false, false, 1000, 1);
        const Outcome ordinary = run(program, true, false, false, 1000, 1);
        compare(straight, ordinary);
        for (size_t i = first; i < end; ++i) {
            const FlagCase &c = cases[i];
            const uint8_t *m = straight.memory.data() + ram + 8 * (i - first);
            const uint32_t sr = m[0] | uint32_t(m[1]) << 8;
            const uint32_t result = m[2] | uint32_t(m[3]) << 8 | uint32_t(m[4] & 0xF) << 16;
            const auto [wantResult, wantSr] = expectedFlags(c);
            EXPECT_EQ(result, wantResult) << "op " << c.op << " size " << c.size << " source " << c.source << std::hex
                                          << " src 0x" << c.src << " dst 0x" << c.dst << " sr 0x" << c.sr;
            EXPECT_EQ(sr, wantSr) << "op " << c.op << " size " << c.size << " source " << c.source << std::hex << " src 0x"
                                  << c.src << " dst 0x" << c.dst << " sr 0x" << c.sr;
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, StraightPath, ::testing::ValuesIn(devices),
                         [](const ::testing::TestParamInfo<Device> &info) { return std::string(info.param.name); });

} // namespace
