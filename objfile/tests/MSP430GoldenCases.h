// The instruction table of msp430_encodings.txt, parsed once for the encoding tests and
// the LLVM oracle test, and the builder that turns one of its lines into an instruction.
#pragma once

#include "objfile/VobjMSP430Insn.h"

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct MSP430GoldenCase {
    int line = 0;
    uint32_t opcode = 0;
    std::string operand1;
    std::string operand2;
    int32_t address = 0;
    bool optimise = false;
    bool cpux = false;
    std::vector<uint8_t> bytes;
    std::string text;
    std::string llvm; // empty when the line has none
};

// Failing cases name their line in the table instead of dumping the structure.
inline void PrintTo(const MSP430GoldenCase &c, std::ostream *os)
{
    *os << "msp430_encodings.txt line " << c.line;
}

inline std::string msp430Trim(const std::string &s)
{
    const auto begin = s.find_first_not_of(" \t");
    const auto end = s.find_last_not_of(" \t");
    return begin == std::string::npos ? std::string() : s.substr(begin, end - begin + 1);
}

inline std::vector<MSP430GoldenCase> msp430GoldenCases()
{
    std::vector<MSP430GoldenCase> cases;
    std::ifstream in(TARVEX_TEST_DATA "/msp430_encodings.txt");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (msp430Trim(line).empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '|');)
            fields.push_back(msp430Trim(field));
        MSP430GoldenCase c;
        c.line = number;
        std::stringstream head(fields.at(0));
        std::string opcode, address, flags;
        head >> opcode >> c.operand1 >> c.operand2 >> address >> flags;
        c.opcode = uint32_t(std::stoul(opcode, nullptr, 0));
        c.address = int32_t(std::stol(address, nullptr, 0));
        c.optimise = flags.find("opt") != std::string::npos;
        c.cpux = flags.find("cpux") != std::string::npos;
        std::stringstream bytes(fields.at(1));
        for (std::string byte; bytes >> byte;)
            c.bytes.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
        for (size_t i = 0; i < fields.at(2).size(); ++i) {
            if (fields[2].compare(i, 2, "\\t") == 0) {
                c.text += '\t';
                ++i;
            } else {
                c.text += fields[2][i];
            }
        }
        c.llvm = fields.at(3) == "-" ? std::string() : fields[3];
        cases.push_back(c);
    }
    return cases;
}

// "-" none, "name=?" a label not yet placed, "name=address" a placed label outside any
// section, anything else a constant.
inline VobjExpr *msp430GoldenOperand(const std::string &written)
{
    if (written == "-")
        return nullptr;
    const auto equals = written.find('=');
    if (equals == std::string::npos)
        return newConstExpr(std::stoll(written, nullptr, 0));
    auto *marker = new VobjMarker;
    marker->setName(vobjIntern(written.substr(0, equals)));
    const std::string where = written.substr(equals + 1);
    if (where != "?")
        marker->setAddress(int32_t(std::stol(where, nullptr, 0)));
    auto *expr = new VobjMarkerExpr(marker);
    expr->setName(marker->storedName());
    return expr;
}

// The instruction of a line, placed at its address; the CPUX mode stays as the line asks.
inline VobjMSP430Insn *msp430GoldenInsn(const MSP430GoldenCase &c)
{
    auto *insn = new VobjMSP430Insn(c.opcode, msp430GoldenOperand(c.operand1), msp430GoldenOperand(c.operand2),
                                    c.optimise, c.cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430);
    insn->setAddress(c.address);
    return insn;
}
