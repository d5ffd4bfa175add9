/*
 * Supplies the document class the template creates at run time; new documents, checks and dumps go
 * straight to the base class, and serializing leaves the archive untouched.
 */
#include "Quorvanedoc.h"

IMPLEMENT_DYNCREATE(CQuorvaneDoc, CDocument)

BEGIN_MESSAGE_MAP(CQuorvaneDoc, CDocument)
END_MESSAGE_MAP()

CQuorvaneDoc::CQuorvaneDoc() = default;

CQuorvaneDoc::~CQuorvaneDoc() = default;

BOOL CQuorvaneDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  return TRUE;
}

void CQuorvaneDoc::Serialize(CArchive& ar) {
  // Nothing is stored or loaded in either direction.
  if (ar.IsStoring()) {
  } else {
  }
}

void CQuorvaneDoc::AssertValid() const { CDocument::AssertValid(); }

void CQuorvaneDoc::Dump(CDumpContext& dc) const { CDocument::Dump(dc); }
