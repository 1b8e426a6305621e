#include "platform/notifications.h"

#include "platform/descriptor.h"

#include <gio/gio.h>
#include <libnotify/notify.h>
#include <sys/eventfd.h>

#include <mutex>
#include <optional>

namespace vantrel::platform {

namespace {

constexpr char const* sender_name = "Tovalen";
constexpr int short_duration_ms = 5000;

std::string escape_markup(std::string const& text)
{
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = escaped;
    g_free(escaped);
    return out;
}

// Whether the service reads bodies as markup, by its "body-markup" capability; nothing when it
// could not be asked (no bus, no service, no answer).
std::optional<bool> ask_body_markup()
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_error_free(error);
        return std::nullopt;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        g_error_free(error);
        return std::nullopt;
    }
    GVariantIter* capabilities = nullptr;
    g_variant_get(reply, "(as)", &capabilities);
    bool markup = false;
    gchar const* capability = nullptr;
    while (g_variant_iter_next(capabilities, "&s", &capability))
        markup = markup || g_str_equal(capability, "body-markup");
    g_variant_iter_free(capabilities);
    g_variant_unref(reply);
    return markup;
}

// Asked once: a service's capabilities stay as they are while it runs. A failed ask is no answer,
// and the next notification asks again.
std::optional<bool> service_reads_markup()
{
    static std::mutex mutex;
    static std::optional<bool> known;
    std::lock_guard lock(mutex);
    if (!known)
        known = ask_body_markup();
    return known;
}

// GLib ends the whole process when it cannot make a main context's wake-up descriptor, and each
// call to the service makes one: while descriptors are short, the notification is dropped instead.
bool descriptors_to_spare()
{
    constexpr int wanted = 8;
    Descriptor probes[wanted];
    for (auto& probe : probes) {
        probe = Descriptor(::eventfd(0, EFD_CLOEXEC));
        if (!probe.is_open())
            return false;
    }
    return true;
}

}

bool show_notification(std::string const& title, std::string const& body)
{
    if (!descriptors_to_spare())
        return false;
    if (!notify_is_initted() && !notify_init(sender_name))
        return false;
    auto markup = service_reads_markup();
    if (!markup)
        return false;
    // A service that reads markup shows an escaped body literally; any other shows the text as it is.
    auto shown_body = *markup ? escape_markup(body) : body;
    NotifyNotification* notification = notify_notification_new(title.c_str(), shown_body.c_str(), nullptr);
    notify_notification_set_app_name(notification, sender_name);
    notify_notification_set_timeout(notification, short_duration_ms);
    notify_notification_set_hint(notification, "suppress-sound", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    bool shown = notify_notification_show(notification, &error);
    if (error)
        g_error_free(error);
    g_object_unref(notification);
    return shown;
}

}
