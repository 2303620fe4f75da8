// KopDoc: the document of a viewer thread's collection window.  Creating it
// connects the thread to the formatted data ("target") and to the
// repository, builds and loads the collection and names the window; when
// the collection cannot be opened it tells the user why and ends the
// thread.  It also keeps the document templates of the thread's open
// multi-view windows, forwards idle time to them and disables or enables
// every window of the thread around modal dialogs.
//
// Invariants:
//   1. Each connection record's connected flag is set before its connect
//      call, so DeleteContents disconnects a half-made connection too.
//   2. A template listed in m_openViewTemplates or m_closedViewTemplates
//      is owned by the document; a closed one is deleted only by
//      ForwardIdle, never from inside its own window's message handling.
#ifndef KOPDOC_H
#define KOPDOC_H

#include "framework.h"
#include "kydb.h"
#include "kyel.h"

class KopCollection;

// An element of the template lists: one template pointer; the clone copies
// the pointer.
class KopTemplateElement : public KYEL_Element {
public:
    explicit KopTemplateElement(CDocTemplate* pTemplate) : m_pTemplate(pTemplate) {}
    KYEL_Element* Clone() const override { return new KopTemplateElement(m_pTemplate); }
    CDocTemplate* m_pTemplate;
};

class KopDoc : public CDocument {
    DECLARE_DYNCREATE(KopDoc)
public:
    KopDoc();
    ~KopDoc() override;

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;
    void DeleteContents() override;

    // Idle work of the open multi-view windows; deletes the templates of
    // windows closed since the last pass.  TRUE while a window still wants
    // idle time.
    BOOL ForwardIdle(LONG lCount);
    void AddViewTemplate(CDocTemplate* pTemplate);
    // Moves the template to the closed list (deleted at the next idle
    // pass); a template that is not open is ignored.
    void ReleaseViewTemplate(CDocTemplate* pTemplate);
    // Enables or disables the frame of every view of this document and of
    // every document of every open multi-view template.
    void EnableAllFrames(BOOL bEnable);

    KYDB_TargetConnection* m_pTargetConnection;          // owned, may be null
    KYDB_RepositoryConnection* m_pRepositoryConnection;  // owned, may be null
    KopCollection* m_pCollection;                        // owned, may be null
    KYLI_List m_openViewTemplates;                       // of KopTemplateElement, owned
    KYLI_List m_closedViewTemplates;                     // of KopTemplateElement, owned

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
