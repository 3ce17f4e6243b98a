// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

// Files dragged onto the window from Explorer: `accepts` decides, as the drag comes in,
// whether the pointer shows a copy or that nothing can be dropped, and `drop` takes what is
// dropped. WM_DROPFILES alone cannot refuse a drag; this can. It lives as long as the window
// it is registered for, so it counts no references.
class DropTarget final : public IDropTarget {
public:
    using Paths = std::vector<std::wstring>;

    DropTarget(std::function<bool(const Paths&)> accepts, std::function<void(const Paths&)> drop)
        : accepts_(std::move(accepts)), drop_(std::move(drop)) {}

    // The paths in an HDROP, as WM_DROPFILES and a drag carry them.
    static Paths pathsOf(HDROP drop);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

private:
    static Paths pathsOf(IDataObject* data);

    std::function<bool(const Paths&)> accepts_;
    std::function<void(const Paths&)> drop_;
    bool accepted_ = false;
};
