// Throughput of the vendor-library target over the suite's stand-in debug library: a blank
// check of a whole MSP430F5335 (256 KiB of main memory and its information memory) and a
// download of a 60 KiB and a 240 KiB image, in KiB/s. What is timed is the host side (the
// target, the binding and the generic download engine) plus the stand-in's device model.
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "target/ConsoleTargetInterfaceHelperFunctions.h"
#include "target/testsupport/FakeLoadFile.h"
#include "target/vendorlib/MSP430TargetInterface.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string installationTargets()
{
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, length > 0 ? size_t(length) : 0);
    exe = exe.substr(0, exe.rfind('/')); // bench/
    return exe.substr(0, exe.rfind('/')) + "/targets/msp430/";
}

void setValue(TargetInterface &target, const char *name, const QString &text)
{
    PropertyValueList values(false);
    target.propertyValues(values);
    for (PropertyValue *value : values)
        if (value->propertyClass()->name() == QLatin1String(name))
            value->setValue(text);
}

template <class F>
double seconds(int runs, F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

} // namespace

int main()
{
    setenv("TARVEX_MSP430_STANDIN_DEVICE", "MSP430F5335", 1);
    std::FILE *sink = std::fopen("/dev/null", "w");
    ConsoleTargetInterfaceHelperFunctions helpers(sink);
    MSP430DLLTargetInterface target(&helpers);
    const QString targets = QString::fromStdString(installationTargets());
    setValue(target, "targetDllPath", targets + QStringLiteral("MSP430.so"));
    setValue(target, "targetMSP430Path", targets + QStringLiteral("MSP430_v3.so"));
    target.connect(QString(), true);

    target.eraseAll();
    bool blank = false;
    const double check = seconds(5, [&] { blank = target.blankCheck(); });
    const double checkedKiB = (256.0 * 1024 + 512) / 1024;
    std::printf("blank check of 256.5 KiB: %.2f ms, %.0f KiB/s (%s)\n", check * 1e3, checkedKiB / check,
                blank ? "blank" : "NOT blank");

    for (const size_t kib : {60u, 240u}) {
        FakeLoadFile file;
        file.addSection("CODE", 0x8000, patternBytes(kib * 1024));
        const double download = seconds(5, [&] { target.downloadLoadFile(&file, QStringLiteral("bench.kxx"), false, false); });
        std::printf("download of %zu KiB (erase all, program): %.2f ms, %.0f KiB/s\n", kib, download * 1e3,
                    double(kib) / download);
        const bool verified = target.verifyLoadFile(&file, QStringLiteral("bench.kxx"), false, false);
        std::printf("  verified: %s\n", verified ? "yes" : "NO");
    }
    target.disconnect();
    std::fclose(sink);
    return 0;
}
