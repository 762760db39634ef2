// Fuzz target of the colouring scanners: the input is UTF-16 text (two bytes a unit) whose
// lines go through one scanner, the state carried from line to line as the editor does. The
// markers removed must give each line back (a marker code in the text as U+FFFD) and the
// output must fit 5L+10 units, written into a heap buffer of exactly that size.
#include "FuzzInput.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ScannerRegistry *registry = [] {
        auto *r = new ScannerRegistry;
        r->registerStandardScanners(true);
        return r;
    }();
    static const QStringList titles = registry->titles();
    // The first byte picks the scanner and the state of the first line.
    const unsigned options = takeOptionByte(data, size);
    CodeEditParser *parser = registry->parserForTitle(titles.at(int(options % titles.size())));
    const int states[] = {0, 1, 2, 3, 4, 34, 39, 0};
    parser->setState(states[(options >> 4) & 7]);

    std::vector<char16_t> text(size / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != 0)
            ++end;
        const QString line(reinterpret_cast<const QChar *>(text.data() + start), qsizetype(end - start));
        const std::size_t cap = scannerOutputCapacity(std::size_t(line.size()));
        auto out = std::make_unique<char16_t[]>(cap);
        int delta = 0;
        parser->scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.get(), cap, &delta);
        std::size_t used = 0;
        while (out[used] != 0)
            used += out[used] == kScannerMarker ? 2 : 1;
        // A marker code in the text comes back as U+FFFD.
        QString expected = line;
        expected.replace(QChar(kScannerMarker), QChar(0xFFFD));
        if (used + 1 > cap || stripScannerMarkers(out.get()) != expected)
            std::abort();
        start = end + 1;
    }
    return 0;
}
