// Random lines through every registered scanner from every state it knows: the markers
// removed give the line back (a marker code in the text as U+FFFD, so that it cannot pass for
// a marker), and the output needs at most 5L+10 units. Each scan writes into
// a heap buffer of exactly that size, so an overrun is a sanitizer report.
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/CodeEditStandardParser.h"
#include "ide/language/colouring/ScannerEnvironment.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <memory>
#include <vector>

namespace {

class AcceptAll : public ScannerEnvironment {
public:
    bool commentTagLists(QStringList &fixme, QStringList &attention, QStringList &lint) override
    {
        fixme = {"FIXME"};
        attention = {"NOTE"};
        lint = {"LINT"};
        return true;
    }
    bool spellCheckingEnabled() override { return true; }
};

class RejectAll : public SpellingDictionary {
public:
    bool checkWord(const QString &) override { return false; }
};

// Units up to the terminating zero, markers counted as two.
std::size_t usedUnits(const char16_t *out)
{
    std::size_t i = 0;
    while (out[i] != 0)
        i += out[i] == kScannerMarker ? 2 : 1;
    return i + 1;
}

TEST(AllScanners, FuzzRoundTripAndBound)
{
    AcceptAll environment;
    RejectAll dictionary;
    CodeEditStandardParser::resetCommentTagLists();
    setScannerEnvironment(&environment);
    setSpellingDictionary(&dictionary);

    ScannerRegistry registry;
    registry.registerStandardScanners(true);
    std::vector<CodeEditParser *> parsers;
    for (const QString &title : registry.titles())
        parsers.push_back(registry.parserForTitle(title));
    ASSERT_EQ(parsers.size(), 14u);

    // The characters every scanner treats specially, a letter or two, and units past Latin-1.
    const QString alphabet = QStringLiteral("aZ09_ \t/*!\"'\\#{}()<>=&;:$@%.|-+?[]^,")
                             + QChar(0x00FF) + QChar(0x4E2D) + QChar(kScannerMarker)
                             + QStringLiteral("FIXME")
                             + QStringLiteral("\\code{c}\\endcode\\title\\b\\ref||-<!---->**");
    const int states[] = {0, 1, 2, 3, 4, 34, 39};
    QRandomGenerator rng(24101);
    for (int round = 0; round < 20000; ++round) {
        QString line;
        for (int i = rng.bounded(60); i > 0; --i) {
            // Runs of one character as well as mixtures.
            const QChar c = alphabet.at(rng.bounded(alphabet.size()));
            for (int k = rng.bounded(8) == 0 ? rng.bounded(6) + 1 : 1; k > 0; --k)
                line.append(c);
        }
        CodeEditParser &p = *parsers[static_cast<std::size_t>(round) % parsers.size()];
        p.setState(states[rng.bounded(7)]);
        const std::size_t cap = scannerOutputCapacity(static_cast<std::size_t>(line.size()));
        auto out = std::make_unique<char16_t[]>(cap);
        int delta = 0;
        p.scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.get(), cap, &delta);
        QString expected = line;
        expected.replace(QChar(kScannerMarker), QChar(0xFFFD));
        ASSERT_EQ(stripScannerMarkers(out.get()), expected) << round;
        ASSERT_LE(usedUnits(out.get()), cap) << round;
    }
    setScannerEnvironment(nullptr);
    setSpellingDictionary(nullptr);
    CodeEditStandardParser::resetCommentTagLists();
}

// A file may hold the marker code itself; at the end of a line it would otherwise take the
// terminating zero for its class and send readers past the output.
TEST(AllScanners, MarkerCodeInTheTextIsReplaced)
{
    ScannerRegistry registry;
    registry.registerStandardScanners(true);
    const QString line = QStringLiteral("x ") + QChar(kScannerMarker);
    for (const QString &title : registry.titles()) {
        CodeEditParser *p = registry.parserForTitle(title);
        p->setState(0);
        const std::size_t cap = scannerOutputCapacity(static_cast<std::size_t>(line.size()));
        auto out = std::make_unique<char16_t[]>(cap);
        p->scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.get(), cap, nullptr);
        EXPECT_EQ(stripScannerMarkers(out.get()), QStringLiteral("x ") + QChar(0xFFFD))
            << title.toStdString();
        EXPECT_LE(usedUnits(out.get()), cap);
    }
}

}  // namespace
