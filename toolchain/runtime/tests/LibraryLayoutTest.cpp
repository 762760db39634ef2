// The installed libraries under the names their users look for: the "c_"/"m_" libraries that
// compiled objects request, found by the linker's library search, and the project system's
// variant files with the formatted-I/O selectors it defines on the link line.
#include "RuntimeTestSupport.h"

#include <QFileInfo>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

TEST(LibraryLayout, EveryVariantTheProjectSystemNamesIsInstalled)
{
    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    int files = 0;
    for (const char *multiplier : {"_soft", "_hw16", "_hw32"})
        for (const char *doubles : {"_single", "_double"})
            for (const char *cpu : {"", "_cpux", "_cpux_64k"}) {
                const QString ext = QString::fromLatin1(multiplier) + doubles + cpu;
                for (const QString &name : {"libc" + ext + ".kxa", "libm" + ext + ".kxa", "libdebugio" + ext + ".kxa",
                                            "libvfprintf" + ext + ".kxo", "libvfscanf" + ext + ".kxo",
                                            "libc_user_libc" + ext + ".kxa"}) {
                    EXPECT_TRUE(QFileInfo::exists(lib + name)) << name.toStdString();
                    ++files;
                }
            }
    EXPECT_EQ(files, 108);
    for (const char *name : {"libc_sd.kxa", "libc_sf.kxa", "libc_hd.kxa", "libc_hf.kxa", "libm_sd.kxa", "libm_sf.kxa",
                             "libm_hd.kxa", "libm_hf.kxa", "crt0.kxo", "crt0_cpux.kxo", "crt0_cpux_64k.kxo"})
        EXPECT_TRUE(QFileInfo::exists(lib + name)) << name;
}

TEST(LibraryLayout, RequestedLibrariesAreFoundInTheLibraryDirectory)
{
    RuntimeProgram program;
    program.explicitLibraries = false;
    program.linkExtras << QStringLiteral("-L" TARVEX_ROOT_DIR "/lib");
    // The libraries a compilation without -mmpy and -msd asks for.
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .INCLUDELIB "c_sd"
        .INCLUDELIB "m_sd"
        .PUBLIC _main
        .CONST
text:   .DB     "found", 0
        .CODE
_main:  MOV.W   #100, R15
        MOV.W   #7, R14
        RTCALL  #___int16_div
        PUSH.W  R15
        MOV.W   #text, R15
        RTCALL  #_puts
        POP.W   R15
        RET
)")) << program.errors;
    const auto result = program.run();
    EXPECT_EQ(result.output, "found\n");
    EXPECT_EQ(result.status, 14);
}

TEST(LibraryLayout, ProjectLinkLineWithFormattedOutputSelector)
{
    RuntimeVariant variant;
    variant.extension = "_hw16_double";
    RuntimeProgram program(variant);
    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    program.linkExtras << lib + "libvfprintf_hw16_double.kxo" << lib + "libvfscanf_hw16_double.kxo"
                       << "-D___vfprintf=___vfprintf_long_nwp" << "-D___vfscanf=___vfscanf_int";
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
format: .DB     "<%s:%u>", 0
word:   .DB     "ok", 0
        .CODE
_main:  PUSH.W  #65535
        PUSH.W  #word
        MOV.W   &_stdout, R15
        MOV.W   #format, R14
        MOV.W   SP, R13                 ; the va_list
        RTCALL  #___vfprintf
        ADD.W   #4, SP
        RET
)")) << program.errors;
    const auto result = program.run();
    EXPECT_EQ(result.output, "<ok:65535>");
    EXPECT_EQ(result.status, 10);
}

} // namespace

namespace {

TEST(LibraryLayout, LibcAloneReportsDivisionByZero)
{
    RuntimeProgram program;
    program.explicitLibraries = false;
    program.linkExtras << QStringLiteral(TARVEX_ROOT_DIR "/lib/libc_soft_double.kxa");
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main, _exit
        .CODE
_main:  MOV.W   #5, R15
        CLR.W   R14
        RTCALL  #___int16_div
        MOV.W   R15, R4
        MOV.W   #1, R15
        MOV.W   R15, &_dbgCommWord          ; exit through the channel by hand
        MOV.W   #46, &_dbgCntrlWord
        .DW     0x4343
_exit:  JMP     _exit
)")) << program.errors;
    const auto result = program.run();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.errors, std::vector<std::string>{"divide by zero"});
    EXPECT_EQ(program.core.registers[4], 0xFFFFu);
}

} // namespace
