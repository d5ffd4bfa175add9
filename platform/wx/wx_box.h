#pragma once
// The layer's message box on wxWidgets: a dialog of its own rather than the
// toolkit's native box, so that it goes from the screen the moment it is
// answered, even while a drawing started under it still runs inside its loop,
// and so that its frame has a close button only.
#include <functional>
#include <string>

#include "win32.h"

class wxWindow;

namespace platform {
namespace wx {

// Shows the box over parent (all other top-level windows disabled while it is
// up) and returns the button chosen: IDOK, IDCANCEL, IDYES or IDNO. Closing
// the box from its frame chooses Cancel when it has one, otherwise its only
// other answer (OK for an OK box). The buttons are labelled in the program's
// language; MB_DEFBUTTON2 makes the second the default. While it is up the
// box stays centred on parent and keeps the keyboard focus when parent moves,
// changes size or is given the focus. It is withdrawn with IDOK once
// `outdated` (when given) holds at a withdraw_outdated_boxes.
int run_box(wxWindow* parent, const std::string& text, const std::string& caption, UINT type,
            std::function<bool()> outdated = {});

// Withdraws the boxes on the screen whose `outdated` holds, once the toolkit
// has handled the events under way: called when a window takes another size.
void withdraw_outdated_boxes();

// The answer a close from a box's frame gives for a box of this type.
int close_answer(UINT type);

// True while a box is on the screen: shown by run_box and not yet answered.
bool box_on_screen();

// Answers every box on the screen as its close button would (the program is
// to end); their run_box calls return once what runs in their loops is done.
void close_boxes_on_screen();

}  // namespace wx
}  // namespace platform
