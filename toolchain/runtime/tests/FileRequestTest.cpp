// The file entry points of the C library post the debug I/O requests with the argument blocks
// the host reads, map handles to FILE pointers and back, and pass the host's answers on.
#include "RuntimeTestSupport.h"

namespace {

using runtimetest::Request;
using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const char *const Program = R"(
#include "runtime.inc"
        .PUBLIC _main, path, mode, text, format, results
        .CONST
path:   .DB     "out.txt", 0
mode:   .DB     "w", 0
text:   .DB     "text", 0
format: .DB     "%d", 0
        .BSS
results: .DS.W  8
        .CODE
_main:  MOV.W   #path, R15
        MOV.W   #mode, R14
        RTCALL  #_fopen                 ; the host answers handle 3
        MOV.W   R15, R10                ; FILE pointer 4
        MOV.W   R15, &results
        MOV.W   #text, R15
        MOV.W   R10, R14
        RTCALL  #_fputs
        MOV.W   #'x', R15
        MOV.W   R10, R14
        RTCALL  #_fputc
        PUSH.W  #5
        MOV.W   R10, R15
        MOV.W   #format, R14
        RTCALL  #_fprintf
        ADD.W   #2, SP
        MOV.W   #text, R15
        MOV.W   #1, R14
        MOV.W   #4, R13
        MOV.W   R10, R12
        RTCALL  #_fwrite
        MOV.W   R15, &results+2
        MOV.W   R10, R15
        MOV.W   #0x2345, R13
        MOV.W   #0x0001, R14
        MOV.W   #2, R12
        RTCALL  #_fseek
        MOV.W   R10, R15
        RTCALL  #_ftell                 ; the host answers -1
        MOV.W   R14, &results+4
        MOV.W   R15, &results+6
        MOV.W   R10, R15
        RTCALL  #_fclose
        MOV.W   #path, R15
        MOV.W   #mode, R14
        RTCALL  #_fopen                 ; now the host answers -1
        MOV.W   R15, &results+8
        MOV.W   #text, R15
        MOV.W   &_stderr, R14
        RTCALL  #_fputs                 ; to the terminal
        CLR.W   R15
        RET
)";

TEST(FileRequests, BlocksHandlesAndAnswers)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(Program)) << program.errors;
    program.answers = {{6, 3}, {34, 4}, {36, -1}, {8, 0}};
    const auto result = program.run();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.output, "text");
    const uint32_t results = program.symbol("results");
    EXPECT_EQ(program.peek(results, 2), 4u) << "handle 3 is FILE pointer 4";
    EXPECT_EQ(program.peek(results + 2, 2), 4u) << "fwrite answers the host's count";
    EXPECT_EQ(program.peek(results + 4, 4), 0xFFFFFFFFu) << "a failed ftell is -1L";
    EXPECT_EQ(program.peek(results + 8, 2), 4u) << "the canned answer opened again";

    const uint16_t path = uint16_t(program.symbol("path")), mode = uint16_t(program.symbol("mode"));
    const uint16_t text = uint16_t(program.symbol("text")), format = uint16_t(program.symbol("format"));
    std::vector<Request> files;
    for (const Request &r : program.requests)
        if (r.code != 46 && r.code != 84) // all but the exit and the start-up's argument vector
            files.push_back(r);
    ASSERT_EQ(files.size(), 10u);
    auto block = [&](size_t i, size_t n) { return std::vector<uint16_t>(files[i].block.begin(), files[i].block.begin() + long(n)); };
    EXPECT_EQ(files[0].code, 6);
    EXPECT_EQ(block(0, 2), (std::vector<uint16_t>{path, mode}));
    EXPECT_EQ(files[1].code, 20);
    EXPECT_EQ(block(1, 2), (std::vector<uint16_t>{text, 3}));
    EXPECT_EQ(files[2].code, 19);
    EXPECT_EQ(block(2, 2), (std::vector<uint16_t>{'x', 3}));
    EXPECT_EQ(files[3].code, 57);
    EXPECT_EQ(block(3, 2), (std::vector<uint16_t>{3, format}));
    // The block lies just below fprintf's return address, and the values just above it.
    EXPECT_EQ(files[3].block[2], files[3].comm + 6 + 2) << "the va_list points at the first value";
    EXPECT_EQ(files[4].code, 34);
    EXPECT_EQ(block(4, 4), (std::vector<uint16_t>{text, 1, 4, 3}));
    EXPECT_EQ(files[5].code, 35);
    EXPECT_EQ(block(5, 4), (std::vector<uint16_t>{3, 0x2345, 0x0001, 2}));
    EXPECT_EQ(files[6].code, 36);
    EXPECT_EQ(files[6].block[0], 3);
    EXPECT_EQ(files[7].code, 8);
    EXPECT_EQ(files[7].comm, 3);
    EXPECT_EQ(files[8].code, 6);
    EXPECT_EQ(files[9].code, 20);
    EXPECT_EQ(block(9, 2), (std::vector<uint16_t>{text, 2}));
}

TEST(FileRequests, FailedOpenIsTheNullPointer)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
path:   .DB     "missing", 0
        .CODE
_main:  MOV.W   #path, R15
        MOV.W   #path, R14
        RTCALL  #_fopen
        RET
)")) << program.errors;
    const auto result = program.run(); // no canned answer: the host answers -1
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
}

TEST(FileRequests, SingleDoubleVariantAsksForFourByteFloats)
{
    RuntimeVariant variant;
    variant.extension = "_soft_single";
    RuntimeProgram program(variant);
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
format: .DB     "%.2f %d", 10, 0
        .CODE
_main:  PUSH.W  #7
        PUSH.W  #0x4049                 ; 3.140625 as a 4-byte float, high word
        PUSH.W  #0x0000
        MOV.W   #format, R15
        RTCALL  #_printf
        ADD.W   #6, SP
        RET
)")) << program.errors;
    const auto result = program.run();
    EXPECT_EQ(result.output, "3.14 7\n");
    ASSERT_GE(program.requests.size(), 2u);
    EXPECT_EQ(program.requests.front().code, 84) << "the start-up code asks for main's arguments";
    EXPECT_EQ(program.requests[1].code, 60);
}

} // namespace
