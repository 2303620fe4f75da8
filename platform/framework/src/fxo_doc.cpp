// Documents with items: CDocItem, COleDocument, the server document
// COleServerDoc with its COleServerItem, and the client item
// COleClientItem, which here only keeps its place in its document.
#include "fxo_util.h"

// Links items and documents in both directions: a document's list holds the item, and the item's
// m_pDocument points back. AddItem and RemoveItem change both sides together, item constructors
// and destructors go through them, and a dying document unlinks its items itself. A server
// document ends through OnCloseDocument, whether it is closed directly or its last reference goes.
// The drawing, extent and serializing members of the items are empty defaults for derived classes.
IMPLEMENT_DYNAMIC(CDocItem, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)
IMPLEMENT_DYNAMIC(COleServerItem, CDocItem)
IMPLEMENT_DYNAMIC(COleClientItem, CDocItem)

void CDocument::OnFinalRelease()
{
    // The last reference closes the document instead of running the plain delete of
    // CCmdTarget::OnFinalRelease.
    OnCloseDocument();
}

// ---- CDocItem ----------------------------------------------------------------------------

CDocItem::CDocItem() : m_pDocument(NULL)
{
}

CDocItem::~CDocItem()
{
    if (m_pDocument != NULL)
        m_pDocument->RemoveItem(this);
}

// ---- COleDocument ------------------------------------------------------------------------

COleDocument::COleDocument()
{
}

COleDocument::~COleDocument()
{
    while (!m_docItemList.IsEmpty())
    {
        CDocItem* pItem = (CDocItem*)m_docItemList.RemoveHead();
        // Cleared before the delete, so that ~CDocItem does not call RemoveItem on a document that
        // is being destroyed.
        pItem->m_pDocument = NULL;
        // A server item without auto-delete belongs to whoever made it.
        if (pItem->IsKindOf(RUNTIME_CLASS(COleServerItem)) && !((COleServerItem*)pItem)->m_bAutoDelete)
            continue;
        delete pItem;
    }
}

void COleDocument::AddItem(CDocItem* pItem)
{
    ASSERT(pItem != NULL && pItem->m_pDocument == NULL);
    m_docItemList.AddTail(pItem);
    pItem->m_pDocument = this;
}

// Only unlinks the item; it is not deleted, and its owner stays responsible for it.
void COleDocument::RemoveItem(CDocItem* pItem)
{
    ASSERT(pItem != NULL && pItem->m_pDocument == this);
    POSITION pos = m_docItemList.Find(pItem);
    if (pos != NULL)
        m_docItemList.RemoveAt(pos);
    pItem->m_pDocument = NULL;
}

CDocItem* COleDocument::GetNextItem(POSITION& pos) const
{
    return pos != NULL ? (CDocItem*)m_docItemList.GetNext(pos) : NULL;
}

// Leaves pos behind the item it returns, so a non-null pos does not promise another client item.
// With the list server, client, server, the first call returns the client with pos at the last
// server item, and the second returns NULL.
COleClientItem* COleDocument::GetNextClientItem(POSITION& pos) const
{
    while (pos != NULL)
    {
        CDocItem* pItem = GetNextItem(pos);
        if (pItem->IsKindOf(RUNTIME_CLASS(COleClientItem)))
            return (COleClientItem*)pItem;
    }
    return NULL;
}

COleServerItem* COleDocument::GetNextServerItem(POSITION& pos) const
{
    while (pos != NULL)
    {
        CDocItem* pItem = GetNextItem(pos);
        if (pItem->IsKindOf(RUNTIME_CLASS(COleServerItem)))
            return (COleServerItem*)pItem;
    }
    return NULL;
}

// ---- COleServerDoc -----------------------------------------------------------------------

COleServerDoc::COleServerDoc() : m_pEmbeddedItem(NULL), m_bClosing(FALSE)
{
}

COleServerDoc::~COleServerDoc()
{
}

COleServerItem* COleServerDoc::GetEmbeddedItem()
{
    // Only a non-null answer is kept; after NULL, OnGetEmbeddedItem is asked again at the next
    // call.
    if (m_pEmbeddedItem == NULL)
        m_pEmbeddedItem = OnGetEmbeddedItem();
    return m_pEmbeddedItem;
}

COleServerItem* COleServerDoc::OnGetEmbeddedItem()
{
    return NULL;
}

void COleServerDoc::OnCloseDocument()
{
    // Cutting off clients can bring a close back in here; the flag turns the nested call into a
    // no-op.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    // Outside clients are cut off first so that none keeps a pointer into
    // the document once it is gone.  Their references go while being cut
    // off; the document's own extra reference keeps that from ending it
    // half-way.
    InternalAddRef();
    ExternalDisconnect();
    // Copied now, because the base call may delete this document and its members with it.
    BOOL bAutoDelete = m_bAutoDelete;
    CDocument::OnCloseDocument();
    // A surviving document gives back the extra reference by a plain decrement, which, unlike
    // InternalRelease, does not call OnFinalRelease at 0.
    if (bAutoDelete)
        return;  // deleted
    ::InterlockedDecrement(&m_dwRef);
    m_bClosing = FALSE;
}

void COleServerDoc::OnFinalRelease()
{
    OnCloseDocument();
}

// ---- COleServerItem ----------------------------------------------------------------------

COleServerItem::COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete)
{
    if (pServerDoc != NULL)
        pServerDoc->AddItem(this);
}

COleServerItem::~COleServerItem()
{
    // Runs before ~CDocItem unlinks the item, so the document can still be reached and does not
    // keep a dangling m_pEmbeddedItem.
    COleServerDoc* pDoc = GetDocument();
    if (pDoc != NULL && pDoc->m_pEmbeddedItem == this)
        pDoc->m_pEmbeddedItem = NULL;
}

BOOL COleServerItem::IsLinkedItem() const
{
    // Reads the field rather than calling GetEmbeddedItem, so asking creates nothing; until an
    // embedded item exists the answer is FALSE.
    COleServerDoc* pDoc = GetDocument();
    return pDoc != NULL && pDoc->m_pEmbeddedItem != NULL && pDoc->m_pEmbeddedItem != this;
}

BOOL COleServerItem::OnDraw(CDC*, CSize&)
{
    return FALSE;
}

BOOL COleServerItem::OnGetExtent(DVASPECT, CSize&)
{
    return FALSE;
}

void COleServerItem::Serialize(CArchive&)
{
}

// ---- COleClientItem ----------------------------------------------------------------------

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
{
    if (pContainerDoc != NULL)
        pContainerDoc->AddItem(this);
}

COleClientItem::~COleClientItem()
{
}

void COleClientItem::OnChange(OLE_NOTIFICATION, DWORD)
{
}

void COleClientItem::OnGetItemPosition(CRect& rPosition)
{
    rPosition.SetRectEmpty();
}

void COleClientItem::OnDeactivateUI(BOOL)
{
}

BOOL COleClientItem::CanActivate()
{
    COleDocument* pDoc = GetDocument();
    return pDoc == NULL || !pDoc->IsInPlaceActive();
}

void COleClientItem::Close(OLECLOSE)
{
}

BOOL COleClientItem::Draw(CDC*, LPCRECT, DVASPECT)
{
    return FALSE;
}

void COleClientItem::Serialize(CArchive&)
{
}
