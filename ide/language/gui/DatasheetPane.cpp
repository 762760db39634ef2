// The datasheet pane: its fonts, the layout handed to it, the scrolling keys and the painting
// of the diagrams inside the exposed part of the contents.
#include "ide/language/gui/DatasheetPane.h"

#include "kit/KestLinearGradient.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>

namespace {

class FontMetricsSource : public DatasheetMetrics {
public:
    FontMetricsSource(const QFont &title, const QFont &field) : title_(title), field_(field) {}
    int titleLineSpacing() const override { return title_.lineSpacing(); }
    int fieldNameWidth(const QString &name) const override { return field_.horizontalAdvance(name); }

private:
    QFontMetrics title_;
    QFontMetrics field_;
};

QFont makeFont(const QStringList &families, int pointSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

}  // namespace

DatasheetPane::DatasheetPane(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    smallFont_ = font();
    smallFont_.setPointSize(6);
    fieldFont_ = makeFont({QStringLiteral("Arial"), QStringLiteral("helvetica"), QStringLiteral("Courier New"),
                           QStringLiteral("courier")},
                          9);
    titleFont_ = makeFont({QStringLiteral("Arial"), QStringLiteral("helvetica")}, 10);
    updateScrollBars();
}

void DatasheetPane::clear()
{
    diagrams_.clear();
    problem_.clear();
    setContentsSize(QSize(1000, 0));
}

void DatasheetPane::setMemoryMap(const std::vector<DatasheetNode> &nodes)
{
    DatasheetLayout layout = layoutDatasheet(nodes, FontMetricsSource(titleFont_, fieldFont_));
    problem_.clear();
    diagrams_ = std::move(layout.diagrams);
    setContentsSize(QSize(1000, layout.contentsHeight));
}

bool DatasheetPane::setMemoryMapText(const QString &text)
{
    QString problem;
    const std::vector<DatasheetNode> nodes = readMemoryMap(text, &problem);
    if (nodes.empty()) {
        clear();
        problem_ = problem;
        viewport()->update();
        return !problem_.isEmpty();
    }
    setMemoryMap(nodes);
    return true;
}

void DatasheetPane::showLine(int line)
{
    if (line < 0)
        return;
    for (std::size_t i = 0; i < diagrams_.size(); ++i)
        if (line >= diagrams_[i].firstLine && line <= diagrams_[i].lastLine) {
            scrollToDiagram(int(i));
            return;
        }
}

void DatasheetPane::scrollToDiagram(int index)
{
    if (index >= 0 && std::size_t(index) < diagrams_.size())
        verticalScrollBar()->setValue(diagrams_[std::size_t(index)].top - 10);
}

int DatasheetPane::contentsY() const { return verticalScrollBar()->value(); }

QString DatasheetPane::registerText() const
{
    QStringList lines;
    for (const RegisterDiagram &diagram : diagrams_) {
        QStringList fields;
        for (const DatasheetBox &box : datasheetBoxes(diagram))
            if (!box.reserved)
                fields << (box.leftBit == box.rightBit ? QStringLiteral("%1 %2").arg(box.name).arg(box.leftBit)
                                                       : QStringLiteral("%1 %2-%3").arg(box.name).arg(box.leftBit).arg(box.rightBit));
        QString line = QStringLiteral("%1 (%2 bits)").arg(diagram.name).arg(diagram.bits);
        if (!fields.isEmpty())
            line += QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

void DatasheetPane::setContentsSize(const QSize &size)
{
    contents_ = size;
    updateScrollBars();
    viewport()->update();
}

void DatasheetPane::updateScrollBars()
{
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contents_.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contents_.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void DatasheetPane::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DatasheetPane::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home: bar->setValue(bar->minimum()); break;
    case Qt::Key_End: bar->setValue(bar->maximum()); break;
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    default: break;
    }
}

void DatasheetPane::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
    painter.translate(-dx, -dy);
    const QRect clip = event->rect().translated(dx, dy);
    drawContents(&painter, clip.x(), clip.y(), clip.width(), clip.height());
}

void DatasheetPane::drawContents(QPainter *painter, int clipX, int clipY, int clipWidth, int clipHeight)
{
    painter->fillRect(clipX, clipY, clipWidth, clipHeight, palette().color(QPalette::Base));
    if (!problem_.isEmpty()) {
        painter->setFont(titleFont_);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawText(QRect(20, 20, std::max(200, viewport()->width() - 40), 200),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, problem_);
    }

    KestLinearGradient field(3868);
    field.setTextColor(QColor(64, 64, 64));
    KestLinearGradient reserved(3873);
    reserved.setEdgeColor(KestLinearGradient::AllEdges, field.edgeColor(KestLinearGradient::LeftEdge));

    const QFontMetrics title(titleFont_), small(smallFont_);
    for (const RegisterDiagram &d : diagrams_) {
        if (d.top < clipY - d.height - 40 || d.top > clipY + clipHeight + 40)
            continue;
        painter->setFont(titleFont_);
        const int w = title.horizontalAdvance(d.name), h = title.height();
        const QRect titleBox(QPoint(20, d.top), QPoint(20 + w + 39, d.top + h + 1));
        field.paint(*painter, titleBox.left(), titleBox.top(), titleBox.right(), titleBox.bottom());
        painter->setPen(field.textColor());
        painter->drawText(titleBox, Qt::AlignCenter, d.name);

        if (d.showsAccessMark()) {
            QFont markFont = painter->font();
            markFont.setPointSizeF(markFont.pointSizeF() * 0.8);
            const QPixmap mark = KestLinearGradient::textPixmap(KestLinearGradient(3841), d.access, markFont, 5, 0);
            const int markHeight = int(mark.height() / mark.devicePixelRatio());
            painter->drawPixmap(20 + w + 50, d.top + (h - markHeight) / 2, mark);
        }

        const int rowTop = d.top + title.lineSpacing();
        const int bottom = rowTop + d.height - 1;
        for (const DatasheetBox &b : datasheetBoxes(d)) {
            const QRect box(QPoint(b.left, rowTop), QPoint(b.right, bottom));
            const KestLinearGradient &fill = b.reserved ? reserved : field;
            fill.paint(*painter, box.left(), box.top(), box.right(), box.bottom());
            painter->setPen(fill.edgeColor(KestLinearGradient::BottomEdge));
            for (int x : b.ticks)
                painter->drawLine(x, bottom - 4, x, bottom);

            painter->setFont(fieldFont_);
            painter->setPen(fill.textColor());
            if (b.turned) {
                // Written a quarter turn clockwise, reading downwards, centred in the box.
                painter->save();
                painter->translate(box.center());
                painter->rotate(90);
                painter->drawText(QRect(-box.height() / 2, -box.width() / 2, box.height(), box.width()),
                                  Qt::AlignCenter, b.name);
                painter->restore();
            } else {
                painter->drawText(box, Qt::AlignCenter, b.name);
            }

            painter->setFont(smallFont_);
            QRect numbers = box.translated(2, d.height - small.lineSpacing());
            painter->drawText(numbers, Qt::AlignLeft | Qt::AlignTop, QString::number(b.leftBit));
            numbers.translate(-4, 0);
            if (b.leftBit != b.rightBit)
                painter->drawText(numbers, Qt::AlignRight | Qt::AlignTop, QString::number(b.rightBit));
        }
    }
}
