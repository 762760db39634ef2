// Reading a memory-map description into datasheet nodes and laying its registers out.
#include "ide/language/gui/RegisterDatasheet.h"

#include "core/XMLDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

QString attributeText(const XMLElement &element, const char *name)
{
    const char *value = element.attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

// The last line of the element's subtree, whatever kinds of node it holds.
int lastLineOf(const XMLNode &node)
{
    int last = node.line();
    for (const XMLNode *child = node.firstChild(); child; child = child->nextSibling())
        last = std::max(last, lastLineOf(*child));
    return last;
}

void readElements(const XMLNode *first, std::vector<DatasheetNode> &into)
{
    for (const XMLNode *node = first; node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        const auto &element = static_cast<const XMLElement &>(*node);
        DatasheetNode item;
        item.tag = QString::fromUtf8(element.value() ? element.value() : "");
        item.mapName = attributeText(element, "name");
        item.access = attributeText(element, "access");
        item.size = memoryMapNumber(attributeText(element, "size"));
        item.start = memoryMapNumber(attributeText(element, "start"));
        item.line = element.line();
        item.lastLine = lastLineOf(element);
        readElements(element.firstChild(), item.children);
        into.push_back(std::move(item));
    }
}

void layoutItems(const std::vector<DatasheetNode> &nodes, int &y, const DatasheetMetrics &metrics,
                 std::vector<RegisterDiagram> &diagrams)
{
    for (const DatasheetNode &node : nodes) {
        if (node.tag == QLatin1String("Root") || node.tag == QLatin1String("RegisterGroup")
            || node.tag == QLatin1String("MemorySegment")) {
            layoutItems(node.children, y, metrics, diagrams);
        } else if (node.tag == QLatin1String("Register")) {
            y += 2 * metrics.titleLineSpacing() + 20;
            diagrams.push_back(layoutRegister(node, y, metrics));
            y += diagrams.back().height - 1;
        }
    }
}

}  // namespace

unsigned long memoryMapNumber(const QString &text)
{
    // Numbers are short, and a large map has a great many: read them from the stack.
    char buffer[64];
    const QByteArray spelled = text.size() >= qsizetype(sizeof buffer) ? text.toLatin1() : QByteArray();
    const char *digits = spelled.constData();
    if (spelled.isEmpty()) {
        qsizetype i = 0;
        for (; i < text.size(); ++i)
            buffer[i] = text.at(i).unicode() < 128 ? char(text.at(i).unicode()) : '?';
        buffer[i] = '\0';
        digits = buffer;
    }
    if (!*digits)
        return 0;
    char *end = nullptr;
    const unsigned long value = std::strtoul(digits, &end, 0);
    return end == digits ? 0 : value;
}

std::vector<DatasheetNode> readMemoryMap(const QString &text, QString *problem)
{
    XMLDocument document(1);
    const QByteArray bytes = text.toUtf8();
    const bool parsed = document.parse(bytes.constData());
    std::vector<DatasheetNode> nodes;
    if (!document.doctype() || qstrcmp(document.doctype(), kMemoryMapDoctype) != 0)
        return nodes;
    if (document.rootElement())
        readElements(document.rootElement(), nodes);
    if (problem && nodes.empty()) {
        if (!parsed)
            *problem = QStringLiteral("The memory map cannot be read: %1 at line %2.")
                           .arg(QString::fromUtf8(document.errorText()))
                           .arg(document.errorLine());
        else if (!document.rootElement())
            *problem = QStringLiteral("The memory map cannot be read: its root element is not closed.");
    }
    return nodes;
}

RegisterDiagram layoutRegister(const DatasheetNode &reg, int top, const DatasheetMetrics &metrics)
{
    constexpr int kMax = RegisterDiagram::kMaxBits;
    RegisterDiagram d;
    d.top = top;
    d.fieldSpans.fill(1);
    d.fieldWidths.fill(1);
    d.bits = reg.size != 0 ? int(std::min<unsigned long>(reg.size, kMax / 8) * 8) : 20;
    d.name = reg.mapName;
    d.access = reg.access.isEmpty() ? QStringLiteral("Read/Write") : reg.access;
    d.firstLine = reg.line;
    d.lastLine = reg.lastLine;

    for (const DatasheetNode &field : reg.children) {
        // Only bits 0 to 31 exist: a field that starts or runs beyond them gives up the rest,
        // however large its size claims to be.
        if (field.start >= unsigned(kMax))
            continue;
        const int span = int(std::min<unsigned long>(field.size, kMax));
        const int width = metrics.fieldNameWidth(field.mapName);
        const unsigned long end = std::min<unsigned long>(field.start + std::min<unsigned long>(field.size, kMax), kMax);
        for (unsigned long bit = field.start; bit < end; ++bit) {
            d.fieldNames[bit] = field.mapName;
            d.fieldSpans[bit] = span;
            d.fieldWidths[bit] = width;
        }
    }

    // A run of uncovered bits becomes one box whose bits all carry the run's length.
    for (int j = d.bits - 1; j >= 1; --j) {
        if (!d.fieldNames[std::size_t(j - 1)].isEmpty() || !d.fieldNames[std::size_t(j)].isEmpty())
            continue;
        const int run = d.fieldSpans[std::size_t(j)] + 1;
        d.fieldSpans[std::size_t(j - 1)] = run;
        for (int k = j; k <= j + run - 2 && k < kMax; ++k)
            d.fieldSpans[std::size_t(k)] = run;
    }

    auto forEachBox = [&d](auto &&visit) {
        for (int b = 0; b < d.bits; b += std::max(1, d.fieldSpans[std::size_t(b)]))
            visit(b);
    };
    if (d.bits > 8) {
        d.cellWidth = 960 / d.bits;
    } else {
        d.cellWidth = 30;
        bool tooNarrow = false;
        forEachBox([&](int b) { tooNarrow = tooNarrow || d.nameTurned(b); });
        if (tooNarrow)
            d.cellWidth = 60;
    }
    d.height = 30;
    forEachBox([&](int b) {
        if (d.nameTurned(b))
            d.height = std::max(d.height, d.fieldWidths[std::size_t(b)] + 28);
    });
    return d;
}

std::vector<DatasheetBox> datasheetBoxes(const RegisterDiagram &d)
{
    std::vector<DatasheetBox> boxes;
    for (int c = 0; c < d.bits;) {
        const int i = d.bits - 1 - c;
        // A field claiming more bits than the register has left stops at its right edge.
        const int s = std::clamp(d.fieldSpans[std::size_t(i)], 1, d.bits - c);
        DatasheetBox box;
        box.leftBit = i;
        box.rightBit = i - s + 1;
        box.left = c * d.cellWidth + 20;
        box.right = (c + s) * d.cellWidth + 20;
        for (int k = c + 1; k <= c + s - 1; ++k)
            box.ticks.push_back(k * d.cellWidth + 20);
        box.name = d.fieldNames[std::size_t(i)];
        box.reserved = box.name.isEmpty();
        box.turned = s * d.cellWidth < d.fieldWidths[std::size_t(i)] + 10;
        boxes.push_back(std::move(box));
        c += s;
    }
    return boxes;
}

DatasheetLayout layoutDatasheet(const std::vector<DatasheetNode> &nodes, const DatasheetMetrics &metrics)
{
    DatasheetLayout layout;
    int y = -(2 * metrics.titleLineSpacing()) - 10;
    layoutItems(nodes, y, metrics, layout.diagrams);
    layout.contentsHeight = y + 40;
    return layout;
}
