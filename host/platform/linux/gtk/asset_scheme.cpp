/*
 * Serves the page's assets to WebKit under this host's own URI scheme. Each request to host "app"
 * is answered from the asset lookup given at registration, else from a pending long answer for its
 * path, else with a 404. Every answer is built by finish from a GBytes body. The body's storage
 * stays alive until GLib drops its last reference and then is freed by a free function.
 * Stylesheets are rewritten by cut_font_stacks before they are sent.
 */
#include "platform/linux/gtk/asset_scheme.h"

#include "platform/linux/gtk/font_stacks.h"
#include "platform/linux/gtk/long_answers.h"

#include <webkit2/webkit2.h>

#include <malloc.h>
#include <string>

namespace vantrel::platform {

std::string page_uri(std::string_view page)
{
    std::string uri(asset_origin);
    if (!page.starts_with('/'))
        uri.push_back('/');
    uri.append(page);
    return uri;
}

bool is_asset_uri(std::string_view uri)
{
    auto prefix = std::string(asset_origin) + "/";
    return uri.starts_with(prefix);
}

namespace {

// The memory stream holds its own reference to body, so each caller still unrefs the body it made
// after this returns.
void finish(WebKitURISchemeRequest* request, GBytes* body, int status, char const* reason, std::string_view content_type)
{
    auto* stream = g_memory_input_stream_new_from_bytes(body);
    auto* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    std::string type(content_type);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
    // fetch() sees the header, not the content type the response was made with.
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    // The page's own origin is allowed, so fetch() from a page on this scheme may read the answer.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(asset_origin).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The request has been handed the response, so these local references are dropped.
    g_object_unref(response);
    g_object_unref(stream);
}

// After the answer's bytes are let go, the heap's free pages are given back: an idle host would keep
// them (a catalogue of 1,000 entries leaves 17 MiB so).
GBytes* long_answer_body(std::string answer)
{
    // The text is moved to the heap so the GBytes points at it without a copy; the free function
    // deletes it.
    auto* text = new std::string(std::move(answer));
    return g_bytes_new_with_free_func(text->data(), text->size(), [](gpointer data) {
        delete static_cast<std::string*>(data);
        malloc_trim(0);
    }, text);
}

using AssetLookup = std::function<std::optional<PageAsset>(std::string_view)>;

void serve(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& assets = *static_cast<AssetLookup const*>(data);
    char const* host_part = nullptr;
    char const* uri = webkit_uri_scheme_request_get_uri(request);
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (parsed)
        host_part = g_uri_get_host(parsed);
    // Any other host, or an address GLib cannot parse, gets no asset and ends in the 404.
    bool our_host = host_part && std::string_view(host_part) == "app";
    std::optional<PageAsset> asset;
    // The lookup may be empty; then only long answers can be served.
    if (our_host && assets)
        asset = assets(webkit_uri_scheme_request_get_path(request));
    if (parsed)
        g_uri_unref(parsed);

    // A long answer is looked for only when the asset table has nothing at that path.
    if (our_host && !asset) {
        if (auto answer = take_long_answer(webkit_uri_scheme_request_get_path(request))) {
            GBytes* body = long_answer_body(std::move(*answer));
            finish(request, body, 200, "OK", "application/json; charset=utf-8");
            g_bytes_unref(body);
            return;
        }
    }
    if (!asset) {
        static constexpr std::string_view text = "Not Found";
        // Static bytes: the literal outlives every response, so nothing is copied or freed.
        GBytes* body = g_bytes_new_static(text.data(), text.size());
        finish(request, body, 404, "Not Found", "text/plain");
        g_bytes_unref(body);
        return;
    }
    // The cut text replaces the asset's bytes, so the length sent is that of the rewritten
    // stylesheet.
    if (asset->content_type == "text/css") {
        std::string_view css(reinterpret_cast<char const*>(asset->bytes.data()), asset->bytes.size());
        auto cut = cut_font_stacks(css, font_family_found_here);
        asset->bytes.assign(cut.begin(), cut.end());
    }
    // The vector is moved to the heap so the body points into it without a copy; it is deleted
    // when the last reference goes.
    auto* bytes = new std::vector<unsigned char>(std::move(asset->bytes));
    GBytes* body = g_bytes_new_with_free_func(bytes->data(), bytes->size(),
        [](gpointer data) { delete static_cast<std::vector<unsigned char>*>(data); }, bytes);
    finish(request, body, 200, "OK", asset->content_type);
    g_bytes_unref(body);
}

}

void register_asset_scheme(WebKitWebContext* context, AssetLookup assets)
{
    std::string scheme(asset_scheme);
    // The context owns the heap copy of the lookup, which the destroy function deletes when the
    // scheme is let go.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, new AssetLookup(std::move(assets)),
        [](gpointer data) { delete static_cast<AssetLookup*>(data); });
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}
