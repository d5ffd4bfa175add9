#include "afx_doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afx_app.h"
#include "afx_frame.h"
#include "afx_resource.h"
#include "backend.h"
#include "written_files.h"
#include "system_path.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The title a document without a file is shown with.
const char kUntitled[] = "无标题";
// The title of the framework's dialog that chooses a name to save under.
const char kSaveFileTitle[] = "另存为";

// Flags that make an opening return at once. Windows never holds an opening
// up for another party; elsewhere a named pipe without a writer would.
#ifdef _WIN32
constexpr int open_without_waiting = _O_BINARY | _O_NOINHERIT;
#else
constexpr int open_without_waiting = O_NONBLOCK | O_CLOEXEC;
#endif

// Makes fd's reads and writes wait again, as a document's file is used.
bool wait_again(int fd) {
#ifdef _WIN32
  (void)fd;
  return true;
#else
  // Only O_NONBLOCK is cleared; the other status flags are read first and written back.
  return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
#endif
}

// The last component of a path, which is what a document's title shows.
CString file_title(const char* path) {
  const std::string p = path ? path : "";
  return CString(p.substr(platform::last_component_start(p)));
}

// Whether path may be replaced by a save: at once when it holds nothing the
// program did not write, else when the user says so (No keeps the file).
bool may_replace(const CString& path) {
  if (platform::replaceable_unasked(path)) return true;
  CString text;
  text.Format("“%s”中有不是本程序写入的内容。\n要替换它吗？", file_title(path).GetString());
  return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

// --- CFile -----------------------------------------------------------------

// Opened without waiting (a named pipe with nobody at its other end would hold
// the opening up for ever), then kept only when it is a regular file: a
// document is never a pipe, a device or a folder.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags) {
  Close();
  const bool create = (nOpenFlags & modeCreate) != 0;
  const bool write = (nOpenFlags & modeWrite) != 0;
  const int access = create ? O_WRONLY : write ? O_RDWR : O_RDONLY;
  int fd = platform::open_path(lpszFileName,
                               access | open_without_waiting | (create ? O_CREAT : 0));
  if (fd < 0) return FALSE;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      !wait_again(fd) ||
      (create && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return FALSE;
  }
  m_file = ::fdopen(fd, create ? "wb" : write ? "r+b" : "rb");
  if (!m_file) {
    ::close(fd);
    return FALSE;
  }
  m_strFileName = lpszFileName;
  return TRUE;
}

void CFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

UINT CFile::Read(void* buffer, UINT count) {
  return m_file ? static_cast<UINT>(std::fread(buffer, 1, count, m_file)) : 0;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  return m_file && std::fwrite(buffer, 1, count, m_file) == count;
}

BOOL CFile::Flush() {
  if (!m_file) return FALSE;
  // ferror catches an earlier write that failed even if this flush has nothing left to report.
  return std::fflush(m_file) == 0 && !std::ferror(m_file);
}

// --- CArchive --------------------------------------------------------------

void CArchive::Write(const void* buffer, UINT count) {
  // The failure is remembered instead of returned, so Serialize can write without checking each
  // call and Close gives the verdict.
  if (!m_pFile->Write(buffer, count)) m_bFailed = TRUE;
}

UINT CArchive::Read(void* buffer, UINT count) { return m_pFile->Read(buffer, count); }

BOOL CArchive::Close() {
  // Flushes but does not close the file, which stays with the caller.
  if (IsStoring() && !m_pFile->Flush()) m_bFailed = TRUE;
  return !m_bFailed;
}

// --- CDocument -------------------------------------------------------------

CDocument::~CDocument() = default;

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFile file;
  if (!file.Open(lpszPathName, CFile::modeRead)) {
    CString text;
    text.Format("无法打开文档“%s”。", lpszPathName);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Reached only with the file open, so a failed opening leaves the current contents alone.
  DeleteContents();
  CArchive ar(&file, CArchive::load);
  Serialize(ar);
  ar.Close();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  CFile file;
  BOOL ok = file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite);
  if (ok) {
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    ok = ar.Close();
    file.Close();
  }
  if (!ok) {
    CString text;
    text.Format("无法将文档另存为“%s”。", lpszPathName);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive& ar) { (void)ar; }

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString text;
  text.Format("是否保存对 %s 的更改？", m_strTitle.GetString());
  // TRUE tells the caller it may go on and replace the contents, which includes the answer No.
  // After Yes the result is that of the save, so a failed save or a cancelled file dialog also
  // stops the caller.
  switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      return TRUE;
  }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName;
  SetTitle(file_title(lpszPathName));
  if (bAddToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(lpszPathName);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  for (CView* view : m_views) {
    // Each view's parent frame redraws its title; a view whose parent is not a frame is skipped.
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(view->GetParent());
    if (frame) frame->OnUpdateFrameTitle(TRUE);
  }
}

