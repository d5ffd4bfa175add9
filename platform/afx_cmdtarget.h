#pragma once
// CCmdTarget: an object that receives messages and commands through a message
// map, a static table per class that names the member function handling each
// message or command id. A class's table links to its base class's table;
// lookup walks from the most derived table to CCmdTarget's, so a derived entry
// hides a base entry for the same message.
//
// Tables are written with the macros below, in the class's source file:
//
//   BEGIN_MESSAGE_MAP(CMyView, CView)
//     ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
//     ON_WM_LBUTTONDOWN()
//   END_MESSAGE_MAP()
//
// and declared with DECLARE_MESSAGE_MAP() inside the class. Handlers named in
// a table must be accessible from the derived class (the framework's own are
// public).
#include "afx_object.h"
#include "afx_types.h"

class CCmdTarget;
class CCmdUI;
class CDC;

namespace platform {

// Calls the handler an entry names; wParam and lParam are the message's.
typedef LRESULT (*MessageThunk)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// Notification codes of command entries.
constexpr int CN_COMMAND = 0;             // the command itself
constexpr int CN_UPDATE_COMMAND_UI = -1;  // asking whether/how to show it enabled

struct MessageMapEntry {
  UINT message;  // WM_* number; WM_COMMAND for command entries; 0 ends the table
  int code;      // command entries: CN_COMMAND or CN_UPDATE_COMMAND_UI
  UINT first_id; // command entries: the id range handled
  UINT last_id;
  MessageThunk thunk;
};

struct MessageMap {
  const MessageMap* (*base_map)();  // null for CCmdTarget's own table
  const MessageMapEntry* entries;
};

}  // namespace platform

using platform::CN_COMMAND;
using platform::CN_UPDATE_COMMAND_UI;

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes command nID with notification nCode to this object's table. With
  // pHandlerInfo non-null it only answers whether a handler exists; otherwise
  // it calls the handler (pExtra: the CCmdUI* for CN_UPDATE_COMMAND_UI).
  // TRUE when a handler was found.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

  // The entry that handles message (and, for WM_COMMAND, code and id), or null.
  const platform::MessageMapEntry* FindMessageEntry(UINT message, int code, UINT id) const;

 protected:
  static const platform::MessageMap* GetThisMessageMap();
  virtual const platform::MessageMap* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                                 \
 protected:                                                   \
  static const ::platform::MessageMap* GetThisMessageMap();   \
  const ::platform::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
  const ::platform::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::platform::MessageMap* theClass::GetThisMessageMap() {                          \
    typedef theClass ThisClass;                                                          \
    typedef baseClass TheBaseClass;                                                      \
    static_assert(sizeof(ThisClass) > 0, "message map of an incomplete class");           \
    static const ::platform::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                 \
      {0, 0, 0, 0, nullptr}};                                                             \
    static const ::platform::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                          \
  }

// Thunk bodies: `t` is the receiving object, `w` and `l` the message words.
#define PLATFORM_THUNK_(body) \
  [](CCmdTarget * t, WPARAM w, LPARAM l) -> LRESULT { (void)t; (void)w; (void)l; body }
#define PLATFORM_THIS_ static_cast<ThisClass*>(t)

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                              \
  {WM_COMMAND, ::platform::CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
   PLATFORM_THUNK_((PLATFORM_THIS_->*(memberFxn))(); return 0;)},
// void memberFxn(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                    \
  {WM_COMMAND, ::platform::CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
   PLATFORM_THUNK_((PLATFORM_THIS_->*(memberFxn))(static_cast<UINT>(w)); return 0;)},
// void memberFxn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                \
  {WM_COMMAND, ::platform::CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), \
   PLATFORM_THUNK_((PLATFORM_THIS_->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return 0;)},
// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, PLATFORM_THUNK_(return (PLATFORM_THIS_->*(memberFxn))(w, l);)},

// The standard window messages, each calling the handler of the usual name.
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0,  \
   PLATFORM_THUNK_(return PLATFORM_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l));)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, PLATFORM_THUNK_(PLATFORM_THIS_->OnDestroy(); return 0;)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, PLATFORM_THUNK_(PLATFORM_THIS_->OnClose(); return 0;)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, PLATFORM_THUNK_(PLATFORM_THIS_->OnPaint(); return 0;)},
#define ON_WM_SIZE()                                                                          \
  {WM_SIZE, 0, 0, 0,                                                                          \
   PLATFORM_THUNK_(PLATFORM_THIS_->OnSize(static_cast<UINT>(w), LOWORD(static_cast<std::uintptr_t>(l)), \
                                          HIWORD(static_cast<std::uintptr_t>(l)));            \
                   return 0;)},
#define ON_WM_LBUTTONDOWN()                                                                \
  {WM_LBUTTONDOWN, 0, 0, 0,                                                                \
   PLATFORM_THUNK_(PLATFORM_THIS_->OnLButtonDown(static_cast<UINT>(w), CPoint(l)); return 0;)},
#define ON_WM_LBUTTONUP()                                                                \
  {WM_LBUTTONUP, 0, 0, 0,                                                                \
   PLATFORM_THUNK_(PLATFORM_THIS_->OnLButtonUp(static_cast<UINT>(w), CPoint(l)); return 0;)},
#define ON_WM_MOUSEMOVE()                                                                \
  {WM_MOUSEMOVE, 0, 0, 0,                                                                \
   PLATFORM_THUNK_(PLATFORM_THIS_->OnMouseMove(static_cast<UINT>(w), CPoint(l)); return 0;)},
