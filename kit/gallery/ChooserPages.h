// Gallery page of the kit's small choosers: colour buttons and palettes, the radix spin box,
// the choice-narrowing popup.
#pragma once

class QWidget;

QWidget *choosersPage();
