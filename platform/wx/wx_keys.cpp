// Lock-key states. On X11 they are read from the keyboard extension's named
// indicators, the lights themselves: wxGetKeyState tells only whether a key is
// held down unless the key is also a modifier, which Scroll Lock usually is
// not. Elsewhere (Wayland) wxGetKeyState is what there is.
#include "wx_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <wx/utils.h>

namespace platform {
namespace wx {
namespace {

const char* indicator_name(LockKey key) {
  switch (key) {
    case LockKey::Caps: return "Caps Lock";
    case LockKey::Num: return "Num Lock";
    case LockKey::Scroll: return "Scroll Lock";
  }
  return "";
}

wxKeyCode key_code(LockKey key) {
  switch (key) {
    case LockKey::Caps: return WXK_CAPITAL;
    case LockKey::Num: return WXK_NUMLOCK;
    case LockKey::Scroll: return WXK_SCROLL;
  }
  return WXK_NONE;
}

// The X11 light of the key: true and *on set when the server has it.
bool x11_indicator(LockKey key, bool* on) {
  const wxDisplayInfo info = wxGetDisplayInfo();
  if (info.type != wxDisplayX11 || !info.dpy) return false;
  Display* display = static_cast<Display*>(info.dpy);
  const Atom name = XInternAtom(display, indicator_name(key), True);
  if (name == None) return false;
  Bool state = False;
  if (!XkbGetNamedIndicator(display, name, nullptr, &state, nullptr, nullptr)) return false;
  *on = state != False;
  return true;
}

}  // namespace

bool lock_key_on(LockKey key) {
  bool on = false;
  if (x11_indicator(key, &on)) return on;
  return wxGetKeyState(key_code(key));
}

}  // namespace wx
}  // namespace platform
