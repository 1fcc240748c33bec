/*
 * Sizes a message box from its texts, builds its controls and passes one answer to the owner.
 * LayOut is the common source of geometry: the constructor needs its size for the window base,
 * CreateControls places the buttons and help from it, and Draw places the icon and text. These
 * calls must get the same texts, buttons and icon, or the parts no longer fit the window. Focus
 * changes go through ShowHelp; a button press or Exit's release goes through Answer, which closes
 * the box before telling the owner.
 */
#include "windows/popup_box/popup_box.h"

#include "controls/buttons/button.h"
#include "controls/labels/help_text.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "windows/window/window_layer.h"

#include <algorithm>

namespace {

// Geometry of the box (pixels): the text wraps at kMaxTextWidth; buttons are at least
// kMinButtonWidth wide, all as wide as the widest label needs, kButtonGap apart.
constexpr i32 kMaxTextWidth = 300;
constexpr i32 kMinBoxWidth = 200;
constexpr i32 kMaxBoxWidth = 470;
constexpr i32 kMaxBoxHeight = 470;
constexpr i32 kMinButtonWidth = 70;
constexpr i32 kButtonPadding = 20;
constexpr i32 kButtonHeight = 30;
constexpr i32 kButtonGap = 10;

// Empty text measures 0 x 0 without asking the graphics.
tTextSize Measure(i32 font, const tString& text) {
    tTextSize size{};
    if (!text.IsEmpty()) tInterfaceGraphics().GetTextSize(&font, &text, &size);
    return size;
}

// Clears `out` first, so empty text leaves no earlier wrapping behind.
tTextSize Wrap(i32 font, const tString& text, i32 width, tString& out) {
    tTextSize size{};
    out = tString();
    if (!text.IsEmpty()) tInterfaceGraphics().WrapText(&font, &text, &width, &out, &size);
    return size;
}

// LayOut and Draw both ask this, so room is reserved exactly when an icon is drawn.
bool HasIcon(u32 imageId) { return imageId == kPopupErrorIcon || imageId == kPopupQuestionIcon; }

// Where everything goes, relative to the box's top-left corner.
struct tPopupLayout {
    i32 width = 0;
    i32 height = 0;
    i32 contentTop = 0;
    i32 textLeft = 0;
    i32 textTop = 0;
    i32 buttonWidth = 0;
    i32 buttonsLeft = 0;
    i32 buttonsTop = 0;
    i32 helpTop = 0;
    i32 helpHeight = 0;
    tString wrapped;

