// The colour-scheme page of the environment options: a built-in scheme to start from and a row
// of colour buttons (and font toggles for text styles) per style; accepting stores the
// working copy into "Text Editor/Color Scheme V4".
#pragma once

#include "ide/editor/CodeEditScheme.h"
#include "properties/PropertyValueList.h"

#include <QWidget>

#include <array>

class ColorToolButton;
class KestComboBox;
class QToolButton;

class EditorColorSchemeOptions : public QWidget, public WidgetInitializer, public PropertyAcceptorInterface {
    Q_OBJECT
public:
    // The setting may be null (the page then starts from built-in scheme 0 and stores nothing).
    EditorColorSchemeOptions(QWidget *parent, PropertyValue *setting);

    void initializeWidgets() override;
    void accept() override;

    const CodeEditScheme &workingScheme() const { return scheme_; }
    KestComboBox *schemeCombo() const { return combo_; }
    ColorToolButton *foregroundButton(int style) const { return foreground_[std::size_t(style)]; }
    ColorToolButton *backgroundButton(int style) const { return background_[std::size_t(style)]; }
    // Toggle 0 bold, 1 italic, 2 underline of a text style's row.
    QToolButton *fontToggle(int style, int which) const { return toggles_[std::size_t(style)][std::size_t(which)]; }

public slots:
    void selectColorScheme(int index);
    void updateScheme();

private:
    void addRow(QWidget *frame, int style);
    void showScheme();

    CodeEditScheme scheme_;
    bool updating_ = false;
    KestComboBox *combo_ = nullptr;
    std::array<ColorToolButton *, CodeEditScheme::StyleCount> foreground_{};
    std::array<ColorToolButton *, CodeEditScheme::StyleCount> background_{};
    std::array<std::array<QToolButton *, 3>, CodeEditScheme::StyleCount> toggles_{};
};