// A file chosen in the save dialog was asked about there (the dialog asks for
// any file that exists); the document's own file is asked about here.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  CString path = lpszPathName ? lpszPathName : "";
  if (path.IsEmpty()) {
    platform::FileDialogRequest request;
    request.open = false;
    request.title = kSaveFileTitle;
    request.initial_path = m_strPathName.IsEmpty() ? m_strTitle.str() : m_strPathName.str();
    std::string chosen;
    if (!platform::backend().file_dialog(request, &chosen)) return FALSE;
    path = chosen;
  } else if (!may_replace(path)) {
    return FALSE;
  }
  if (!OnSaveDocument(path)) return FALSE;
  platform::note_written(path);
  if (bReplace) SetPathName(path);
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

void CDocument::AddView(CView* pView) {
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  for (auto it = m_views.begin(); it != m_views.end(); ++it) {
    if (*it == pView) {
      m_views.erase(it);
      pView->m_pDocument = nullptr;
      // erase has invalidated the iterator, so the loop must end here.
      return;
    }
  }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (CView* view : m_views) {
    // The sender is left out because it is the origin of the change; a null sender reaches every
    // view.
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// --- Templates -------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
  std::string text;
  if (platform::load_string(nIDResource, &text)) m_strDocStrings = text;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  const std::string& all = m_strDocStrings.str();
  std::size_t start = 0;
  // Each round skips one newline-separated part. For "Main\nDoc\nText" and index 1, start becomes
  // 5 and end is 8, giving "Doc". Too few parts or an empty part returns FALSE.
  for (int i = 0; i < index; ++i) {
    const std::size_t nl = all.find('\n', start);
    if (nl == std::string::npos) {
      rString.Empty();
      return FALSE;
    }
    start = nl + 1;
  }
  const std::size_t end = all.find('\n', start);
  rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return !rString.IsEmpty();
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// The template owns its document, so callers of OpenDocumentFile must not delete the pointer they
// get.
CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

CFrameWnd* CSingleDocTemplate::create_frame(CDocument* doc) {
  CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  // A frame whose creation fails has already deleted itself.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    return nullptr;
  }
  return frame;
}

void CSingleDocTemplate::set_default_title(CDocument* doc) const {
  CString name;
  if (!GetDocString(name, docName)) name = kUntitled;
  doc->SetTitle(name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* new_frame = nullptr;
  if (doc) {
    // Asked before anything changes, so cancelling keeps the open document as it is.
    if (!doc->SaveModified()) return nullptr;
  } else {
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
      delete object;
      return nullptr;
    }
    doc->m_pDocTemplate = this;
    new_frame = create_frame(doc);
    if (!new_frame) {
      delete doc;
      return nullptr;
    }
    m_pOnlyDoc = doc;
  }

  if (lpszPathName == nullptr) set_default_title(doc);
  const BOOL loaded = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
  if (!loaded) {
    // A document that was never shown goes away with its frame; a shown one
    // stays as it was.
    if (new_frame) {
      // The frame goes first, while the document still exists. Clearing m_pOnlyDoc makes the next
      // call build a new pair instead of using a deleted document.
      new_frame->DestroyWindow();
      m_pOnlyDoc = nullptr;
      delete doc;
    }
    return nullptr;
  }
  // Set only after loading, so a failed opening keeps the previous path and title.
  if (lpszPathName) doc->SetPathName(lpszPathName);

  // A new frame gets its initial update once the document is loaded; views that already exist are
  // only told to refresh, with a null sender so that none is skipped.
  if (new_frame) {
    new_frame->InitialUpdateFrame(doc, bMakeVisible);
  } else {
    doc->UpdateAllViews(nullptr);
  }
  return doc;
}
