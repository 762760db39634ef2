// The address instructions (MOVA, CMPA, ADDA, SUBA) in every operand syntax they have, and the
// syntaxes they lack: the bytes each line assembles to, or the error it gets.
#include "AssemblerTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct AddressFormLine {
    const char *line;
    const char *bytes; // null: the line is refused
};

const AddressFormLine addressFormLines[] = {
    {"MOVA @R5, R6", "06 05"},
    {"MOVA @R5+, R6", "16 05"},
    {"MOVA @PC+, R6", "16 00"},
    {"MOVA &0x12345, R6", "26 01 45 23"},
    {"MOVA 4(R5), R6", "36 05 04 00"},
    {"MOVA R5, &0x12345", "61 05 45 23"},
    {"MOVA R5, 6(R6)", "76 05 06 00"},
    {"MOVA R5, @R6", "76 05 00 00"},
    {"MOVA #0x12345, R6", "86 01 45 23"},
    {"MOVA R5, R6", "c6 05"},
    {"CMPA #0x12345, R6", "96 01 45 23"},
    {"ADDA #0x12345, R6", "a6 01 45 23"},
    {"SUBA #0x12345, R6", "b6 01 45 23"},
    {"CMPA R5, R6", "d6 05"},
    {"ADDA R5, R6", "e6 05"},
    {"SUBA R5, R6", "f6 05"},
    {"MOVA R15, PC", "c0 0f"},
    {"CMPA @R5, R6", nullptr},
    {"ADDA 2(R5), R6", nullptr},
    {"SUBA R5, &0x200", nullptr},
    {"CMPA R5, 2(R6)", nullptr},
    {"MOVA #1, 2(R6)", nullptr},
    {"MOVA @R5, @R6", nullptr},
};

TEST(AssemblerAddressForms, EachSyntaxAssemblesOrIsRefused)
{
    for (const AddressFormLine &c : addressFormLines) {
        AssembledText result = assembleText(std::string("\t.CODE\n\t") + c.line + "\n", true);
        if (c.bytes) {
            EXPECT_EQ(result.messages(), "") << c.line;
            EXPECT_EQ(hexBytes(result.code()), c.bytes) << c.line;
        } else {
            EXPECT_NE(result.messages().find("incompatible addressing modes"), std::string::npos)
                << c.line << ": " << result.messages();
        }
    }
}

} // namespace
