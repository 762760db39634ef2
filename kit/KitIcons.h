// The kit's built-in pictures: the message-box shields, the disclosure chevrons, the slider
// buttons and the small pictures of the list rows and the wizard. Drawn once per run on first use.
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
    Plus,           // 16 x 16
    Minus,          // 16 x 16
    Close,          // orange cross on a pale blue disc, 16 x 16
    Pinned,         // green push-pin seen from above, 16 x 16
    Unpinned,       // grey push-pin lying on its side, 16 x 16
    OpenFolder,     // 16 x 16
    ClosedFolder,   // 16 x 16
    MemoryChip,     // 32 x 32
    TriangleOpen,   // the corner triangle of an open row, 6 x 9
    TriangleClosed, // grey, pointing right, 6 x 9
    EditDots,       // two black 2 x 2 dots, 10 x 2
    DropDownNotch,  // black notch, 10 x 3
    BackArrow,      // 24 x 24
    TraceSample,    // the trace row kinds, 16 x 16 each: samples and every kind without its own
    TraceError,
    TraceExceptionStart,
    TraceExceptionEnd,
    TraceSleep,
    TraceDataRead,
    TraceDataWrite,
    Document,       // a page with a folded corner, 16 x 16: a file or window without a picture of its own
};

QPixmap kitIcon(KitIconId id);
