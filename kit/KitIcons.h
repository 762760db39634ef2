// The kit's built-in pictures: the message-box shields, the disclosure chevrons and the slider
// buttons. Drawn once per run on first use.
#pragma once

class QPixmap;

enum class KitIconId {
    Information,    // blue shield with "i", 32 x 32
    Warning,        // yellow shield with "!", 32 x 32
    Critical,       // red shield with a cross, 32 x 32
    Question,       // blue shield with "?", 32 x 32
    Success,        // green shield with a tick, 32 x 32
    ChevronUp,      // 16 x 16
    ChevronDown,    // 16 x 16
    SliderDecrease, // 12 x 12
    SliderIncrease, // 12 x 12
};

const QPixmap &kitIcon(KitIconId id);
