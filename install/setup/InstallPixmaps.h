// The installer's built-in pictures, made once and shared by the boxes and pages.
#pragma once

class QPixmap;

const QPixmap &installerIcon();
const QPixmap &installerLogo();
