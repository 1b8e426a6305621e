#include "catalogue/records.h"

namespace vantrel {

namespace {

template<typename T>
Json optional_json(std::optional<T> const& value)
{
    return value ? Json(*value) : Json(nullptr);
}

}

Json to_json(AppLauncher const& launcher)
{
    Json out = Json::object();
    out["name"] = launcher.name;
    out["path"] = launcher.path;
    out["is_main"] = launcher.is_main;
    out["is_cli"] = launcher.is_cli;
    return out;
}

Json to_json(UninstallDiagnostic const& diagnostic)
{
    Json out = Json::object();
    out["can_uninstall"] = diagnostic.can_uninstall;
    out["reason"] = optional_json(diagnostic.reason);
    return out;
}

Json to_json(InstalledApp const& app)
{
    Json out = Json::object();
    out["key"] = app.key;
    out["name"] = app.name;
    out["version"] = optional_json(app.version);
    out["publisher"] = optional_json(app.publisher);
    out["install_date"] = optional_json(app.install_date);
    out["install_location"] = optional_json(app.install_location);
    out["uninstall_string"] = optional_json(app.uninstall_string);
    out["display_icon"] = optional_json(app.display_icon);
    out["icon_data"] = optional_json(app.icon_data);
    out["can_execute"] = app.can_execute;
    out["uninstall_diagnostic"] = to_json(app.uninstall_diagnostic);
    out["disk_size"] = optional_json(app.disk_size);
    Json launchers = Json::array();
    for (auto const& launcher : app.launchers)
        launchers.push_back(to_json(launcher));
    out["launchers"] = std::move(launchers);
    return out;
}

}
