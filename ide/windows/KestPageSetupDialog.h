// The page setup dialog: paper size, orientation and margins for printing and the print
// preview, with a miniature of the page drawn from the paper's size in points.
#pragma once

#include "kit/KestDialog.h"

#include <QPageLayout>
#include <QRect>
#include <QSize>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// The miniature of the page: its shadow, the sheet and, when the margins fit, their dotted
// rectangle.
class QPagePreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit QPagePreviewWidget(QWidget *parent = nullptr, const QString &name = QString());

    // Margins in millimetres, orientation 0 portrait or 1 landscape, the paper's index.
    void setLeftMargin(int mm);
    void setRightMargin(int mm);
    void setTopMargin(int mm);
    void setBottomMargin(int mm);
    void setOrientation(int orientation);
    void setPageSize(int index);
    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int topMargin() const { return m_topMargin; }
    int bottomMargin() const { return m_bottomMargin; }
    int orientation() const { return m_orientation; }
    int pageSize() const { return m_pageSize; }

    // The paper in points as drawn, swapped for landscape; 1 x 1 for an index outside the table.
    QSize paperPoints() const;
    // Where a widget of that size draws the sheet and the margins' rectangle; the margins'
    // rectangle is null when the margins do not fit the sheet.
    struct Miniature {
        QRect sheet;
        QRect margins;
    };
    Miniature miniature(const QSize &widgetSize) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_leftMargin = 15;
    int m_rightMargin = 15;
    int m_topMargin = 15;
    int m_bottomMargin = 15;
    int m_orientation = 0;
    int m_pageSize = 0;
};

class KestPageSetupDialog : public KestDialog {
    Q_OBJECT
public:
    explicit KestPageSetupDialog(QWidget *parent = nullptr);

    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const;
    int bottomMargin() const;
    // 0 when "Portrait" is checked, 1 otherwise.
    int orientation() const;
    int pageSize() const { return m_pageSize; }

    QPagePreviewWidget *previewWidget() const { return m_preview; }

public slots:
    void setLeftMargin(int mm);
    void setRightMargin(int mm);
    void setTopMargin(int mm);
    void setBottomMargin(int mm);
    void setOrientation(QPageLayout::Orientation orientation);
    void setPageSize(int index);

protected slots:
    void paperSizeChanged(int index);
    void updatePreview();

private:
    QComboBox *m_sizeList = nullptr;
    QComboBox *m_sourceList = nullptr;
    QGroupBox *m_orientationGroup = nullptr;
    QButtonGroup *m_orientationButtons = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_top = nullptr;
    QSpinBox *m_right = nullptr;
    QSpinBox *m_bottom = nullptr;
    QGroupBox *m_previewGroup = nullptr;
    QPagePreviewWidget *m_preview = nullptr;
    int m_pageSize = 0;
};
