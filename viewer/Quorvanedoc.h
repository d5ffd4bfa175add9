#pragma once
// Quorvane's document: it holds no data. A saved document is an empty file and
// opening any file loads nothing.
#include "afx_shell.h"

class CQuorvaneDoc : public CDocument {
 protected:
  // Created by the document template through the runtime class.
  CQuorvaneDoc();
  DECLARE_DYNCREATE(CQuorvaneDoc)

 public:
  ~CQuorvaneDoc() override;

  BOOL OnNewDocument() override;
  void Serialize(CArchive& ar) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  DECLARE_MESSAGE_MAP()
};
