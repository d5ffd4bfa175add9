#pragma once
// Documents and their files: CFile (a file on disk), CArchive (the stream a
// document serialises through), CDocument (data, path, title, its views, the
// File Save/Save As commands), and the document templates that create a
// document together with its frame and view (CSingleDocTemplate: one document
// at a time, reused by File New and File Open).
#include <cstdio>
#include <string>
#include <vector>

#include "afx_cmdtarget.h"
#include "afx_string.h"

class CView;
class CFrameWnd;
class CDocument;
class CDocTemplate;

class CFile {
 public:
  enum OpenFlags : UINT { modeRead = 0x0000, modeWrite = 0x0001, modeCreate = 0x1000 };
  CFile() = default;
  ~CFile() { Close(); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeRead opens an existing file; modeCreate | modeWrite creates or empties
  // one. Never waits: FALSE at once for anything but a regular file (a named
  // pipe, a device, a folder).
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags);
  void Close();
  UINT Read(void* buffer, UINT count);
  BOOL Write(const void* buffer, UINT count);
  // Writes out what is buffered; FALSE when the data did not reach the file.
  BOOL Flush();
  const CString& GetFilePath() const { return m_strFileName; }

 private:
  std::FILE* m_file = nullptr;
  CString m_strFileName;
};

// Serialises a document to or from an open file, in one direction only.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}

  BOOL IsStoring() const { return m_nMode == store; }
  BOOL IsLoading() const { return m_nMode == load; }
  CFile* GetFile() const { return m_pFile; }
  void Write(const void* buffer, UINT count);
  UINT Read(void* buffer, UINT count);
  // FALSE when a write failed.
  BOOL Close();

 private:
  CFile* m_pFile;
  UINT m_nMode;
  BOOL m_bFailed = FALSE;
};

// What a template hands to a new frame: the view class to create and the
// document it shows.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override;

  // A fresh, empty document: DeleteContents, path cleared, not modified.
  virtual BOOL OnNewDocument();
  // Loads the file through Serialize; FALSE (after telling the user) when it
  // cannot be read.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  // Stores the document into the file through Serialize; FALSE (after
  // telling the user) when it cannot be written.
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  virtual void DeleteContents();
  virtual void Serialize(CArchive& ar);
  // Asks to save a modified document: TRUE to go on (saved or discarded).
  virtual BOOL SaveModified();
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  virtual void SetTitle(LPCTSTR lpszTitle);
  // Save (to the current path, asking for one when there is none) or Save As.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  BOOL DoFileSave();

  const CString& GetPathName() const { return m_strPathName; }
  const CString& GetTitle() const { return m_strTitle; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& views() const { return m_views; }
  // Tells every view except pSender that the document changed.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strPathName;
  CString m_strTitle;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;

  DECLARE_MESSAGE_MAP()
};

// The document string's fields, in order, separated by '\n'.
class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  // One field of the document string (resource nIDResource); FALSE when empty.
  BOOL GetDocString(CString& rString, DocStringIndex index) const;
  UINT GetResourceID() const { return m_nIDResource; }
  // Opens the file (null: a new document) and shows it; the document, or null.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* GetActiveDocument() const = 0;

 protected:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;

  // The first call creates the document, the frame (with its view) and shows
  // them; later calls reuse the document, after offering to save it.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  CDocument* GetActiveDocument() const override { return m_pOnlyDoc; }

 private:
  CFrameWnd* create_frame(CDocument* doc);
  void set_default_title(CDocument* doc) const;

  CDocument* m_pOnlyDoc = nullptr;
};
