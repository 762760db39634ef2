// What kind of step a node of the project tree produces. The values are the numbers the
// property catalogue's tables, the catalogue listing and scripts know, so a kind converts to
// and from its number without loss; 6 is never produced.
#pragma once

enum class BuildKind : int {
    None = 0,      // solution, plain folder, "Object file" project, unbuilt file
    Excluded = 1,  // file or unity folder excluded from the build
    CompileC = 2,
    CompileCpp = 3,
    Assemble = 4,
    Prebuilt = 5,  // object, executable or library input; externally built executable
    Link = 7,
    Archive = 8,
    Stage = 9,
    Combine = 10,
};

// One past the largest number: the number of per-kind tables.
constexpr int buildKindCount = 11;

constexpr int buildKindNumber(BuildKind kind)
{
    return static_cast<int>(kind);
}

// The kind of a number from a table or a script; numbers outside 0 to 10 are None.
constexpr BuildKind buildKindFromNumber(int number)
{
    return number >= 0 && number < buildKindCount ? static_cast<BuildKind>(number) : BuildKind::None;
}

// A kind's bit in a set of kinds written as one number.
constexpr unsigned buildKindBit(BuildKind kind)
{
    return 1u << buildKindNumber(kind);
}

// The kinds whose step compiles or assembles one source file.
constexpr bool isSourceBuildKind(BuildKind kind)
{
    return kind == BuildKind::CompileC || kind == BuildKind::CompileCpp || kind == BuildKind::Assemble;
}
