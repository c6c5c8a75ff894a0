#pragma once
// The classic constants of the forms runtime: mouse buttons, shift states,
// key codes, mouse pointers, show modes and the values of control properties.

namespace forms {

// Mouse buttons and shift states.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Key codes (the classic virtual-key numbers).
enum : int {
    vbKeyLButton = 1,
    vbKeyRButton = 2,
    vbKeyCancel = 3,
    vbKeyMButton = 4,
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeySelect = 41,
    vbKeyPrint = 42,
    vbKeyExecute = 43,
    vbKeySnapshot = 44,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyHelp = 47,
    vbKey0 = 48,
    vbKey9 = 57,
    vbKeyA = 65,
    vbKeyZ = 90,
    vbKeyNumpad0 = 96,
    vbKeyNumpad9 = 105,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyF8 = 119,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
    vbKeyF11 = 122,
    vbKeyF12 = 123,
    vbKeyF16 = 127,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145
};

// Mouse pointers.
enum : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbHandPointer = 16,
    vbCustom = 99
};

// Form show modes, unload modes and window states.
enum : int { vbModeless = 0, vbModal = 1 };
enum : int {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4
};
enum : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Border styles of forms (and 0/1 of controls).
enum : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5
};

// Where a form opens the first time it is shown (StartUpPosition).
enum : int { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3 };

// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Text alignment of labels and text boxes.
enum : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Back style: transparent or opaque.
enum : int { vbTransparent = 0, vbOpaque = 1 };

// Shapes of the Shape control.
enum : int {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5
};

// Fill styles (and border styles of shapes and lines).
enum : int {
    vbFSSolid = 0,
    vbFSTransparent = 1,
    vbHorizontalLine = 2,
    vbVerticalLine = 3,
    vbUpwardDiagonal = 4,
    vbDownwardDiagonal = 5,
    vbCross = 6,
    vbDiagonalCross = 7
};
enum : int {
    vbBSTransparent = 0,
    vbBSSolid = 1,
    vbBSDash = 2,
    vbBSDot = 3,
    vbBSDashDot = 4,
    vbBSDashDotDot = 5,
    vbBSInsideSolid = 6
};

// Draw modes of picture boxes (the binary raster operations).
enum : int { vbCopyPen = 13, vbInvert = 6, vbXorPen = 7, vbNotXorPen = 10, vbMergePen = 15, vbMaskPen = 9 };

// Combo box styles.
enum : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// Popup menu flags.
enum : int {
    vbPopupMenuLeftAlign = 0,
    vbPopupMenuCenterAlign = 4,
    vbPopupMenuRightAlign = 8,
    vbPopupMenuLeftButton = 0,
    vbPopupMenuRightButton = 2,
    // The system's placement flag: the menu's bottom edge at the given y,
    // so that it opens upwards.
    PopupMenuBottomAlign = 32
};

// Z order positions.
enum : int { vbBringToFront = 0, vbSendToBack = 1 };

// Relationships of tree nodes.
enum : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

// Slider tick styles and orientation.
enum : int { sldBottomRight = 0, sldTopLeft = 1, sldBoth = 2, sldNoTicks = 3 };
enum : int { sldHorizontal = 0, sldVertical = 1 };

// Drop effects of drag and drop.
enum : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
// States of a drag over a drop target.
enum : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// Twips per pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;

} // namespace forms
