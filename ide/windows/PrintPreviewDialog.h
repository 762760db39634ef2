// The print preview: a printable view laid out for the printing settings exactly as the print
// command lays it out, at the printer's resolution, so that its pages break where the
// printout's do; shown one page at a time scaled to fit, with page navigation.
#pragma once

#include "core/gui/PageGeometry.h"
#include "core/gui/PrintInterface.h"
#include "kit/KestDialog.h"

#include <QImage>
#include <QWidget>

#include <memory>

class KestToolButton;
class QLabel;
class QPainter;
class QScrollBar;

// Shows the page that its scroll bar's value names.
class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget *parent = nullptr, const QString &name = QString());

    // The record's metrics are the resolution it was laid out for; pages are drawn at it.
    void setOptions(const PrintOptions &options);
    const PrintOptions &options() const { return m_options; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // Where a widget of that size draws the page (the frame without its shadow): centred in the
    // width left of the scroll bar, in the paper's proportions.
    QRect pageFrame(const QSize &widgetSize) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width left of the scroll bar in a widget of that width.
    int pageAreaWidth(int widgetWidth) const;

    PrintOptions m_options;
    QScrollBar *m_scrollBar = nullptr;
};

class PrintPreviewDialog : public KestDialog {
    Q_OBJECT
public:
    // The printable stays its window's; the settings are read once, here. The pages are laid
    // out for a device of the resolution in dots per inch; 0: the default printer's, which is
    // what the print command starts from.
    PrintPreviewDialog(PrintInterface *printable, const PageSetup &setup, QWidget *parent = nullptr,
                       int resolution = 0);
    ~PrintPreviewDialog() override;

    const PrintOptions &options() const { return m_options; }
    int current() const { return m_current; }
    int pageCount() const { return m_pages; }
    PreviewWidget *previewWidget() const { return m_preview; }
    QLabel *pageLabel() const { return m_pageLabel; }

public slots:
    void setPageNumber(int page);
    void firstPage();
    void lastPage();
    void nextPage();
    void previousPage();

private:
    PrintOptions m_options;
    // A picture of the layout's resolution: the record's metrics.
    QImage m_resolution;
    std::unique_ptr<QPainter> m_painter;
    int m_current = -1;
    int m_pages = 0;
    PreviewWidget *m_preview = nullptr;
    KestToolButton *m_first = nullptr;
    KestToolButton *m_previous = nullptr;
    KestToolButton *m_next = nullptr;
    KestToolButton *m_last = nullptr;
    QLabel *m_pageLabel = nullptr;
};
