// The STAPL player's two figures: parsing a 1 MB script whose bulk is DATA blocks of large
// Boolean literals, and 10,000 DR scans of 512 bits on a software chain of one device.
// Usage: bench_stapl_player
#include "target/stapl/STAPLPlayer.h"
#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    QString script = QStringLiteral("ACTION RUN = P;\n");
    int block = 0;
    while (script.size() < 1024 * 1024) {
        script += QStringLiteral("DATA D%1;\nBOOLEAN V[16384] = $").arg(block++);
        for (int i = 0; i < 4096; ++i)
            script += QLatin1Char("0123456789abcdef"[i % 16]);
        script += QStringLiteral(";\nINTEGER N = 1;\nENDDATA;\n");
    }
    script += QStringLiteral("PROCEDURE P; ENDPROC;\n");
    STAPLTextLog log;
    {
        STAPLPlayer player(log);
        QElapsedTimer timer;
        timer.start();
        const bool ok = player.compile(QStringLiteral("big.jam"), script);
        std::printf("parse %.1f KiB of script (%d data blocks): %.3f s%s\n", script.size() / 1024.0, block,
                    timer.nsecsElapsed() / 1e9, ok ? "" : " (errors)");
    }

    SoftwareJtagChain chain;
    chain.addDevice(4, 0x4BA00477);
    RecordingHelperFunctions helpers;
    SoftwareJtagTarget target(chain, &helpers);
    target.connect(QString(), false);
    const QString scans = QStringLiteral("ACTION RUN = P;\nPROCEDURE P;\nBOOLEAN Z[512]; INTEGER I;\n"
                                         "FOR I = 1 TO 10000; DRSCAN 512, Z[], CAPTURE Z[]; NEXT I;\nENDPROC;\n");
    STAPLPlayer player(log);
    QElapsedTimer timer;
    timer.start();
    player.play(QStringLiteral("scans.jam"), scans, &target);
    std::printf("10000 scans of 512 bits: %.3f s (%llu TCK clocks)\n", timer.nsecsElapsed() / 1e9,
                static_cast<unsigned long long>(chain.clocks()));
    return 0;
}
