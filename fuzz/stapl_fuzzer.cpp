// Feeds arbitrary text to the STAPL front end and, when it compiles, runs it on a software
// chain of two devices with a small statement budget: every outcome must be a diagnostic or a
// run-time error in the log, never a crash or a hang.
#include "target/stapl/STAPLPlayer.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    SoftwareJtagChain chain;
    chain.addDevice(4, 0x4BA00477);
    chain.addDevice(5, 0);
    RecordingHelperFunctions helpers;
    SoftwareJtagTarget target(chain, &helpers, 1024);
    target.connect(QString(), false);
    STAPLTextLog log;
    STAPLPlayer player(log);
    player.setStatementBudget(20000);
    player.play(QStringLiteral("fuzz.jam"), text, &target);
    return 0;
}