    // Width in the low 16 bits, height in the high ones; LayOut's limit of 470 keeps both within
    // their halves. A box of 300 x 200 packs to 200 * 65536 + 300 = 13107500.
    u32 PackedSize() const { return u32(width) | u32(height) << 16; }
};

tPopupLayout LayOut(const tString& title, const tString& text, u32 imageId, const tPopupButtons& buttons,
                    const tString (&help)[kPopupMaxButtons]) {
    const tLayoutMetrics& m = LayoutMetrics();
    const i32 font = m.dialogFont;
    const i32 inset = 2 * m.margin;
    tPopupLayout l;

    const tTextSize textSize = Wrap(font, text, kMaxTextWidth, l.wrapped);
    const i32 iconArea = HasIcon(imageId) ? kPopupIconSize + inset : 0;
    i32 widestLabel = 0;
    for (u32 i = 0; i < buttons.count; ++i) widestLabel = std::max(widestLabel, Measure(font, buttons.labels[i]).width);
    l.buttonWidth = std::max(kMinButtonWidth, widestLabel + kButtonPadding);
    const i32 n = i32(buttons.count);
    const i32 rowWidth = n * l.buttonWidth + (n > 0 ? (n - 1) * kButtonGap : 0);

    // The widest of icon with text, button row and title decides the width, so a long title widens
    // the box too.
    const i32 content = std::max({iconArea + textSize.width, rowWidth, Measure(font, title).width});
    l.width = std::clamp(content + 2 * inset, kMinBoxWidth, kMaxBoxWidth);
    // When the box hits its maximum the buttons shrink to fit. With an inset of 8, four buttons of
    // 150 need 630, the box stops at 470, and each gets (470 - 16 - 30) / 4 = 106. The test on n
    // avoids dividing by zero.
    l.buttonWidth = std::min(l.buttonWidth, n > 0 ? (l.width - 2 * inset - (n - 1) * kButtonGap) / n : 0);

    l.contentTop = m.titleRowHeight + inset;
    const i32 iconHeight = HasIcon(imageId) ? kPopupIconSize : 0;
    const i32 contentHeight = std::max(iconHeight, textSize.height);
    l.textLeft = inset + iconArea;
    l.textTop = l.contentTop + (contentHeight - textSize.height) / 2;
    l.buttonsTop = l.contentTop + contentHeight + inset + m.spacing;
    // Measured again because the buttons may just have been narrowed; rowWidth would put the row
    // off centre.
    const i32 usedRow = n * l.buttonWidth + (n > 0 ? (n - 1) * kButtonGap : 0);
    l.buttonsLeft = (l.width - usedRow) / 2;
    l.height = l.buttonsTop + kButtonHeight + inset;

    // The help box: as tall as the longest help text wrapped inside it.
    i32 helpText = 0;
    const i32 helpWidth = l.width - 2 * inset - 2 * kHelpTextInset;
    // Measures all the help texts, not just the focused button's, so the box need not change size
    // when the focus moves.
    for (const tString& h : help) {
        tString unused;
        helpText = std::max(helpText, Wrap(kHelpTextFont, h, helpWidth, unused).height);
    }
    if (helpText > 0) {
        // The height already includes an inset of two margins below the buttons; stepping back one
        // leaves a single margin between buttons and help.
        l.helpTop = l.height - m.margin;
        l.helpHeight = helpText + 2 * kHelpTextInset + 2;
        l.height = l.helpTop + l.helpHeight + inset;
    }
    l.height = std::min(l.height, kMaxBoxHeight);
    return l;
}

tPopupButtons ButtonsOf(u32 imageId, const tString& l1, const tString& l2, const tString& l3, const tString& l4,
                        u32 language) {
    const tString labels[kPopupMaxButtons] = {l1, l2, l3, l4};
    return ChoosePopupButtons(imageId, labels, language);
}

} // namespace

// The base is constructed before the members, so its size must come from the parameters and the
// owner's language; buttons_ and help_ do not exist yet. They are filled in the body, ready for
// CreateControls.
tWndPopupBox::tWndPopupBox(tWindow& owner, const tString& title, const tString& text, u32 imageId, u32 value,
                           u8 flag, u32 focusedButton, const tString& label1, const tString& label2,
                           const tString& label3, const tString& label4, u32 value2, u32 value3,
                           const tString& help1, const tString& help2, const tString& help3, const tString& help4)
    : tWindow(owner, kPopupBoxIdentity, 0,
              LayOut(title, text, imageId, ButtonsOf(imageId, label1, label2, label3, label4, owner.language),
                     {help1, help2, help3, help4})
                  .PackedSize(),
              1, 1),
      text_(text), imageId_(imageId), value_(value), flag_(flag), focusedButton_(focusedButton), value2_(value2),
      value3_(value3) {
    this->title = title;
    buttons_ = ButtonsOf(imageId, label1, label2, label3, label4, language);
    const tString help[kPopupMaxButtons] = {help1, help2, help3, help4};
    for (u32 i = 0; i < kPopupMaxButtons; ++i) help_[i] = help[i];
}

// The box's value, flag, value2 and value3 are all 0 here. A negative handle slot means the box
// was not registered, and the result is false.
bool tWndPopupBox::Open(tWindow& owner, const tString& title, const tString& text, u32 imageId,
                        const tPopupBoxTexts& t, u32 focusedButton) {
    tWindowRef box(new tWndPopupBox(owner, title, text, imageId, 0, 0, focusedButton, t.labels[0], t.labels[1],
                                    t.labels[2], t.labels[3], 0, 0, t.help[0], t.help[1], t.help[2], t.help[3]));
    // Registered, the GroupManager's handle keeps it; otherwise it goes with `box`.
    return box && box->HandleId().slot >= 0;
}

