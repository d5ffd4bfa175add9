#pragma once
// CObject, the root of the framework's classes, with run-time class records so
// that the framework can ask an object for its class and create objects of a
// class it only knows by record (documents, frames and views of a template).
// Also the diagnostic helpers: TRACE, ASSERT, VERIFY, ASSERT_VALID and a dump
// context.
#include <cassert>
#include <cstdio>

#include "win32.h"

class CObject;

// Marks message handlers in class declarations; it has no effect.
#define afx_msg

// One record per class that declares itself dynamic. Records live in static
// storage, one per class, and point at the record of their base class.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                       // 0xFFFF for classes that are not serialised
  CObject* (*m_pfnCreateObject)();      // null for classes that cannot be created by record
  const CRuntimeClass* m_pBaseClass;    // null for CObject

  // A new object of this class, or null when the class cannot be created so.
  CObject* CreateObject() const;
  // True when this class is base or this record itself, walking the base chain.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// Where Dump writes (standard error).
class CDumpContext {
 public:
  explicit CDumpContext(std::FILE* out = nullptr) : out_(out) {}
  CDumpContext& operator<<(const char* text);
  CDumpContext& operator<<(int value);
  CDumpContext& operator<<(unsigned value);
  CDumpContext& operator<<(const void* pointer);

 private:
  std::FILE* out_;
};
extern CDumpContext afxDump;

class CObject {
 public:
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  // Diagnostic hooks: check the object's invariants / describe it.
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;

 protected:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                  \
 public:                                             \
  static const CRuntimeClass class##class_name;      \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define PLATFORM_RUNTIME_CLASS_(class_name, base_name, schema, create)                     \
  const CRuntimeClass class_name::class##class_name = {#class_name,                        \
                                                       static_cast<int>(sizeof(class_name)), \
                                                       schema, create, RUNTIME_CLASS(base_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  PLATFORM_RUNTIME_CLASS_(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                  \
  CObject* class_name::CreateObject() { return new class_name; }    \
  PLATFORM_RUNTIME_CLASS_(class_name, base_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)             \
  CObject* class_name::CreateObject() { return new class_name; }    \
  PLATFORM_RUNTIME_CLASS_(class_name, base_name, schema, &class_name::CreateObject)

// Diagnostics. TRACE writes printf-style text to standard error in every build;
// ASSERT and ASSERT_VALID check only in builds without NDEBUG; VERIFY always
// evaluates its expression.
void AfxTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define TRACE0(text) AfxTrace("%s", text)
#define ASSERT(expr) assert(expr)
#define VERIFY(expr) ((void)(expr))
#ifdef NDEBUG
#define ASSERT_VALID(object) ((void)0)
#else
#define ASSERT_VALID(object) ((object)->AssertValid())
#endif
