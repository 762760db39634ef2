// The binary contents file of a documentation set: a table of contents (a tree of titled pages)
// and a full-text index over those pages, in the big-endian data-stream layout that help sets
// have always been shipped in. Read without widgets, so the contents window, the build step that
// writes the suite's own set and the fuzzer share one reader.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct HelpContentsNode {
    QString title;
    // Relative to the contents file's directory, or a URL; empty for a heading without a page.
    QString location;
    qint32 nodeNumber = 0;
    // In file order.
    std::vector<HelpContentsNode> children;
};

struct HelpIndexPageEntry {
    qint32 nodeNumber = 0;
    qint32 frequency = 1;
};

struct HelpIndexWord {
    QString word;
    std::vector<HelpIndexPageEntry> pages;
};

struct HelpContents {
    std::vector<std::pair<QString, QString>> pairs;
    HelpContentsNode root;
    std::vector<HelpIndexWord> words;
};

// Reads the three sections in order. A file that is cut short or whose counts cannot be true
// (negative, more entries than the bytes left could hold, odd or oversized string lengths, a
// tree nested deeper than kMaxHelpContentsDepth) stops the reading: the answer is false and
// `contents` keeps what was read before the fault. Nothing past the data is touched.
constexpr int kMaxHelpContentsDepth = 256;
bool readHelpContents(QByteArrayView data, HelpContents &contents);

QByteArray writeHelpContents(const HelpContents &contents);

// The characters that make up a word of the index and of a search: ASCII letters and digits and
// ! # $ % & - / @ \ _. Everything else, every character above 127 included, separates words.
bool isHelpWordCharacter(uint c);
// The words of a text as the index and the search see them, in order, duplicates kept; the text
// is taken as Latin-1, so other characters separate words.
QStringList tokenizeSearchText(const QString &text);

// "dir/guide.release.xml" -> "dir/guide.bin": the binary beside a contents description, named by
// the description's file name up to its first dot.
QString helpContentsBinaryPath(const QString &descriptionPath);
