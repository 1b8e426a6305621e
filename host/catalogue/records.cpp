#include "catalogue/records.h"

#include "support/json.h"

#include <algorithm>

namespace vantrel {

namespace {

// Printable ASCII without quote or backslash goes into JSON as it is. Other text is escaped by the
// JSON library, whose form (control characters, malformed UTF-8 as U+FFFD) the answer keeps.
bool needs_no_escape(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
}

void put_quoted(std::string& out, std::string_view text)
{
    out += '"';
    out += text;
    out += '"';
}

void put_text(std::string& out, std::string_view text)
{
    if (needs_no_escape(text))
        put_quoted(out, text);
    else
        out += dump_compact(Json(std::string(text)));
}

void put_number(std::string& out, std::uint64_t value)
{
    out += std::to_string(value);
}

template<typename T, typename Put>
void put_or_null(std::string& out, std::optional<T> const& value, Put put)
{
    if (value)
        put(out, *value);
    else
        out += "null";
}

void put_optional_text(std::string& out, std::optional<std::string> const& text)
{
    put_or_null(out, text, put_text);
}

void put_bool(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

void put_launcher(std::string& out, AppLauncher const& launcher)
{
    out += "{\"name\":";
    put_text(out, launcher.name);
    out += ",\"path\":";
    put_text(out, launcher.path);
    out += ",\"is_main\":";
    put_bool(out, launcher.is_main);
    out += ",\"is_cli\":";
    put_bool(out, launcher.is_cli);
    out += '}';
}

void put_app(std::string& out, InstalledApp const& app)
{
    out += "{\"key\":";
    put_text(out, app.key);
    out += ",\"name\":";
    put_text(out, app.name);
    out += ",\"version\":";
    put_optional_text(out, app.version);
    out += ",\"publisher\":";
    put_optional_text(out, app.publisher);
    out += ",\"install_date\":";
    put_optional_text(out, app.install_date);
    out += ",\"install_location\":";
    put_optional_text(out, app.install_location);
    out += ",\"uninstall_string\":";
    put_optional_text(out, app.uninstall_string);
    out += ",\"display_icon\":";
    put_optional_text(out, app.display_icon);
    // A data URL of base64 text: nothing in it needs escaping.
    out += ",\"icon_data\":";
    put_or_null(out, app.icon_data, put_quoted);
    out += ",\"can_execute\":";
    put_bool(out, app.can_execute);
    out += ",\"uninstall_diagnostic\":{\"can_uninstall\":";
    put_bool(out, app.uninstall_diagnostic.can_uninstall);
    out += ",\"reason\":";
    put_optional_text(out, app.uninstall_diagnostic.reason);
    out += "},\"disk_size\":";
    put_or_null(out, app.disk_size, put_number);
    out += ",\"launchers\":[";
    for (std::size_t i = 0; i < app.launchers.size(); ++i) {
        if (i > 0)
            out += ',';
        put_launcher(out, app.launchers[i]);
    }
    out += "]}";
}

// A piece is handed on once it holds this much: small enough to stay in the cache, large enough
// that a receiver writing each piece out makes few writes.
constexpr std::size_t piece_size = 64 * 1024;

}

void write_installed_apps_json(std::vector<InstalledApp> const& apps, std::function<void(std::string_view)> const& put)
{
    std::string piece;
    // A record is some kilobytes, most of it its icon.
    piece.reserve(piece_size + 16 * 1024);
    piece += '[';
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (i > 0)
            piece += ',';
        put_app(piece, apps[i]);
        if (piece.size() >= piece_size) {
            put(piece);
            piece.clear();
        }
    }
    piece += ']';
    put(piece);
}

}
