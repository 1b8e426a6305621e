/*
 * Produces a 32-pixel BGRA icon for a path. For a regular file, it first tries the file's own
 * icon: the largest image from its program resources or from an icon file. That image is decoded
 * as PNG straight to size, or as a DIB that is then scaled while keeping its alpha handling.
 * Otherwise, GIO's file info names the theme icons to look up; the one found is read from disk and
 * decoded by its extension. A monochrome own icon ends with an error instead of falling back to
 * the theme.
 */
#include "platform/icon_pixels.h"

#include "platform/file_system.h"
#include "platform/linux/icon_theme.h"
#include "platform/linux/pe_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>

namespace vantrel::platform {

namespace {

// The size of the desktop's large icons.
constexpr int large_icon_size = 32;
// Theme icon files larger than 16 MiB are refused before any reading.
constexpr std::uint64_t largest_icon_file = 16 * 1024 * 1024;

// A deleter for unique_ptr that drops one GObject reference; unique_ptr does not call it for null.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T>
using GPtr = std::unique_ptr<T, GObjectRelease>;

Error icon_error(std::string text)
{
    return Error { 0, std::move(text) };
}

// Converts 8-bit RGB or RGBA rows into tightly packed BGRA. Rows start at y * stride, because the
// rowstride may exceed width * channels. Pixels without alpha get 255.
Result<IconPixels> pixels_of(GdkPixbuf* pixbuf)
{
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return icon_error("unsupported icon pixels");
    int width = gdk_pixbuf_get_width(pixbuf);
    int height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    guchar const* data = gdk_pixbuf_read_pixels(pixbuf);
    IconPixels pixels { width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4) };
    for (int y = 0; y < height; ++y) {
        guchar const* in = data + std::size_t(y) * stride;
        std::uint8_t* out = pixels.bgra.data() + std::size_t(y) * width * 4;
        // For example, RGBA bytes 10, 20, 30, 40 become BGRA bytes 30, 20, 10, 40.
        for (int x = 0; x < width; ++x, in += channels, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = alpha ? in[3] : 255;
        }
    }
    return pixels;
}

// Scales while decoding so that the image fits the size, keeping its aspect.
void fit_to_size(GdkPixbufLoader* loader, int width, int height, gpointer size_pointer)
{
    // For example, at size 32, a 64x48 image is decoded as 32x24 and a 16x64 image as 8x32.
    int size = *static_cast<int*>(size_pointer);
    if (width <= 0 || height <= 0 || (width == size && height == size))
        return;
    if (width >= height)
        gdk_pixbuf_loader_set_size(loader, size, std::max(1, height * size / width));
    else
        gdk_pixbuf_loader_set_size(loader, std::max(1, width * size / height), size);
}

// Decodes an image stream of the loader type; a size above 0 scales it to fit.
Result<IconPixels> decode_image(std::vector<std::uint8_t> const& image, char const* type, int size = 0)
{
    GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, nullptr));
    if (!loader)
        return icon_error(std::string("no image loader for ") + type);
    // &size stays valid because the signal fires during the write and close below, and the loader
    // is freed before this function returns.
    if (size > 0)
        g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(fit_to_size), &size);
    GError* error = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader.get(), image.data(), image.size(), &error);
    // close runs even after a failed write. Its error is collected only if the write succeeded, so
    // the GError is never set twice.
    ok = gdk_pixbuf_loader_close(loader.get(), ok ? &error : nullptr) && ok;
    if (error)
        g_error_free(error);
    // The loader owns the pixbuf, and pixels_of copies the pixels out before the loader is freed.
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (!pixbuf)
        return icon_error("unreadable icon image");
    return pixels_of(pixbuf);
}

// Decodes by the file's extension: the theme folders need no content-type database.
Result<IconPixels> load_icon_file(std::string const& path, int size)
{
    // For example, "icons/folder.svg" gives the loader type "svg".
    auto dot = path.rfind('.');
    std::string type = dot == std::string::npos ? "" : path.substr(dot + 1);
    auto file = FileReader::open(path);
    if (!file)
        return file.error();
    auto length = file->size();
    if (!length)
        return length.error();
    if (*length > largest_icon_file)
        return icon_error("theme icon too large");
    std::vector<std::uint8_t> bytes(*length);
    if (auto read = file->read_exact(0, bytes); !read)
        return read.error();
    return decode_image(bytes, type.c_str(), size);
}

