// The print preview: a printable view laid out for the printing settings exactly as the print
// command lays it out, shown one page at a time scaled to fit, with page navigation.
#pragma once

#include "core/gui/PageGeometry.h"
#include "core/gui/PrintInterface.h"
#include "kit/KestDialog.h"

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
    // The printable stays its window's; the settings are read once, here.
    PrintPreviewDialog(PrintInterface *printable, const PageSetup &setup, QWidget *parent = nullptr);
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