// Buttons are added first and in order, so a control's index is also its index in buttons_;
// OnButtonPressed and FocusedButtonId rely on this.
void tWndPopupBox::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tPopupLayout l = LayOut(title, text_, imageId_, buttons_, help_);
    wrapped_ = l.wrapped;
    const u32 n = buttons_.count;
    // Stays 0, the first button, when focusedButton_ is not among those shown.
    i32 focus = 0;
    for (u32 i = 0; i < n; ++i) {
        // In a box 200 wide, two 70-pixel buttons take 150, so they start at 25 and 105 from its
        // left edge.
        const i16 left = i16(x + l.buttonsLeft + i32(i) * (l.buttonWidth + kButtonGap));
        tButton* button = new tButton({left, i16(y + l.buttonsTop)}, {u16(l.buttonWidth), u16(kButtonHeight)}, *stream);
        if (!button) return;
        button->SetFont(LayoutMetrics().dialogFont);
        button->SetText(buttons_.labels[i], 0);
        if (AddControl(button) < 0) return;
        if (buttons_.ids[i] == focusedButton_) focus = i32(i);
    }
    // The last two values are the previous and next button. The end buttons name themselves, so
    // the focus does not wround; of three buttons, the middle one names 0 and 2.
    for (u32 i = 0; i < n; ++i)
        SetRectEntry(i32(i), u16(i), u16(i), u16(i > 0 ? i - 1 : i), u16(i + 1 < n ? i + 1 : i));
    if (l.helpHeight > 0) {
        const tLayoutMetrics& m = LayoutMetrics();
        tHelpText* help = new tHelpText({i16(x + 2 * m.margin), i16(y + l.helpTop)},
                                        {u16(w - 4 * m.margin), u16(l.helpHeight)}, *stream);
        if (help) {
            help->active = 0;
            // Stays -1 when no button has help, and ShowHelp then has no control to fill.
            helpIndex_ = AddControl(help);
        }
    }
    SetFocusedControl(n > 0 ? focus : -1);
    // Called directly, so the first help text does not depend on SetFocusedControl reporting a
    // change.
    ShowHelp();
}

// Uses the wrapping kept by CreateControls and takes only positions from LayOut. Saving the state
// keeps the text's font and colour from reaching later drawing.
void tWndPopupBox::Draw() {
    tGraphicStream* s = Stream();
    if (!s) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const tPopupLayout l = LayOut(title, text_, imageId_, buttons_, help_);
    s->SetImageGroup(0);
    if (HasIcon(imageId_)) s->DrawImage(x + 2 * m.margin, y + l.contentTop, i32(imageId_), false, false);
    if (!wrapped_.IsEmpty()) {
        s->SaveState();
        s->SetSchemeColor(kSlotText, kColorText);
        s->SetFont(m.dialogFont);
        s->DrawText(x + l.textLeft, y + l.textTop, 0, 0, wrapped_);
        s->RestoreState();
    }
}

// Gives 0 when nothing is focused or the index lies past the buttons, as the help control's does.
u32 tWndPopupBox::FocusedButtonId() const {
    const i32 i = FocusedIndex();
    return i >= 0 && u32(i) < buttons_.count ? buttons_.ids[i] : 0;
}

void tWndPopupBox::OnButtonPressed(i32 index) {
    if (index >= 0 && u32(index) < buttons_.count) Answer(buttons_.ids[index]);
}

// Acts on the release only and answers 0, which no button has as its id.
void tWndPopupBox::OnExitKey(u8 pressed) {
    if (!pressed) Answer(0);
}

// Only the press flutters, so one stroke of the key gives one refusal; PAGES and the waypoint key
// do the same.
void tWndPopupBox::OnMenuKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}

void tWndPopupBox::OnPagesKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}

void tWndPopupBox::OnWaypointKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}

void tWndPopupBox::OnFocusChanged() { ShowHelp(); }

void tWndPopupBox::ShowHelp() {
    tControl* help = Control(helpIndex_);
    if (!help) return;
    const u32 id = FocusedButtonId();
    // help_ is indexed by button id, not by position. If only buttons 1 and 3 are shown, the
    // second one has id 3 and shows help_[2].
    help->SetText(id >= 1 && id <= kPopupMaxButtons ? help_[id - 1] : tString(), 0);
}

// answered_ is set before Close, so a second press or an Exit that arrives during closing cannot
// answer again. The owner hears at most one result.
void tWndPopupBox::Answer(u32 button) {
    if (answered_) return;
    answered_ = 1;
    Close();
    if (tWindow* owner = Parent()) owner->OnPopupResultLocked(button);
}
