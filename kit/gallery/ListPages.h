// Gallery page of the kit's lists: a list view with heading rows, check boxes, alternating rows,
// a highlighted range and a sorted column; an empty list view with its message; list boxes; the
// ready-made rows (meters, counts, a title with buttons, folders, trace rows, a property row with
// its drop-down).
#pragma once

class QWidget;

QWidget *listViewPage();
QWidget *listItemsPage();
