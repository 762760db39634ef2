// Redundant code and the plan of unsaved registers keep their outcomes for code read alike as
// long as the thread lives, so a process that compiles many units (the IDE, these tests) meets
// code kept from other units and other options: whatever it has kept, a unit's object is the
// one a thread that has kept nothing makes. The checks of MCCOMP_CHECK_KEPT run too (the pass
// made afresh for every outcome given again), so a kept outcome that differs fails the compile
// and names the function.
#include "toolchain/compiler/tests/InProcessCompile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kData = TARVEX_TEST_DATA;

class KeptOutcomes : public ::testing::Test {
protected:
    // Read once, at the first function a process optimises: this suite runs alone in its process.
    static void SetUpTestSuite() { setenv("MCCOMP_CHECK_KEPT", "1", 0); }

    // Compiles the unit in this thread; answers the object's bytes, empty when it failed.
    QByteArray compile(const std::string &unit, const std::vector<std::string> &options, const std::string &object)
    {
        std::vector<std::string> args = {"mccomp", "-w", "-I" + kData + "/programs"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(kData + "/" + unit);
        return compileInProcess(args, m_dir.filePath(QString::fromStdString(object)));
    }

    // The same in a thread of its own, which has kept nothing.
    QByteArray compileAfresh(const std::string &unit, const std::vector<std::string> &options, const std::string &object)
    {
        QByteArray bytes;
        std::thread([&] { bytes = compile(unit, options, object); }).join();
        return bytes;
    }

    QTemporaryDir m_dir;
};

// The option sets that change the code the passes read (the processor, the memory model, the
// multiplier, debugging information, the register allocator's ways), in an order where each
// follows others.
const std::vector<std::vector<std::string>> kKeptOptionSets = {
    {"-O"}, {"-O", "-mcpux"}, {"-O", "-g"}, {"-O", "-mcpux", "-m1m"}, {"-O", "-mmpy"}, {},
    {"-g"}, {"-O", "-Or-"}, {"-O", "-Org"}, {"-O"},
};

const std::vector<std::string> kKeptUnits = {
    "random/cs9000.c", "random/cs9049.c", "random/cs9181.c", "programs/functions_alike.c", "programs/calls.c",
};

// Every unit under every option set, one after another in this thread (each compile meeting
// what the units and options before it kept), against the same compile in a fresh thread.
TEST_F(KeptOutcomes, WhatEarlierUnitsAndOptionsKeptNeverChangesAnObject)
{
    int object = 0;
    for (const auto &options : kKeptOptionSets)
        for (const std::string &unit : kKeptUnits) {
            SCOPED_TRACE(unit + " [" + optionText(options) + "]");
            const std::string name = std::to_string(object++);
            const QByteArray kept = compile(unit, options, name + ".kept.kxo");
            ASSERT_FALSE(kept.isEmpty());
            const QByteArray afresh = compileAfresh(unit, options, name + ".fresh.kxo");
            ASSERT_FALSE(afresh.isEmpty());
            EXPECT_TRUE(kept == afresh);
        }
}

} // namespace
