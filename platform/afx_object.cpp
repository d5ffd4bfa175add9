/*
 * Walks the static class records to answer kind-of questions and to create objects by record, and
 * writes diagnostic text to a C stream. IsKindOf and Dump start from the virtual GetRuntimeClass,
 * so they see the object's most derived declared class.
 */
#include "afx_object.h"

#include <cstdarg>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

CDumpContext afxDump;

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// The walk starts at this record itself and compares addresses, not names. A null base matches
// nothing and gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == base) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

// A plain object has no invariants of its own to check.
void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this)
     << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

CDumpContext& CDumpContext::operator<<(const char* text) {
  // Null text is replaced because fputs needs a valid string; a null out_, as in afxDump, selects
  // stderr.
  std::fputs(text ? text : "(null)", out_ ? out_ : stderr);
  return *this;
}

CDumpContext& CDumpContext::operator<<(int value) {
  std::fprintf(out_ ? out_ : stderr, "%d", value);
  return *this;
}

CDumpContext& CDumpContext::operator<<(unsigned value) {
  std::fprintf(out_ ? out_ : stderr, "%u", value);
  return *this;
}

CDumpContext& CDumpContext::operator<<(const void* pointer) {
  std::fprintf(out_ ? out_ : stderr, "%p", pointer);
  return *this;
}

void AfxTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}
