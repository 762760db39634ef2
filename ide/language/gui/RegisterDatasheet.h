// The register datasheet without its widget: the elements of a memory-map description as the
// datasheet reads them, and the layout of one diagram per register (a row of bit-field boxes,
// most significant bit on the left). Text widths come from the caller, so the layout can be
// checked and timed without fonts.
#pragma once

#include <QString>

#include <array>
#include <vector>

// One element of a memory-map description: its tag and the attributes the datasheet lays out
// from ("name", "access", "size", "start"), with the lines its subtree covers (zero-based).
struct DatasheetNode {
    QString tag;
    QString mapName;
    QString access;
    unsigned long size = 0;
    unsigned long start = 0;
    int line = -1;
    int lastLine = -1;
    std::vector<DatasheetNode> children;
};

// The document type of a memory-map description.
inline constexpr const char *kMemoryMapDoctype = "Board_Memory_Definition_File";

// The top-level elements of the text read as XML; empty unless the text declares the memory-map
// document type. A malformed text gives what was read before the fault.
// A text that declares the memory-map type but cannot be read (an element left open, a broken
// tag) gives no elements and, in `problem`, what is wrong and where.
std::vector<DatasheetNode> readMemoryMap(const QString &text, QString *problem = nullptr);
// An attribute value as C's strtoul with base 0 reads it (decimal, "0x" hexadecimal, a leading
// "0" octal); 0 when it is no number.
unsigned long memoryMapNumber(const QString &text);

// What the layout measures with: the title font's line spacing and the width of a field name in
// the field font.
class DatasheetMetrics {
public:
    virtual ~DatasheetMetrics() = default;
    virtual int titleLineSpacing() const = 0;
    virtual int fieldNameWidth(const QString &name) const = 0;
};

// One laid-out register. Per-bit arrays are indexed from the least significant bit.
struct RegisterDiagram {
    static constexpr int kMaxBits = 32;

    int cellWidth = 30;
    int height = 30;
    int top = 0;
    int bits = 0;
    QString name;
    QString access;
    std::array<QString, kMaxBits> fieldNames;
    std::array<int, kMaxBits> fieldSpans{};
    std::array<int, kMaxBits> fieldWidths{};
    // The lines of the register element's subtree, so the editor's cursor finds its diagram.
    int firstLine = -1;
    int lastLine = -1;

    // A field name too wide for its box (less 10 pixels of margin) is written turned.
    bool nameTurned(int bit) const
    {
        return fieldWidths[std::size_t(bit)] + 10 > cellWidth * fieldSpans[std::size_t(bit)];
    }
    // Any access but read/write is marked beside the title.
    bool showsAccessMark() const
    {
        return !access.isEmpty() && access != QLatin1String("ReadWrite") && access != QLatin1String("Read/Write");
    }
};

// One box of a diagram's row as it is drawn, left to right: the bits it covers (the most
// significant on the left), its x range (x of the left bit boundary to that of the right one),
// the inner bit boundaries that get a tick, and whether its name is written turned.
struct DatasheetBox {
    int leftBit = 0;
    int rightBit = 0;
    int left = 0;
    int right = 0;
    std::vector<int> ticks;
    bool reserved = false;
    bool turned = false;
    QString name;
};
std::vector<DatasheetBox> datasheetBoxes(const RegisterDiagram &diagram);

// Lays out one register element and its bit fields with its title at y.
RegisterDiagram layoutRegister(const DatasheetNode &reg, int top, const DatasheetMetrics &metrics);

// Every register under the nodes (through "Root", "RegisterGroup" and "MemorySegment"), in
// document order, with the contents height the pane needs (its width is always 1000).
struct DatasheetLayout {
    std::vector<RegisterDiagram> diagrams;
    int contentsHeight = 0;
};
DatasheetLayout layoutDatasheet(const std::vector<DatasheetNode> &nodes, const DatasheetMetrics &metrics);
