/*
 * Keeps one current resource module and finds records by id. The finders take their module as an
 * argument and hand one of its tables to FindById; CString::LoadStringA uses the current module,
 * so it fails until AfxSetResourceHandle has been called. Results point into the module's tables,
 * which must outlive them.
 */
#include "platform/system/resources/Resources.h"

#include "platform/system/text/CString.h"
#include "platform/system/text/Translation.h"

namespace {

HINSTANCE g_hInstResource = nullptr;

// The id field is a parameter because dialog inits and accelerator tables are keyed by nDialogId.
template <typename Record>
const Record* FindById(std::span<const Record> records, UINT nId, UINT Record::*pId) {
    // Scans in table order, so the first of two records with the same id wins.
    for (const Record& record : records) {
        if (record.*pId == nId)
            return &record;
    }
    return nullptr;
}

} // namespace

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    g_hInstResource = hInstResource;
}

HINSTANCE AfxGetResourceHandle() {
    return g_hInstResource;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE hInstance, UINT nId) {
    return hInstance ? FindById(hInstance->dialogs, nId, &DialogTemplate::nId) : nullptr;
}

const DialogInit* FindDialogInit(HINSTANCE hInstance, UINT nId) {
    return hInstance ? FindById(hInstance->dialogInits, nId, &DialogInit::nDialogId) : nullptr;
}

const char* FindStringResource(HINSTANCE hInstance, UINT nId) {
    const StringResource* pString =
        hInstance ? FindById(hInstance->strings, nId, &StringResource::nId) : nullptr;
    return pString != nullptr ? pString->pszText : nullptr;
}

const IconResource* FindIconResource(HINSTANCE hInstance, UINT nId) {
    return hInstance ? FindById(hInstance->icons, nId, &IconResource::nId) : nullptr;
}

const AcceleratorTable* FindAcceleratorTable(HINSTANCE hInstance, UINT nDialogId) {
    return hInstance ? FindById(hInstance->accelerators, nDialogId, &AcceleratorTable::nDialogId)
                     : nullptr;
}

int CString::LoadStringA(unsigned nID) {
    const char* pszText = FindStringResource(AfxGetResourceHandle(), nID);
    // On failure the string keeps its previous text.
    if (pszText == nullptr)
        return FALSE;
    m_text = TranslateText(pszText);
    return TRUE;
}