// Scales the image to the large icon size, as the desktop shows a file's large icon. An image
// without any alpha is scaled as colour only, since scaling weighs colours by their alpha.
Result<IconPixels> at_large_size(IconPixels icon)
{
    // An image that is already 32 pixels on its longer side, such as 32x16, is returned unchanged.
    if (std::max(icon.width, icon.height) == large_icon_size)
        return icon;
    // An icon whose alpha bytes are all 0 counts as having no alpha.
    bool alpha = false;
    for (std::size_t i = 3; i < icon.bgra.size(); i += 4)
        alpha = alpha || icon.bgra[i] != 0;
    int channels = alpha ? 4 : 3;
    GPtr<GdkPixbuf> source(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, icon.width, icon.height));
    if (!source)
        return icon_error("out of memory");
    guchar* data = gdk_pixbuf_get_pixels(source.get());
    int stride = gdk_pixbuf_get_rowstride(source.get());
    for (int y = 0; y < icon.height; ++y) {
        guchar* out = data + std::size_t(y) * stride;
        std::uint8_t const* in = icon.bgra.data() + std::size_t(y) * icon.width * 4;
        for (int x = 0; x < icon.width; ++x, in += 4, out += channels) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (alpha)
                out[3] = in[3];
        }
    }
    // For example, 48x24 becomes 32x16, and 10x40 becomes 8x32.
    int width = icon.width >= icon.height ? large_icon_size : std::max(1, icon.width * large_icon_size / icon.height);
    int height = icon.height >= icon.width ? large_icon_size : std::max(1, icon.height * large_icon_size / icon.width);
    GPtr<GdkPixbuf> scaled(gdk_pixbuf_scale_simple(source.get(), width, height, GDK_INTERP_HYPER));
    if (!scaled)
        return icon_error("out of memory");
    auto pixels = pixels_of(scaled.get());
    // Restores the all-zero alpha the input had, because pixels_of gives 255 to a source without
    // alpha.
    if (pixels && !alpha) {
        for (std::size_t i = 3; i < pixels->bgra.size(); i += 4)
            pixels->bgra[i] = 0;
    }
    return pixels;
}

// The largest square image of the file's own icon: a program's resources, or an icon file.
Result<std::vector<std::uint8_t>> own_icon_image(std::string const& path, FileCache& files)
{
    // Program resources are tried first. If that fails, path is read as an icon file, and that
    // result, error or not, is returned.
    auto image = largest_pe_icon_image(files, path);
    if (!image)
        image = largest_icon_file_image(path);
    return image;
}

// That image at the large icon size.
Result<IconPixels> resource_icon(std::vector<std::uint8_t> const& image)
{
    // PNG images are decoded straight to size; any other image is treated as a DIB, decoded and
    // then scaled.
    if (is_png_image(image))
        return decode_image(image, "png", large_icon_size);
    auto pixels = decode_icon_dib(image);
    if (!pixels)
        return pixels.error();
    return at_large_size(std::move(*pixels));
}

std::vector<std::string> icon_names(GIcon* icon)
{
    std::vector<std::string> names;
    // Only themed icons carry names; any other kind of icon gives none.
    if (G_IS_THEMED_ICON(icon)) {
        for (auto const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); name && *name; ++name)
            names.emplace_back(*name);
    }
    return names;
}

Result<IconPixels> theme_icon(std::string const& path)
{
    GPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_ICON "," G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return icon_error("no such file or folder");
    // Names are collected in this order: "folder" for folders, then the names of GIO's icon, then
    // the content type's generic icon.
    std::vector<std::string> names;
    // Themes name the folder icon by its standard name rather than by the content type.
    if (g_file_info_get_file_type(info.get()) == G_FILE_TYPE_DIRECTORY)
        names.emplace_back("folder");
    if (GIcon* icon = g_file_info_get_icon(info.get())) {
        auto typed = icon_names(icon);
        names.insert(names.end(), typed.begin(), typed.end());
    }
    if (char const* type = g_file_info_get_content_type(info.get())) {
        if (char* generic = g_content_type_get_generic_icon_name(type)) {
            names.emplace_back(generic);
            g_free(generic);
        }
    }
    auto found = find_theme_icon(names, large_icon_size);
    if (!found)
        return icon_error("no icon in the theme");
    return load_icon_file(*found, large_icon_size);
}

}

Result<IconPixels> shell_icon_pixels(std::string const& path, FileCache& files)
{
    // Only regular files are searched for their own icon; folders and other kinds go straight to
    // the theme.
    if (files.kind(path) == PathKind::File) {
        if (auto image = own_icon_image(path, files)) {
            // The file has an icon, only no colours to show: no picture, and no other icon instead.
            if (!is_png_image(*image) && is_monochrome_icon_dib(*image))
                return icon_error("a monochrome icon has no colour bitmap");
            // An own icon that fails to decode falls back to the theme icon.
            if (auto own = resource_icon(*image))
                return own;
        }
    }
    return theme_icon(path);
}

}
