// SPDX-License-Identifier: MIT
#include "Image.h"

#include "FormStyle.h"

namespace vyxui {

namespace {

// Draws a bitmap in a child window, scaled by its DPI over 96. createImage passes the bitmap as
// the creation parameter, which handlePainting keeps in the window's user data, and stores the DPI
// as a window property; paintImage reads both back at each paint. registerImageClass has to
// succeed before createImage can.
constexpr wchar_t kImageClass[] = L"TImage";
// The property that holds the DPI the form is drawn at.
constexpr wchar_t kDpiProperty[] = L"VyxDpi";

void paintImage(HWND image, HDC dc) {
    RECT area;
    GetClientRect(image, &area);
    FillRect(dc, &area, panelBrush());
    const auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(image, GWLP_USERDATA));
    BITMAP info{};
    // With a null bitmap, or a handle GetObjectW cannot describe, only the panel colour is
    // painted.
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof info, &info) != 0) {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(source, bitmap);
        // At another resolution the picture grows, or shrinks, with the form.
        const int dpi = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(image, kDpiProperty)));
        SetStretchBltMode(dc, HALFTONE);
        // At 144 DPI a bitmap 200 pixels wide is drawn 300 wide; at 96 it keeps its size.
        StretchBlt(dc, 0, 0, MulDiv(info.bmWidth, dpi, 96), MulDiv(info.bmHeight, dpi, 96), source,
                   0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        // The bitmap has to leave the memory DC before that is deleted; it stays the caller's.
        SelectObject(source, previous);
        DeleteDC(source);
    }
}

LRESULT CALLBACK imageProcedure(HWND image, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(image, message, lParam, paintImage, result)) {
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(image, kDpiProperty);
    }
    return DefWindowProcW(image, message, wParam, lParam);
}

}  // namespace

bool registerImageClass(HINSTANCE instance) {
    WNDCLASSEXW image{};
    image.cbSize = sizeof image;
    image.lpfnWndProc = imageProcedure;
    image.hInstance = instance;
    image.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    image.lpszClassName = kImageClass;
    return RegisterClassExW(&image) != 0;
}

HWND createImage(HINSTANCE instance, HWND parent, const RECT& area, HBITMAP bitmap, int dpi) {
    const HWND image = CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, area.left,
                                       area.top, area.right - area.left, area.bottom - area.top,
                                       parent, nullptr, instance, bitmap);
    if (image != nullptr) {
        // Until this is set GetPropW gives null, so a paint would scale by 0 and show no picture.
        SetPropW(image, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
    }
    return image;
}

}  // namespace vyxui
