// SPDX-License-Identifier: MIT
#include "DropTarget.h"

#include <shellapi.h>

// Turns a drag of files into a list of paths, asks accepts_ about it and hands the accepted ones
// to drop_. DragEnter() keeps the answer in accepted_ for DragOver(), which is given no data
// object; Drop() asks afresh, and both it and DragLeave() clear the answer.
DropTarget::Paths DropTarget::pathsOf(HDROP drop) {
    Paths paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length excludes the null, so `C:\a.txt` needs 9 characters; the second call returns
        // 8 and resize() cuts the null off.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(path);
    }
    return paths;
}

DropTarget::Paths DropTarget::pathsOf(IDataObject* data) {
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // A drag without files yields no paths, which DragEnter() and Drop() refuse without asking
    // accepts_.
    if (data == nullptr || FAILED(data->GetData(&format, &medium))) {
        return {};
    }
    Paths paths = pathsOf(static_cast<HDROP>(medium.hGlobal));
    // Released only after the paths have been copied out.
    ReleaseStgMedium(&medium);
    return paths;
}

HRESULT DropTarget::QueryInterface(REFIID id, void** object) {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    const Paths paths = pathsOf(data);
    accepted_ = !paths.empty() && accepts_(paths);
    *effect = accepted_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = accepted_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT DropTarget::DragLeave() {
    accepted_ = false;
    return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    const Paths paths = pathsOf(data);
    accepted_ = !paths.empty() && accepts_(paths);
    *effect = accepted_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (accepted_) {
        drop_(paths);
    }
    accepted_ = false;
    return S_OK;
}
