#include "platform/icon_pixels.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace vantrel::platform {

namespace {

Error no_icon(char const* why)
{
    return Error { 0, why };
}

// The shell's file information needs COM on the calling thread. Icons are read on the host's own
// threads (the scan's and the pool's), so each enters an apartment at its first icon and leaves it
// when it ends; a thread already in another apartment keeps it.
class ComApartment {
public:
    ComApartment()
        : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComApartment()
    {
        if (entered_)
            CoUninitialize();
    }
    ComApartment(ComApartment const&) = delete;
    ComApartment& operator=(ComApartment const&) = delete;

private:
    bool entered_;
};

}

// The handles are taken and given back in one fixed order: icon, its two bitmaps, the screen's and a
// memory device context; released memory context first, icon last. The shell reads the file itself,
// so the scan's cache has nothing to give it.
Result<IconPixels> shell_icon_pixels(std::string const& path, FileCache&)
{
    thread_local ComApartment apartment;
    auto wide = windows::widen(path);
    SHFILEINFOW info {};
    // No size flag: the shell's large icon.
    DWORD_PTR found = SHGetFileInfoW(wide.c_str(), 0, &info, sizeof info, SHGFI_ICON);
    if (found == 0 || !info.hIcon || info.hIcon == INVALID_HANDLE_VALUE)
        return no_icon("the shell has no icon for the file");
    HICON icon = info.hIcon;

    ICONINFO parts {};
    if (!GetIconInfo(icon, &parts)) {
        DestroyIcon(icon);
        return no_icon("the icon cannot be read");
    }
    BITMAP bitmap {};
    if (!GetObjectW(parts.hbmColor, sizeof bitmap, &bitmap)) {
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
        return no_icon("the icon has no colour bitmap");
    }

    IconPixels pixels { bitmap.bmWidth, bitmap.bmHeight, {} };
    std::size_t bytes = std::size_t(bitmap.bmWidth) * std::size_t(bitmap.bmHeight) * 4;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    // Negative: rows from top to bottom.
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    format.bmiHeader.biSizeImage = static_cast<DWORD>(bytes);
    pixels.bgra.assign(bytes, 0);
    int lines = GetDIBits(memory, parts.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.bgra.data(), &format, DIB_RGB_COLORS);

    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    DestroyIcon(icon);
    if (lines == 0)
        return no_icon("the icon's pixels cannot be copied");
    return pixels;
}

}
